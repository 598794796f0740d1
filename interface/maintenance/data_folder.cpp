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
  // Names alike but for case (a case-sensitive folder can hold both) in
  // their own order, so that the order is the one FileNameLess gives.
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    if (std::lexicographical_compare(a.first.begin(), a.first.end(), b.first.begin(), b.first.end())) return true;
    if (std::lexicographical_compare(b.first.begin(), b.first.end(), a.first.begin(), a.first.end())) return false;
    return std::lexicographical_compare(a.second->begin(), a.second->end(), b.second->begin(), b.second->end());
  });
  names->reserve(names->size() + found.size());
  for (auto& [folded, name] : found) names->push_back(std::move(*name));
  return true;
}

bool FileNameLess(const std::string& a, const std::string& b) {
  const auto folded_less = [](char x, char y) { return Fold(x) < Fold(y); };
  if (std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(), folded_less)) return true;
  if (std::lexicographical_compare(b.begin(), b.end(), a.begin(), a.end(), folded_less)) return false;
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end());
}

DownloadListing::DownloadListing(std::vector<std::string> names) : names_(std::move(names)) {}

const std::string* DownloadListing::FirstNaming(std::uint32_t data_code) const {
  if (data_code == 0) return nullptr;
  // Made when first asked: the '.TOV' kind lists the names alone.
  std::call_once(indexed_, [this] {
    std::vector<Numbered> numbered;
    numbered.reserve(names_.size());
    for (std::size_t i = 0; i < names_.size(); ++i) {
      const std::int32_t number = DataCodeOfFileName(names_[i]);
      if (number != 0) numbered.push_back({number, static_cast<std::uint32_t>(i)});
    }
    // By number, then by place: the first of each number stays.
    std::sort(numbered.begin(), numbered.end(), [](const Numbered& a, const Numbered& b) {
      return a.number != b.number ? a.number < b.number : a.place < b.place;
    });
    numbered.erase(std::unique(numbered.begin(), numbered.end(),
                               [](const Numbered& a, const Numbered& b) { return a.number == b.number; }),
                   numbered.end());
    numbered.shrink_to_fit();
    first_.swap(numbered);
  });
  const auto number = static_cast<std::int32_t>(data_code);
  const auto found = std::lower_bound(first_.begin(), first_.end(), number,
                                      [](const Numbered& a, std::int32_t n) { return a.number < n; });
  return found != first_.end() && found->number == number ? &names_[found->place] : nullptr;
}

namespace {

// The last listing of the download folder that can be kept, and what it was made of.
struct KeptListing {
  std::string folder;
  quvax::platform::FolderStamp stamp;
  std::shared_ptr<const DownloadListing> listing;
};

std::mutex& KeptListingMutex() {
  static std::mutex mutex;
  return mutex;
}

KeptListing& Kept() {
  static KeptListing kept;
  return kept;
}

// The download folder as it stands: the listing kept of it when that still
// holds, and otherwise whether a listing made now could be kept.
struct FolderLook {
  std::string folder;
  quvax::platform::FolderStamp stamp;
  std::shared_ptr<const DownloadListing> kept;
  bool keepable = false;
};

FolderLook LookAtDownloadFolder() {
  namespace platform = quvax::platform;
  FolderLook look;
  look.folder = GetDownloadFolder();
  // The clock first, then the stamp, then the listing: a change after the
  // clock reading shows in a later stamp, unless the stamp's times were
  // within a step of it, and then nothing is kept.
  const std::int64_t now = platform::FileClockNow();
  if (!platform::GetFolderStamp(look.folder.c_str(), &look.stamp)) return look;
  {
    std::lock_guard<std::mutex> lock(KeptListingMutex());
    const KeptListing& kept = Kept();
    if (kept.listing && kept.folder == look.folder && kept.stamp == look.stamp) {
      look.kept = kept.listing;
      return look;
    }
  }
  const std::int64_t changed = std::max(look.stamp.changed[0], look.stamp.changed[1]);
  look.keepable = changed < now - platform::kFolderStampStep && platform::FolderStampsAreKept(look.folder.c_str());
  return look;
}

// The kept listing, or a new one, kept when it can be.
std::shared_ptr<const DownloadListing> Listing(const FolderLook& look) {
  if (look.kept) return look.kept;
  std::vector<std::string> names;
  ListFiles(look.folder, kDownloadFilePattern, &names);
  auto listing = std::make_shared<const DownloadListing>(std::move(names));
  if (look.keepable) {
    KeptListing kept{look.folder, look.stamp, listing};
    std::lock_guard<std::mutex> lock(KeptListingMutex());
    std::swap(Kept(), kept);
  }
  return listing;
}

}  // namespace

std::shared_ptr<const std::vector<std::string>> ListDownloadFolder() {
  const std::shared_ptr<const DownloadListing> listing = Listing(LookAtDownloadFolder());
  return {listing, &listing->Names()};
}

DownloadFileLookup FindDownloadFile(std::uint32_t data_code, std::uint32_t partner) {
  DownloadFileLookup lookup;
  const FolderLook look = LookAtDownloadFolder();
  if (look.kept || look.keepable) {
    const std::shared_ptr<const DownloadListing> listing = Listing(look);
    if (const std::string* name = listing->FirstNaming(data_code)) {
      lookup.found = true;
      lookup.name = *name;
      lookup.partner_found = partner == 0 || listing->FirstNaming(partner) != nullptr;
    }
    return lookup;
  }
  // A folder that may change under the listing is read again for every
  // lookup: its names taken as they come, the least in ListFiles' order of
  // those that name the code kept, nothing sorted.
  std::vector<quvax::platform::DirectoryEntry> entries;
  if (!quvax::platform::ListDirectory(look.folder.c_str(), &entries)) return lookup;
  const std::string* first = nullptr;
  bool partner_found = partner == 0;
  const auto code = static_cast<std::int32_t>(data_code);
  const auto partner_code = static_cast<std::int32_t>(partner);
  for (const quvax::platform::DirectoryEntry& entry : entries) {
    if (!MatchesFilePattern(entry.name.c_str(), kDownloadFilePattern)) continue;
    const std::int32_t number = DataCodeOfFileName(entry.name);
    if (number == code && (first == nullptr || FileNameLess(entry.name, *first))) first = &entry.name;
    if (partner != 0 && number == partner_code) partner_found = true;
  }
  if (data_code == 0 || first == nullptr) return lookup;
  lookup.found = true;
  lookup.name = *first;
  lookup.partner_found = partner_found;
  return lookup;
}
