#include "interface/maintenance/update_logs.h"

#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "framework/dax_exception.h"
#include "framework/whole_file.h"
#include "framework/win_file_stream.h"
#include "interface/maintenance/data_folder.h"
#include "lensdata/dictionary/lens_list_store.h"
#include "lensdata/store/store_paths.h"
#include "platform/file.h"
#include "resources/catalogue.h"

namespace {

constexpr std::uint32_t kCategoryNoLog = 0x20;
constexpr std::uint32_t kCategoryNoJolLog = 0x100;
constexpr std::uint32_t kCategoryNewerMount = 0x200;

// The display name of a record in a log: its name with the extender suffixes.
std::string DisplayName(const LensDictionaryRecord& record, bool newer_mount_names) {
  std::string name(record.name, strnlen(record.name, sizeof record.name));
  const bool newer = newer_mount_names && (record.flags & kCategoryNewerMount) != 0;
  namespace names = quvax::catalogue;
  if ((record.flags & kLensFlagExtender14x) != 0) name += newer ? std::string(" + ") + names::kNewerMountExtender14x : " +1.4x";
  if ((record.flags & kLensFlagExtender2x) != 0) name += newer ? std::string(" + ") + names::kNewerMountExtender2x : " +2x";
  return name;
}

// A log's text, one display name a line.
void AddLine(std::string* text, const std::string& name) { text->append(name).push_back('\n'); }

// A log that cannot be written is skipped; an older one of the same name
// then stays whole.
void WriteLog(const char* log, const std::string& text) {
  const DaxResult written =
      WriteWholeFile(UpdateLogPath(log).c_str(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
  if (written == kErrNoMemory) throw std::bad_alloc();
}

}  // namespace

std::string UpdateLogPath(const char* log) { return DataFolderPath(log); }

void WriteUpdateLogs() {
  // Without memory for a list the comparison would take a lens for new:
  // nothing is written and the backup stays for the next initialisation.
  auto load = [](const char* path, LensRecordList* list) {
    if (LoadLensListFile(path, list, true) == kErrNoMemory) throw std::bad_alloc();
  };
  // Of the old list only the version of the first record of each lens id
  // and focal lengths is kept, and the list goes before the current one is
  // read: the two are never held whole at once.
  LensVersionIndex old_versions;
  {
    LensRecordList old_list;
    load(kLensDictionaryBackupPath, &old_list);
    if (old_list.empty()) return;
    old_versions.Build(old_list);
  }
  LensRecordList added;
  load(kLensDictionaryStorePath, &added);

  // From the last record to the first, so the updated lenses come in the
  // reverse of list order; a lens found in the old list leaves the added
  // ones. The updated lenses are kept as their places in the list, never
  // as a second copy of it, and each log is made as its text alone.
  std::vector<std::uint32_t> updated;
  std::vector<bool> known(added.size(), false);
  for (std::size_t i = added.size(); i-- > 0;) {
    const LensDictionaryRecord& r = added[i];
    std::uint32_t old_version = 0;
    if (!old_versions.Find(r.lens_id, r.wide_end, r.tele_end, &old_version)) continue;
    if (old_version < r.data_version) updated.push_back(static_cast<std::uint32_t>(i));
    known[i] = true;
  }
  old_versions = LensVersionIndex();
  std::string update_tov;
  for (const std::uint32_t i : updated) {
    const LensDictionaryRecord& r = added[i];
    if ((r.flags & kCategoryNoLog) == 0 && r.data_code != 0) AddLine(&update_tov, DisplayName(r, true));
  }
  std::vector<std::uint32_t>().swap(updated);
  std::string add_tov, add_jol;
  for (std::size_t i = 0; i < added.size(); ++i) {
    if (known[i]) continue;
    const LensDictionaryRecord& r = added[i];
    if ((r.flags & kCategoryNoLog) == 0 && r.data_code != 0) AddLine(&add_tov, DisplayName(r, true));
    if ((r.flags & (kCategoryNoLog | kCategoryNoJolLog)) == 0) AddLine(&add_jol, DisplayName(r, false));
  }
  LensRecordList().swap(added);
  WriteLog(kAddTovLog, add_tov);
  WriteLog(kUpdateTovLog, update_tov);
  WriteLog(kAddJolLog, add_jol);
  quvax::platform::DeleteFile(kLensDictionaryBackupPath);
}

DaxResult ReadAndDeleteLog(const char* path, std::uint32_t size, void* out) {
  DaxResult answer = kDaxOk;
  try {
    DaxResult opened = kDaxOk;
    WinFileStreamPtr stream = OpenWinFileStream(path, kAccessRead, kOpenExisting, &opened);
    if (opened == kErrNoMemory) return opened;
    if (!stream) {
      if (size == 0) return kErrBufferTooSmall;
      if (out == nullptr) return kErrInvalidParameter;
      *static_cast<char*>(out) = '\0';
      return opened;
    }
    std::uint32_t length = 0;
    stream->GetLength(&length);
    // In 64 bits: a length of 0xFFFFFFFF must not wrap its terminator's room to 0.
    if (std::uint64_t{size} < std::uint64_t{length} + 1) return kErrBufferTooSmall;
    if (out == nullptr) return kErrInvalidParameter;
    std::memset(out, 0, std::size_t{length} + 1);
    answer = stream->Read(length, out, nullptr);
  } catch (const CDaxException& e) {
    return e.GetCode();
  }
  if (answer == kDaxOk) quvax::platform::DeleteFile(path);
  return answer;
}

std::uint32_t GetLogSize(const char* path) {
  const std::int64_t length = GetFileLength(path);
  if (length < 0) return 1;
  // A log too long to be read into any buffer answers the largest size, never a wrapped one.
  return length >= 0xFFFFFFFF ? 0xFFFFFFFF : static_cast<std::uint32_t>(length) + 1;
}
