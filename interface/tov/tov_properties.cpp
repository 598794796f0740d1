#include "interface/tov/tov_properties.h"

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/byte_order.h"
#include "framework/property_entry.h"
#include "interface/maintenance/data_folder.h"
#include "interface/maintenance/update_logs.h"
#include "interface/property_values.h"
#include "interface/tov/tov_parser.h"
#include "lensdata/store/store_paths.h"
#include "lensdata/zta/download_folder.h"

namespace tov {
namespace {

using Parser = DaxTOVLensParser;

// A data code's per-lens file in the download folder named now.
std::string DownloadedFile(std::uint32_t data_code) { return DownloadFilePath(GetDownloadFolder(), data_code); }

const LensDictionaryRecord* LensOf(Parser& parser, Selector s) { return parser.FindLensRecord(s.param, s.param2, s.param3); }

DaxResult FourBytes(Parser&, Selector, std::uint32_t* bytes) {
  *bytes = 4;
  return kDaxOk;
}

// 0x2001, 0x2005: no lens, 7.
DaxResult DataCodeData(Parser& parser, Selector s, std::uint32_t, void* out) {
  const LensDictionaryRecord* lens = LensOf(parser, s);
  return lens != nullptr ? WriteU32Property(lens->data_code, out) : kErrNotSupported;
}
DaxResult FlagsData(Parser& parser, Selector s, std::uint32_t, void* out) {
  const LensDictionaryRecord* lens = LensOf(parser, s);
  return lens != nullptr ? WriteU32Property(lens->flags, out) : kErrNotSupported;
}

// 0x2002, 0x2008: the whole file, unscrambled; its open code when it does not open.
DaxResult StoreFileDSize(Parser&, Selector, std::uint32_t* bytes) { return GetStoreFileSize(kStoreFileDPath, bytes); }
DaxResult StoreFileDData(Parser&, Selector, std::uint32_t size, void* out) {
  return ReadStoreFile(kStoreFileDPath, out, size, true);
}
DaxResult StoreFileOSize(Parser&, Selector, std::uint32_t* bytes) { return GetStoreFileSize(kStoreFileOPath, bytes); }
DaxResult StoreFileOData(Parser&, Selector, std::uint32_t size, void* out) {
  return ReadStoreFile(kStoreFileOPath, out, size, true);
}

// 0x2003: the selected lens's per-lens file as stored; no lens, 7.
DaxResult DownloadFileSize(Parser& parser, Selector s, std::uint32_t* bytes) {
  const LensDictionaryRecord* lens = LensOf(parser, s);
  if (lens == nullptr) return kErrNotSupported;
  return GetStoreFileSize(DownloadedFile(lens->data_code).c_str(), bytes);
}
DaxResult DownloadFileData(Parser& parser, Selector s, std::uint32_t size, void* out) {
  // The size rule found the lens.
  return ReadStoreFile(DownloadedFile(LensOf(parser, s)->data_code).c_str(), out, size, false);
}

// 0x2004
DaxResult DownloadedData(Parser& parser, Selector s, std::uint32_t, void* out) {
  const LensDictionaryRecord* lens = LensOf(parser, s);
  if (lens == nullptr) return kErrNotSupported;
  return WriteU32Property(parser.IsDownloaded(lens->data_code) ? 1 : 0, out);
}

// 0x2006, 0x2007: read once, then deleted.
DaxResult AddedLogSize(Parser&, Selector, std::uint32_t* bytes) {
  *bytes = GetLogSize(UpdateLogPath(kAddTovLog).c_str());
  return kDaxOk;
}
DaxResult AddedLogData(Parser&, Selector, std::uint32_t size, void* out) {
  return ReadAndDeleteLog(UpdateLogPath(kAddTovLog).c_str(), size, out);
}
DaxResult UpdatedLogSize(Parser&, Selector, std::uint32_t* bytes) {
  *bytes = GetLogSize(UpdateLogPath(kUpdateTovLog).c_str());
  return kDaxOk;
}
DaxResult UpdatedLogData(Parser&, Selector, std::uint32_t size, void* out) {
  return ReadAndDeleteLog(UpdateLogPath(kUpdateTovLog).c_str(), size, out);
}

// 0x200A
DaxResult LensCountData(Parser& parser, Selector, std::uint32_t, void* out) {
  return WriteU32Property(parser.LensCountWithoutDuplicates(), out);
}

// 0x200B
DaxResult LensRecordSize(Parser&, Selector, std::uint32_t* bytes) {
  *bytes = kLensRecordSize;
  return kDaxOk;
}
DaxResult LensRecordData(Parser& parser, Selector s, std::uint32_t, void* out) {
  return parser.WriteLensRecord(s.param, out);
}

// 0x200C: four bytes a listed name, whether or not it has a number.
DaxResult DownloadedCodesSize(Parser&, Selector, std::uint32_t* bytes) {
  const std::uint64_t needed = 4ull * ListDownloadFolder()->size();
  *bytes = needed > 0xFFFFFFFFull ? 0xFFFFFFFF : static_cast<std::uint32_t>(needed);
  return kDaxOk;
}
DaxResult DownloadedCodesData(Parser&, Selector, std::uint32_t size, void* out) {
  // The folder is listed anew: names added since the size query must not
  // push the numbers past the caller's buffer.
  std::vector<std::uint8_t> bytes;
  ByteWriter writer(&bytes);
  const std::shared_ptr<const std::vector<std::string>> listing = ListDownloadFolder();
  for (const std::string& name : *listing) {
    const std::int32_t number = DataCodeOfFileName(name);
    if (number != 0 && bytes.size() + 4 <= size) writer.I32(number);
  }
  if (bytes.empty()) return kDaxOk;
  // Names that came since the size rule found none: no buffer to write them to.
  if (out == nullptr) return kErrInvalidParameter;
  std::memcpy(out, bytes.data(), bytes.size());
  return kDaxOk;
}

// 0x200D: the version read, or 0, and the answer of opening and reading.
DaxResult DownloadVersionData(Parser&, Selector s, std::uint32_t, void* out) {
  std::uint32_t version = 0;
  const DaxResult code = ReadZtaSourceVersion(DownloadedFile(s.param).c_str(), &version);
  WriteU32Property(version, out);
  return code;
}

// 0x200E: the first record that matches decides; its lens id 0 is none.
DaxResult FullLensIdData(Parser& parser, Selector s, std::uint32_t, void* out) {
  for (const LensDictionaryRecord& record : parser.GetLensList()) {
    if ((record.lens_id & 0xFF) == (s.param & 0xFF) && record.wide_end == s.param2 && record.tele_end == s.param3) {
      return record.lens_id != 0 ? WriteU32Property(record.lens_id, out) : kErrLensNotFound;
    }
  }
  return kErrLensNotFound;
}

// 0x2000: size and data 7; the set takes nothing of what it is given.
DaxResult Reload(Parser& parser, Selector, std::uint32_t, const void*) { return parser.ReloadLensList(); }

constexpr std::uint32_t kBlock = kPropertyTypeRawBlock;
constexpr std::uint32_t kU32 = kPropertyTypeU32;

constexpr PropertyRow kRows[] = {
    {kPropReloadLensList, kBlock, nullptr, true, nullptr, Reload},
    {kPropDataCode, kU32, FourBytes, true, DataCodeData, nullptr},
    {kPropStoreFileD, kBlock, StoreFileDSize, true, StoreFileDData, nullptr},
    {kPropDownloadFile, kBlock, DownloadFileSize, true, DownloadFileData, nullptr},
    {kPropDownloaded, kU32, FourBytes, true, DownloadedData, nullptr},
    {kPropFlags, kU32, FourBytes, true, FlagsData, nullptr},
    {CDaxFileParser::kPropAddedLensLog, kPropertyTypeText, AddedLogSize, true, AddedLogData, nullptr},
    {CDaxFileParser::kPropUpdatedLensLog, kPropertyTypeText, UpdatedLogSize, true, UpdatedLogData, nullptr},
    {kPropStoreFileO, kBlock, StoreFileOSize, true, StoreFileOData, nullptr},
    {0x2009, kBlock, nullptr, true, nullptr, nullptr},  // not served: 7 for everything
    {kPropLensCount, kU32, FourBytes, true, LensCountData, nullptr},
    {kPropLensRecord, kBlock, LensRecordSize, true, LensRecordData, nullptr},
    {kPropDownloadedCodes, kPropertyTypeU32Array, DownloadedCodesSize, true, DownloadedCodesData, nullptr},
    {kPropDownloadVersion, kU32, FourBytes, true, DownloadVersionData, nullptr},
    {kPropFullLensId, kU32, FourBytes, true, FullLensIdData, nullptr},
};

// The rows stand in the order of their ids, one for each id from the first:
// an id finds its row by its distance from the first, as a host walking a
// list of 10^5 lenses calls three of them per lens.
constexpr bool RowsFollowTheirIds() {
  for (std::size_t i = 0; i < sizeof kRows / sizeof kRows[0]; ++i) {
    if (kRows[i].id != kRows[0].id + i) return false;
  }
  return true;
}
static_assert(RowsFollowTheirIds());

}  // namespace

LensDictionaryRecord ReadLensRecord(const std::uint8_t (&bytes)[kLensRecordSize]) {
  std::uint8_t whole[kLensDictionaryRecordSize] = {};
  std::memcpy(whole, bytes, sizeof bytes);
  ByteReader reader(whole, sizeof whole);
  LensDictionaryRecord record{};
  ReadLensDictionaryRecord(&reader, &record);
  return record;
}

const PropertyRow* FindProperty(std::uint32_t id) {
  const std::uint32_t place = id - kRows[0].id;
  return place < sizeof kRows / sizeof kRows[0] ? &kRows[place] : nullptr;
}

}  // namespace tov

// The order of checks, one rule for every id: the pointers, then the id,
// then the size rule's answer, then the caller's size; nothing behind the
// table.
DaxResult DaxTOVLensParser::GetPropertySize(std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
                                            std::uint32_t param3, std::uint32_t* type, std::uint32_t* size) {
  return AnswerPropertySize(tov::FindProperty(prop), tov::kOrder, *this, tov::Selector{param, param2, param3}, type,
                            size);
}

DaxResult DaxTOVLensParser::GetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
                                            std::uint32_t param3, std::uint32_t size, void* out) {
  return AnswerPropertyData(tov::FindProperty(prop), tov::kOrder, *this, tov::Selector{param, param2, param3}, size, out);
}

DaxResult DaxTOVLensParser::SetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
                                            std::uint32_t param3, std::uint32_t size, const void* data) {
  return AnswerPropertySet(tov::FindProperty(prop), tov::kOrder, *this, tov::Selector{param, param2, param3}, size, data);
}
