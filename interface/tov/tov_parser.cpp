#include "interface/tov/tov_parser.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "framework/byte_order.h"
#include "framework/property_entry.h"
#include "framework/win_file_stream.h"
#include "interface/maintenance/data_folder.h"
#include "lensdata/dictionary/lens_list_store.h"
#include "interface/maintenance/update_logs.h"
#include "interface/property_values.h"
#include "lensdata/zta/download_folder.h"
#include "lensdata/store/scrambler.h"
#include "lensdata/store/store_paths.h"
#include "resources/catalogue.h"

namespace {

constexpr std::uint32_t kPropReloadLensList = 0x2000;
constexpr std::uint32_t kPropDataCode = 0x2001;
constexpr std::uint32_t kPropStoreFileD = 0x2002;
constexpr std::uint32_t kPropDownloadFile = 0x2003;
constexpr std::uint32_t kPropDownloaded = 0x2004;
constexpr std::uint32_t kPropFlags = 0x2005;
constexpr std::uint32_t kPropStoreFileO = 0x2008;
constexpr std::uint32_t kPropLensCount = 0x200A;
constexpr std::uint32_t kPropLensRecord = 0x200B;
constexpr std::uint32_t kPropDownloadedCodes = 0x200C;
constexpr std::uint32_t kPropDownloadVersion = 0x200D;
constexpr std::uint32_t kPropFullLensId = 0x200E;

constexpr std::uint32_t kTypeBlock = 0;
constexpr std::uint32_t kTypeU32 = 9;
constexpr std::uint32_t kTypeU32Array = 36;
constexpr std::uint32_t kLensRecordSize = 96;
constexpr std::uint32_t kCategoryNewerMount = 0x200;

WinFileStreamPtr OpenForReading(const char* path, DaxResult* code) {
  return OpenWinFileStream(path, kAccessRead, kOpenExisting, code);
}

// A data code's per-lens file in the download folder named now.
std::string DownloadedFile(std::uint32_t data_code) { return DownloadFilePath(GetDownloadFolder(), data_code); }


const char* LogOf(std::uint32_t prop) {
  if (prop == kPropAddedLensLog) return kAddTovLog;
  if (prop == kPropUpdatedLensLog) return kUpdateTovLog;
  return nullptr;
}

}  // namespace

void FormTovDisplayName(const LensDictionaryRecord& record, char (&name)[sizeof(LensDictionaryRecord::name)]) {
  namespace names = quvax::catalogue;
  std::memset(name, 0, sizeof name);
  std::size_t length = 0;
  // Cut at 63 characters, so the terminator always fits.
  auto append = [&](const char* text, std::size_t size) {
    const std::size_t room = sizeof name - 1 - length;
    const std::size_t taken = size < room ? size : room;
    std::memcpy(name + length, text, taken);
    length += taken;
  };
  auto append_text = [&](const char* text) { append(text, std::strlen(text)); };
  for (const auto& fixed : names::kFixedDisplayNames) {
    if (fixed.data_code == record.data_code) return append_text(fixed.text);
  }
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

std::int32_t DataCodeOfFileName(const std::string& name) {
  std::size_t i = 0;
  while (i < name.size() && (name[i] == ' ' || (name[i] >= '\t' && name[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < name.size() && (name[i] == '+' || name[i] == '-')) negative = name[i++] == '-';
  std::int64_t value = 0;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    // Saturated: a name of many digits must not overflow into another lens's code.
    value = value * 10 + (name[i] - '0');
    if (value > INT32_MAX) value = std::int64_t{INT32_MAX} + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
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
  if (length == 0) return kDaxOk;
  if (buffer == nullptr) return kErrInvalidParameter;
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
  std::uint8_t head[8] = {};
  std::uint32_t got = 0;
  code = stream->Read(sizeof head, head, &got);
  if (code == kDaxOk && got == sizeof head) {
    ByteReader reader(head, sizeof head, kBigEndian);
    reader.Skip(4);
    *version = reader.U32();
  }
  return code;
}

DaxTOVLensParser::~DaxTOVLensParser() = default;

DaxResult DaxTOVLensParser::Initialize(std::uint32_t) {
  CopyBuiltinLensTable(&list_, false);
  ListChanged(false);
  return LoadLensListFile(kLensDictionaryStorePath, &list_, false);
}

void DaxTOVLensParser::ListChanged(bool duplicates_removed) {
  index_.Clear();
  duplicates_removed_ = duplicates_removed;
}

bool DaxTOVLensParser::IsDownloaded(std::uint32_t data_code) {
  std::shared_ptr<const std::vector<std::string>> listing = ListDownloadFolder();
  if (listing != listing_) {
    // A new listing: its numbers, once, for every lens asked about until the next.
    std::vector<std::uint32_t> codes;
    codes.reserve(listing->size());
    for (const std::string& name : *listing) {
      const std::int32_t number = DataCodeOfFileName(name);
      if (number != 0) codes.push_back(static_cast<std::uint32_t>(number));
    }
    std::sort(codes.begin(), codes.end());
    downloaded_codes_.swap(codes);
    listing_ = std::move(listing);
  }
  return std::binary_search(downloaded_codes_.begin(), downloaded_codes_.end(), data_code);
}

DaxResult DaxTOVLensParser::InitializeEx(CDaxStream*) { return kErrNotSupported; }
DaxResult DaxTOVLensParser::Reflect() { return kErrNotSupported; }

const LensDictionaryRecord* DaxTOVLensParser::FindLensRecord(std::uint32_t lens_id, std::uint32_t wide,
                                                             std::uint32_t tele) {
  if (!index_.IsBuilt()) index_.Build(list_);
  return index_.Find(list_, lens_id, wide, tele);
}

DaxResult DaxTOVLensParser::SetPropertyData(std::uint32_t prop, std::uint32_t, std::uint32_t, std::uint32_t,
                                            std::uint32_t, const void*) {
  if (prop != kPropReloadLensList) return kErrNotSupported;
  const DaxResult loaded = LoadLensListFile(kLensDictionaryStorePath, &list_, false);
  // Also a reload without the file sorts the list again.
  ListChanged(false);
  return loaded;
}

DaxResult DaxTOVLensParser::GetPropertySize(std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
                                            std::uint32_t param3, std::uint32_t* type, std::uint32_t* size) {
  if (type == nullptr || size == nullptr) return kErrInvalidParameter;
  auto answer = [&](std::uint32_t t, std::uint32_t s) {
    *type = t;
    *size = s;
    return kDaxOk;
  };
  auto file = [&](const std::string& path) {
    std::uint32_t length = 0;
    const DaxResult code = GetStoreFileSize(path.c_str(), &length);
    return code == kDaxOk ? answer(kTypeBlock, length) : code;
  };
  switch (prop) {
    case kPropDataCode:
    case kPropDownloaded:
    case kPropFlags:
    case kPropLensCount:
    case kPropDownloadVersion:
    case kPropFullLensId:
      return answer(kTypeU32, 4);
    case kPropStoreFileD: return file(kStoreFileDPath);
    case kPropStoreFileO: return file(kStoreFileOPath);
    case kPropDownloadFile: {
      const LensDictionaryRecord* lens = FindLensRecord(param, param2, param3);
      if (lens == nullptr) return kErrNotSupported;
      return file(DownloadedFile(lens->data_code));
    }
    case kPropAddedLensLog:
    case kPropUpdatedLensLog:
      return answer(kPropertyTypeText, GetLogSize(UpdateLogPath(LogOf(prop)).c_str()));
    case kPropLensRecord: return answer(kTypeBlock, kLensRecordSize);
    case kPropDownloadedCodes: {
      const std::uint64_t bytes = 4ull * ListDownloadFolder()->size();
      return answer(kTypeU32Array, bytes > 0xFFFFFFFFull ? 0xFFFFFFFF : static_cast<std::uint32_t>(bytes));
    }
    default: return kErrNotSupported;
  }
}

DaxResult DaxTOVLensParser::GetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
                                            std::uint32_t param3, std::uint32_t size, void* out) {
  std::uint32_t type = 0;
  std::uint32_t needed = 0;
  const DaxResult sized = GetPropertySize(prop, param, param2, param3, &type, &needed);
  if (sized != kDaxOk) return sized;
  if (needed > size) return kErrBufferTooSmall;
  if (out == nullptr) return kErrInvalidParameter;
  // The lens the selector names, looked up only by the properties that take one.
  auto lens = [&] { return FindLensRecord(param, param2, param3); };
  switch (prop) {
    case kPropDataCode: {
      const LensDictionaryRecord* record = lens();
      return record != nullptr ? WriteU32Property(record->data_code, out) : kErrNotSupported;
    }
    case kPropFlags: {
      const LensDictionaryRecord* record = lens();
      return record != nullptr ? WriteU32Property(record->flags, out) : kErrNotSupported;
    }
    case kPropStoreFileD: return ReadStoreFile(kStoreFileDPath, out, size, true);
    case kPropStoreFileO: return ReadStoreFile(kStoreFileOPath, out, size, true);
    case kPropDownloadFile:
      // The size answer above found the lens.
      return ReadStoreFile(DownloadedFile(lens()->data_code).c_str(), out, size, false);
    case kPropDownloaded: {
      const LensDictionaryRecord* record = lens();
      if (record == nullptr) return kErrNotSupported;
      return WriteU32Property(IsDownloaded(record->data_code) ? 1 : 0, out);
    }
    case kPropAddedLensLog:
    case kPropUpdatedLensLog:
      return ReadAndDeleteLog(UpdateLogPath(LogOf(prop)).c_str(), size, out);
    case kPropLensCount:
      if (!duplicates_removed_) {
        RemoveDuplicateLensRecords(&list_);
        ListChanged(true);
      }
      return WriteU32Property(static_cast<std::uint32_t>(list_.size()), out);
    case kPropLensRecord: {
      if (param >= list_.size()) return kErrInvalidParameter;
      LensDictionaryRecord copy = list_[param];
      FormTovDisplayName(list_[param], copy.name);
      // Written through one buffer kept for it: a host reads every record.
      record_bytes_.clear();
      WriteLensDictionaryRecord(copy, &record_bytes_);
      std::memcpy(out, record_bytes_.data(), kLensRecordSize);
      return kDaxOk;
    }
    case kPropDownloadedCodes: {
      // The folder is listed anew: names added since the size query must
      // not push the numbers past the caller's buffer.
      std::vector<std::uint8_t> bytes;
      ByteWriter writer(&bytes);
      const std::shared_ptr<const std::vector<std::string>> listing = ListDownloadFolder();
      for (const std::string& name : *listing) {
        const std::int32_t number = DataCodeOfFileName(name);
        if (number != 0 && bytes.size() + 4 <= size) writer.I32(number);
      }
      if (!bytes.empty()) std::memcpy(out, bytes.data(), bytes.size());
      return kDaxOk;
    }
    case kPropDownloadVersion: {
      std::uint32_t version = 0;
      const DaxResult code = ReadZtaSourceVersion(DownloadedFile(param).c_str(), &version);
      WriteU32Property(version, out);
      return code;
    }
    case kPropFullLensId:
      for (const LensDictionaryRecord& record : list_) {
        if ((record.lens_id & 0xFF) == (param & 0xFF) && record.wide_end == param2 && record.tele_end == param3) {
          return record.lens_id != 0 ? WriteU32Property(record.lens_id, out) : kErrLensNotFound;
        }
      }
      return kErrLensNotFound;
    default: return kErrNotSupported;
  }
}
