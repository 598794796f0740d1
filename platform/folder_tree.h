// Deleting a folder with everything in it, for the wipe of the data folder's
// "CAMZTA" tree. One backend per platform (folder_tree_posix.cpp,
// folder_tree_win32.cpp); interface/maintenance is its one caller.
#pragma once

namespace quvax::platform {

// Deletes the folder and everything in it, depth first, and answers whether
// the folder itself is gone. Every folder is opened once, without following
// a link, and its entries are listed and removed through what was opened,
// never by a path that could have been turned into a link in between: a
// link (symbolic link, junction, other reparse point) is removed as a link,
// whatever it points at, and a name that became one while the deletion ran
// is removed as a link or left, never entered. A folder that is itself a
// link goes as a link, and the answer is whether it went. Entries that
// cannot be removed stay, with the folders above them; nothing is reported.
// The deletion seam (SetDeleteFailureForTesting) sees the path text of every
// file and link before it goes: the folder's text, "/", the names below it.
bool DeleteFolderTree(const char* folder);

}  // namespace quvax::platform
