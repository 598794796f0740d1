/*
 * Holds the lens list in memory and answers lookups, counts and serialised records from it, beside
 * stateless helpers that read store files and form display names. The lookup index and the
 * duplicates flag are derived from the list, so a reload or a removal of duplicates must pass
 * through ListChanged. The index is then rebuilt by the next lookup, not at the change itself.
 */
#include "interface/tov/tov_parser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "framework/byte_order.h"
#include "framework/win_file_stream.h"
#include "interface/maintenance/data_folder.h"
#include "interface/tov/tov_properties.h"
#include "lensdata/dictionary/lens_list_store.h"
#include "lensdata/zta/camera_zta_source.h"
#include "lensdata/store/scrambler.h"
#include "lensdata/store/store_paths.h"
#include "resources/catalogue.h"

namespace {

constexpr std::uint32_t kCategoryNewerMount = 0x200;

WinFileStreamPtr OpenForReading(const char* path, DaxResult* code) {
  return OpenWinFileStream(path, kAccessRead, kOpenExisting, code);
}

}  // namespace

void FormTovDisplayName(const LensDictionaryRecord& record, char (&name)[sizeof(LensDictionaryRecord::name)]) {
  namespace names = quvax::catalogue;
  // The append steps copy no terminator, so the zeroes written here end the string and pad the
  // field.
  std::memset(name, 0, sizeof name);
  std::size_t length = 0;
  // Cut at 63 characters, so the terminator always fits.
  auto append = [&](const char* text, std::size_t size) {
    // After 60 characters room is 3: the separator " + " still fits, and the extender text after
    // it is dropped whole.
    const std::size_t room = sizeof name - 1 - length;
    const std::size_t taken = size < room ? size : room;
    std::memcpy(name + length, text, taken);
    length += taken;
  };
  auto append_text = [&](const char* text) { append(text, std::strlen(text)); };
  for (const auto& fixed : names::kFixedDisplayNames) {
    // A fixed name is complete, so it returns before an extender suffix can be added.
    if (fixed.data_code == record.data_code) return append_text(fixed.text);
  }
  // strnlen, because a name that fills its field need not have a terminator.
  append(record.name, strnlen(record.name, sizeof record.name));
  if ((record.flags & kCategoryNewerMount) != 0) {
    if ((record.flags & kLensFlagExtender14x) != 0) {
      append_text(" + ");
      append_text(names::kNewerMountExtender14x);
    } else if ((record.flags & kLensFlagExtender2x) != 0) {
      append_text(" + ");
      append_text(names::kNewerMountExtender2x);
    }
  } else if ((record.flags & kLensFlagExtender14x) != 0) {
    append_text(" +1.4x");
  } else if ((record.flags & kLensFlagExtender2x) != 0) {
    append_text(" +2x");
  }
}

std::string TovDisplayName(const LensDictionaryRecord& record) {
  char name[sizeof record.name];
  FormTovDisplayName(record, name);
  return std::string(name);
}

DaxResult ReadStoreFile(const char* path, void* buffer, std::uint32_t size, bool unscramble) {
  DaxResult code = kDaxOk;
  WinFileStreamPtr stream = OpenForReading(path, &code);
  if (!stream) return code;
  std::uint32_t length = 0;
  stream->GetLength(&length);
  // A file that grew since its size was answered would not fit: say so
  // rather than answer success with nothing copied.
  if (size < length) return kErrBufferTooSmall;
  // An empty file succeeds before the pointer check, so a caller told 0 bytes may pass a null
  // buffer.
  if (length == 0) return kDaxOk;
  if (buffer == nullptr) return kErrInvalidParameter;
  // Asks for the file's length, not the caller's size: with 100 bytes stored and size 120, the
  // last 20 bytes of buffer keep their old content.
  code = stream->Read(length, buffer, nullptr);
  if (code == kDaxOk && unscramble) {
    CScrambler().Scramble(static_cast<std::uint8_t*>(buffer), static_cast<std::int32_t>(length));
  }
  return code;
}

DaxResult GetStoreFileSize(const char* path, std::uint32_t* length) {
  DaxResult code = kDaxOk;
  WinFileStreamPtr stream = OpenForReading(path, &code);
  if (!stream) return code;
  stream->GetLength(length);
  return kDaxOk;
}

DaxResult ReadZtaSourceVersion(const char* path, std::uint32_t* version) {
  DaxResult code = kDaxOk;
  WinFileStreamPtr stream = OpenForReading(path, &code);
  if (!stream) return code;
  std::uint8_t head[kZtaSourceVersionEnd] = {};
  std::uint32_t got = 0;
  code = stream->Read(sizeof head, head, &got);
  // A file shorter than the head leaves version as the caller set it while the read's own code is
  // still returned, so callers preset version.
  if (code == kDaxOk && got == sizeof head) ZtaSourceVersionOf(head, sizeof head, version);
  return code;
}

DaxTOVLensParser::~DaxTOVLensParser() = default;

DaxResult DaxTOVLensParser::Initialize(std::uint32_t) {
  ListChanged(false);
  return LoadLensListFileOrBuiltin(kLensDictionaryStorePath, &list_, false);
}

void DaxTOVLensParser::ListChanged(bool duplicates_removed) {
  index_.Clear();
  duplicates_removed_ = duplicates_removed;
}

bool DaxTOVLensParser::IsDownloaded(std::uint32_t data_code) { return FindDownloadFile(data_code, 0).found; }

DaxResult DaxTOVLensParser::InitializeEx(CDaxStream*) { return kErrNotSupported; }
DaxResult DaxTOVLensParser::Reflect() { return kErrNotSupported; }

const LensDictionaryRecord* DaxTOVLensParser::FindLensRecord(std::uint32_t lens_id, std::uint32_t wide,
                                                             std::uint32_t tele) {
  if (!index_.IsBuilt()) index_.Build(list_);
  return index_.Find(list_, lens_id, wide, tele);
}

DaxResult DaxTOVLensParser::ReloadLensList() {
  const DaxResult loaded = LoadLensListFile(kLensDictionaryStorePath, &list_, false);
  // Also a reload without the file sorts the list again.
  ListChanged(false);
  return loaded;
}

std::uint32_t DaxTOVLensParser::LensCountWithoutDuplicates() {
  if (!duplicates_removed_) {
    RemoveDuplicateLensRecords(&list_);
    // Removal can shift records, so the index goes too; passing true lets later calls skip the
    // search for duplicates until a reload.
    ListChanged(true);
  }
  return static_cast<std::uint32_t>(list_.size());
}

DaxResult DaxTOVLensParser::WriteLensRecord(std::uint32_t index, void* out) {
  // index is a position in the list as it stands now, so a reload or a removal of duplicates can
  // put another record behind the same number.
  if (index >= list_.size()) return kErrInvalidParameter;
  LensDictionaryRecord copy = list_[index];
  // The name is formed from the list's record, since the copy's name is zeroed first; the list
  // keeps the raw name that later calls start from.
  FormTovDisplayName(list_[index], copy.name);
  // Written through one buffer kept for it: a host reads every record.
  record_bytes_.clear();
  WriteLensDictionaryRecord(copy, &record_bytes_);
  std::memcpy(out, record_bytes_.data(), tov::kLensRecordSize);
  return kDaxOk;
}
