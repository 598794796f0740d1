// The data folder's maintenance at initialisation: the six store files with
// their minimum sizes, the wipe of a damaged store, the download folder
// named by "DOWNLOAD_FOLDER.TXT", and ListFiles, the library's one folder
// listing.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "lensdata/store/store_paths.h"

struct StoreFile {
  const char* name;
  std::int64_t minimum_size;
};

// In the order the check and the wipe take them.
inline constexpr StoreFile kStoreFileTable[] = {
    {kLensDictionaryStoreName, 30000}, {kLensDictionaryBackupName, 30000}, {kCollectStoreName, 20000},
    {kStoreFileDName, 720000},         {kLensMasterStoreName, 700000},     {kStoreFileOName, 6000},
};

inline constexpr char kDownloadFolderFile[] = "DOWNLOAD_FOLDER.TXT";
inline constexpr char kCamZtaFolder[] = "CAMZTA";

// A data folder file's path: the data folder followed by the name.
std::string DataFolderPath(const char* name);

// The maintenance reports a failed allocation as new does, with
// std::bad_alloc; whatever it had done stays done, and what it had not is
// done by the next call.

// Removes from the data folder the new files of saves that never reached
// their rename: those of processes that have ended, and any an hour old.
// Readers never take them, whatever is left.
void RemoveWriteLeftovers();

// Sets the download folder from "DOWNLOAD_FOLDER.TXT" (its whole text up to
// a NUL, nothing trimmed); when the file is missing, the default, written
// into a new file.
void LoadDownloadFolder();

// False when a store file exists but is shorter than its minimum, or when
// the last wipe did not finish.
bool CheckStoreFiles();

// Deletes the six store files and the "CAMZTA" tree; failures to delete are
// ignored.
void WipeStore();

// A file's length, or -1 when it cannot be opened.
std::int64_t GetFileLength(const char* path);

// Deletes a folder and everything in it, never following a link out of it;
// true when the folder itself is gone.
bool DeleteFolderTree(const std::string& folder);

// Appends the names of the folder's entries that match the pattern ('*' and
// '?', letters matched without regard to case), sorted the same way on every
// platform; folders are listed like files. True also for a missing folder.
bool ListFiles(const std::string& folder, const char* pattern, std::vector<std::string>* names);

bool MatchesFilePattern(const char* name, const char* pattern);

// The order ListFiles gives: letters compared without regard to case, then
// names that differ only in case by their bytes.
bool FileNameLess(const std::string& a, const std::string& b);

inline constexpr char kDownloadFilePattern[] = "*.bin";

// A listing of the download folder, and the first of its names that has a
// data-code number (DataCodeOfFileName), found through an index of every
// number made once, when first asked.
class DownloadListing {
 public:
  explicit DownloadListing(std::vector<std::string> names);
  const std::vector<std::string>& Names() const { return names_; }
  // Null when no name begins with the number, and for 0 (no number).
  const std::string* FirstNaming(std::uint32_t data_code) const;

 private:
  struct Numbered {
    std::int32_t number;
    std::uint32_t place;
  };
  std::vector<std::string> names_;
  mutable std::once_flag indexed_;
  mutable std::vector<Numbered> first_;  // by number, each with its first place
};

// What ListFiles gives for "*.bin" in the download folder now: the folder
// is listed anew, unless it is provably unchanged since a listing kept from
// an earlier call (the same folder text and stamp, on a file system that
// keeps stamps, the stamp a whole stamp step older than that listing).
std::shared_ptr<const std::vector<std::string>> ListDownloadFolder();

// The first name of ListDownloadFolder() whose data-code number is the
// data code (none for 0), and whether one is the partner's (always, for
// partner 0). A kept listing answers through its index; a folder listed
// anew is only scanned for the two, not sorted.
struct DownloadFileLookup {
  bool found = false;
  std::string name;
  bool partner_found = false;  // only looked for when found
};
DownloadFileLookup FindDownloadFile(std::uint32_t data_code, std::uint32_t partner);
