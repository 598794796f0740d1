#include "interface/maintenance/data_folder.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>
#include <mutex>
#include <new>

#include "framework/dax_exception.h"
#include "framework/whole_file.h"
#include "framework/win_file_stream.h"
#include "lensdata/zta/download_folder.h"
#include "lensdata/store/store_paths.h"
#include "platform/file.h"
#include "platform/folder_tree.h"

namespace {

// A folder path's text is read whole; nothing longer is a usable path.
constexpr std::uint32_t kMaxDownloadFolderText = 32768;

// Set while a wipe runs; still set when one ended early.
std::atomic<bool> g_wipe_unfinished{false};

char Fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

}  // namespace

std::string DataFolderPath(const char* name) { return std::string(kDataFolder) + name; }

void RemoveWriteLeftovers() { quvax::platform::RemoveRenameLeftovers(kDataFolder); }

void LoadDownloadFolder() {
  const std::string path = DataFolderPath(kDownloadFolderFile);
  try {
    // Never through a link: the file is the library's own, and one it does
    // not own is not taken for it, nor replaced.
    if (WinFileStreamPtr stream = OpenOwnFileForReading(path.c_str())) {
      std::uint32_t length = 0;
      stream->GetLength(&length);
      length = std::min(length, kMaxDownloadFolderText);
      std::vector<char> text(length + std::size_t{1}, '\0');
      stream->Read(length, text.data(), nullptr);
      SetDownloadFolder(std::string(text.data()));
      return;
    }
    SetDownloadFolder(kDefaultDownloadFolder);
    // Only a missing file is written: one that exists but cannot be read
    // right now (locked, access denied, a link) still names the user's
    // folder, and one made meanwhile by another process is kept.
    if (quvax::platform::EntryExists(path.c_str())) return;
    if (WriteWholeFileIfMissing(path.c_str(), reinterpret_cast<const std::uint8_t*>(kDefaultDownloadFolder),
                                sizeof kDefaultDownloadFolder - 1) == kErrNoMemory) {
      throw std::bad_alloc();
    }
  } catch (const CDaxException&) {
  }
}

std::int64_t GetFileLength(const char* path) {
  DaxResult code = kDaxOk;
  WinFileStreamPtr stream = OpenWinFileStreamOrThrow(path, kAccessRead, kOpenExisting, &code);
  std::uint64_t length = 0;
  // The whole 64-bit length: a file of 2 GiB or more must not read as short and wipe the store.
  if (!stream || !stream->GetLength64(&length)) return -1;
  return static_cast<std::int64_t>(std::min<std::uint64_t>(length, INT64_MAX));
}

bool CheckStoreFiles() {
  // A wipe that could not finish is taken up again, whatever the files say now.
  if (g_wipe_unfinished.load()) return false;
  bool passed = true;
  for (const StoreFile& file : kStoreFileTable) {
    const std::int64_t length = GetFileLength(DataFolderPath(file.name).c_str());
    if (length >= 0 && length < file.minimum_size) passed = false;
  }
  return passed;
}

void WipeStore() {
  // Until the last step is done: a wipe cut short (no memory for a path)
  // must not leave the short file gone and the rest of the store kept.
  g_wipe_unfinished.store(true);
  for (const StoreFile& file : kStoreFileTable) quvax::platform::DeleteFile(DataFolderPath(file.name).c_str());
  DeleteFolderTree(DataFolderPath(kCamZtaFolder));
  g_wipe_unfinished.store(false);
}

bool DeleteFolderTree(const std::string& folder) { return quvax::platform::DeleteFolderTree(folder.c_str()); }

bool MatchesFilePattern(const char* name, const char* pattern) {
  // Iterative '*' matching with one backtrack point: linear in practice,
  // never recursive on hostile names.
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*name != '\0') {
    if (*pattern == '*') {
      star = pattern++;
      resume = name;
    } else if (*pattern == '?' || (*pattern != '\0' && Fold(*pattern) == Fold(*name))) {
      ++pattern;
      ++name;
    } else if (star != nullptr) {
      pattern = star + 1;
      name = ++resume;
    } else {
      return false;
    }
  }
  while (*pattern == '*') ++pattern;
  return *pattern == '\0';
}

bool ListFiles(const std::string& folder, const char* pattern, std::vector<std::string>* names) {
  std::vector<quvax::platform::DirectoryEntry> entries;
  if (!quvax::platform::ListDirectory(folder.c_str(), &entries)) return true;
  // Letters compared without regard to case: each name folded once and
  // sorted on its folded copy, since a folder of thousands of downloads is
  // listed for every lens an '.LDT' reference hands out.
  std::vector<std::pair<std::string, std::string*>> found;
  for (auto& entry : entries) {
    if (!MatchesFilePattern(entry.name.c_str(), pattern)) continue;
    std::string folded = entry.name;
    for (char& c : folded) c = Fold(c);
    found.emplace_back(std::move(folded), &entry.name);
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    return std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end());
  });
  names->reserve(names->size() + found.size());
  for (auto& [folded, name] : found) names->push_back(std::move(*name));
  return true;
}

namespace {

// The last listing of the download folder that can be kept, and what it was made of.
struct KeptListing {
  std::string folder;
  quvax::platform::FolderStamp stamp;
  std::shared_ptr<const std::vector<std::string>> names;
};

std::mutex& KeptListingMutex() {
  static std::mutex mutex;
  return mutex;
}

KeptListing& Kept() {
  static KeptListing kept;
  return kept;
}

}  // namespace

std::shared_ptr<const std::vector<std::string>> ListDownloadFolder() {
  namespace platform = quvax::platform;
  const std::string folder = GetDownloadFolder();
  // The clock first, then the stamp, then the listing: a change after the
  // clock reading shows in a later stamp, unless the stamp's times were
  // within a step of it, and then nothing is kept.
  const std::int64_t now = platform::FileClockNow();
  platform::FolderStamp stamp;
  const bool stamped = platform::GetFolderStamp(folder.c_str(), &stamp);
  if (stamped) {
    std::lock_guard<std::mutex> lock(KeptListingMutex());
    const KeptListing& kept = Kept();
    if (kept.names && kept.folder == folder && kept.stamp == stamp) return kept.names;
  }
  auto names = std::make_shared<std::vector<std::string>>();
  ListFiles(folder, "*.bin", names.get());
  const std::int64_t changed = std::max(stamp.changed[0], stamp.changed[1]);
  if (stamped && changed < now - platform::kFolderStampStep && platform::FolderStampsAreKept(folder.c_str())) {
    KeptListing listing{folder, stamp, names};
    std::lock_guard<std::mutex> lock(KeptListingMutex());
    std::swap(Kept(), listing);
  }
  return names;
}
