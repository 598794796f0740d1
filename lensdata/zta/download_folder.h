// The download folder: the process-wide path of the folder the host
// downloads per-lens source files into. The interface loads it from
// "DOWNLOAD_FOLDER.TXT"; readers here and there take copies, because a
// property call on another thread may reload it at any time.
#pragma once

#include <string>

inline constexpr char kDefaultDownloadFolder[] = "C:/Users/Public/Documents/Ostrel/Pelorix/Downloads";

std::string GetDownloadFolder();
void SetDownloadFolder(std::string folder);
