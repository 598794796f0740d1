#include "interface/maintenance/data_folder.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <new>

#include "framework/dax_exception.h"
#include "framework/win_file_stream.h"
#include "lensdata/zta/download_folder.h"
#include "lensdata/store/store_paths.h"
#include "platform/file.h"

namespace {

// A folder path's text is read whole; nothing longer is a usable path.
constexpr std::uint32_t kMaxDownloadFolderText = 32768;
// Deeper than any folder a camera's files are prepared in.
constexpr int kMaxFolderDepth = 64;

char Fold(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

bool LessIgnoringCase(const std::string& a, const std::string& b) {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Fold(x) < Fold(y); });
}

bool DeleteTree(const std::string& folder, int depth) {
  std::vector<quvax::platform::DirectoryEntry> entries;
  if (quvax::platform::ListDirectory(folder.c_str(), &entries)) {
    for (const auto& entry : entries) {
      const std::string path = folder + "/" + entry.name;
      if (quvax::platform::DeleteFile(path.c_str())) continue;
      // A link to a folder is removed as a link; what it points at is not
      // this tree's to delete.
      if (entry.is_link) {
        quvax::platform::RemoveDirectory(path.c_str());
        continue;
      }
      if (depth < kMaxFolderDepth) DeleteTree(path, depth + 1);
    }
  }
  return quvax::platform::RemoveDirectory(folder.c_str());
}

}  // namespace

std::string DataFolderPath(const char* name) { return std::string(kDataFolder) + name; }

void LoadDownloadFolder() {
  const std::string path = DataFolderPath(kDownloadFolderFile);
  try {
    DaxResult code = kDaxOk;
    if (WinFileStreamPtr stream = OpenWinFileStream(path.c_str(), kAccessRead, kOpenExisting, &code)) {
      std::uint32_t length = 0;
      stream->GetLength(&length);
      length = std::min(length, kMaxDownloadFolderText);
      std::vector<char> text(length + std::size_t{1}, '\0');
      stream->Read(length, text.data(), nullptr);
      SetDownloadFolder(std::string(text.data()));
      return;
    }
    SetDownloadFolder(kDefaultDownloadFolder);
    // Only a missing file is replaced: one that exists but cannot be read
    // right now (locked, access denied) still names the user's folder.
    if (code != kErrFileNotFound) return;
    if (WinFileStreamPtr stream = OpenWinFileStream(path.c_str(), kAccessWrite, kCreateAlways, &code)) {
      stream->Write(sizeof kDefaultDownloadFolder - 1, kDefaultDownloadFolder, nullptr);
    }
  } catch (const CDaxException&) {
  }
}

std::int64_t GetFileLength(const char* path) {
  DaxResult code = kDaxOk;
  WinFileStreamPtr stream = OpenWinFileStream(path, kAccessRead, kOpenExisting, &code);
  std::uint64_t length = 0;
  // The whole 64-bit length: a file of 2 GiB or more must not read as short and wipe the store.
  if (!stream || !stream->GetLength64(&length)) return -1;
  return static_cast<std::int64_t>(std::min<std::uint64_t>(length, INT64_MAX));
}

bool CheckStoreFiles() {
  bool passed = true;
  for (const StoreFile& file : kStoreFileTable) {
    const std::int64_t length = GetFileLength(DataFolderPath(file.name).c_str());
    if (length >= 0 && length < file.minimum_size) passed = false;
  }
  return passed;
}

void WipeStore() {
  for (const StoreFile& file : kStoreFileTable) quvax::platform::DeleteFile(DataFolderPath(file.name).c_str());
  DeleteFolderTree(DataFolderPath(kCamZtaFolder));
}

bool DeleteFolderTree(const std::string& folder) { return DeleteTree(folder, 0); }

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
  std::vector<std::string> found;
  for (const auto& entry : entries) {
    if (MatchesFilePattern(entry.name.c_str(), pattern)) found.push_back(entry.name);
  }
  std::sort(found.begin(), found.end(), LessIgnoringCase);
  names->insert(names->end(), found.begin(), found.end());
  return true;
}
