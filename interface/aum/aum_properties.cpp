#include "interface/aum/aum_properties.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <unordered_map>

#include "framework/byte_order.h"
#include "interface/aum/aum_parser.h"
#include "interface/aum/camzta_files.h"
#include "interface/aum/lens_status_list.h"
#include "interface/maintenance/update_logs.h"
#include "interface/property_values.h"

namespace aum {
namespace {

using Parser = DaxAsymmetryUMParser;

// Texts handed out for a slot without a record.
constexpr char kNoName[] = "";

std::uint32_t Saturated(std::uint64_t bytes) { return bytes > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(bytes); }

DaxResult FourBytes(Parser&, std::uint32_t, std::uint32_t* bytes) {
  *bytes = 4;
  return kDaxOk;
}

// The first u32 of a set's data: 96 for null data or fewer than four bytes.
DaxResult TakeU32(std::uint32_t size, const void* data, std::uint32_t* value) {
  if (data == nullptr || size < 4) return kErrInvalidParameter;
  *value = ByteReader(data, 4).U32();
  return kDaxOk;
}

DaxResult PutTextPointers(const std::vector<const char*>& texts, void* out) {
  if (!texts.empty()) std::memcpy(out, texts.data(), texts.size() * kTextPointerSize);
  return kDaxOk;
}

// A set's array of text pointers: size / pointer size entries, null ones passed over.
DaxResult TakeTexts(std::uint32_t size, const void* data, std::vector<std::string>* texts) {
  const std::size_t count = size / kTextPointerSize;
  if (count != 0 && data == nullptr) return kErrInvalidParameter;
  for (std::size_t i = 0; i < count; ++i) {
    const char* text = nullptr;
    std::memcpy(&text, static_cast<const std::uint8_t*>(data) + i * kTextPointerSize, sizeof text);
    if (text != nullptr) texts->emplace_back(text);
  }
  return kDaxOk;
}

// 0x2006
DaxResult AddedLogSize(Parser&, std::uint32_t, std::uint32_t* bytes) {
  *bytes = GetLogSize(UpdateLogPath(kAddJolLog).c_str());
  return kDaxOk;
}
DaxResult AddedLogData(Parser&, std::uint32_t, std::uint32_t size, void* out) {
  return ReadAndDeleteLog(UpdateLogPath(kAddJolLog).c_str(), size, out);
}

// 0x2020
DaxResult PossessedSize(Parser& parser, std::uint32_t, std::uint32_t* bytes) {
  parser.LoadPossessionLenses();
  if (parser.detect_from_download() != 0) parser.DetectLensesFromDownloadFolder();
  *bytes = Saturated(std::uint64_t{kTextPointerSize} * parser.PossessionLenses()->size());
  return kDaxOk;
}
DaxResult PossessedData(Parser& parser, std::uint32_t, std::uint32_t, void* out) {
  std::vector<const char*> texts;
  for (const std::string& name : *parser.PossessionLenses()) texts.push_back(name.c_str());
  return PutTextPointers(texts, out);
}
DaxResult SetPossessed(Parser& parser, std::uint32_t, std::uint32_t size, const void* data) {
  std::vector<std::string> names;
  const DaxResult taken = TakeTexts(size, data, &names);
  return taken != kDaxOk ? taken : parser.SetPossessionLenses(names);
}

// 0x2021, 0x2022
DaxResult SwitchSize(Parser& parser, std::uint32_t, std::uint32_t* bytes) {
  parser.LoadPossessionLenses();
  *bytes = 4;
  return kDaxOk;
}
DaxResult CameraSwitchData(Parser& parser, std::uint32_t, std::uint32_t, void* out) {
  return WriteU32Property(static_cast<std::uint32_t>(parser.detect_from_camera()), out);
}
DaxResult DownloadSwitchData(Parser& parser, std::uint32_t, std::uint32_t, void* out) {
  return WriteU32Property(static_cast<std::uint32_t>(parser.detect_from_download()), out);
}
DaxResult SetCameraSwitch(Parser& parser, std::uint32_t, std::uint32_t size, const void* data) {
  std::uint32_t value = 0;
  const DaxResult taken = TakeU32(size, data, &value);
  if (taken == kDaxOk) parser.set_detect_from_camera(static_cast<std::int32_t>(value));
  return taken;
}
DaxResult SetDownloadSwitch(Parser& parser, std::uint32_t, std::uint32_t size, const void* data) {
  std::uint32_t value = 0;
  const DaxResult taken = TakeU32(size, data, &value);
  if (taken == kDaxOk) parser.set_detect_from_download(static_cast<std::int32_t>(value));
  return taken;
}

// 0x2023
DaxResult ChangedData(Parser& parser, std::uint32_t, std::uint32_t, void* out) {
  return WriteU32Property(parser.TakePossessionChanged(), out);
}

// 0x2027: no size of its own, and no data.
DaxResult DetectSize(Parser& parser, std::uint32_t, std::uint32_t* bytes) {
  parser.DetectLensesFromDownloadFolder();
  *bytes = 0;
  return kDaxOk;
}

// 0x2028
DaxResult SlotsSize(Parser& parser, std::uint32_t, std::uint32_t* bytes) {
  *bytes = Saturated(std::uint64_t{kTextPointerSize} * parser.CameraSlots().size());
  return kDaxOk;
}
DaxResult SlotsData(Parser& parser, std::uint32_t, std::uint32_t, void* out) {
  std::vector<const char*> texts;
  for (const CameraSlotEntry& slot : parser.CameraSlots()) {
    texts.push_back(slot.record != nullptr ? slot.record->dictionary.name : kNoName);
  }
  return PutTextPointers(texts, out);
}
DaxResult SetSlots(Parser& parser, std::uint32_t, std::uint32_t size, const void* data) {
  std::vector<std::string> wanted;
  const DaxResult taken = TakeTexts(size, data, &wanted);
  if (taken == kDaxOk) parser.ReassignCameraSlots(wanted);
  return taken;
}

// 0x2029
DaxResult SlotFileSize(Parser& parser, std::uint32_t param, std::uint32_t* bytes) {
  if (param >= parser.CameraSlots().size()) return kErrListIndex;
  const CameraSlotEntry& slot = parser.CameraSlots()[param];
  if (slot.kind != kSlotNewerFile && slot.kind != kSlotToWrite) {
    *bytes = 0;
  } else if (slot.record == nullptr) {
    *bytes = kEmptySlotFileSize;
  } else {
    *bytes = GetZtaFileSize(slot.record->camera_file_name);
  }
  return kDaxOk;
}
DaxResult SlotFileData(Parser& parser, std::uint32_t param, std::uint32_t size, void* out) {
  const CameraSlotEntry& slot = parser.CameraSlots()[param];
  if (slot.kind != kSlotNewerFile && slot.kind != kSlotToWrite) return kDaxOk;
  // An emptied slot is written with zeros: the caller's whole buffer, which
  // holds at least the size its query answered.
  if (slot.record == nullptr) {
    std::memset(out, 0, size);
    return kDaxOk;
  }
  return ReadZtaFile(slot.record->camera_file_name, size, out);
}

// 0x40D: the name ends at its first NUL, within the caller's bytes and the
// name field's 64.
DaxResult SetLensName(Parser& parser, std::uint32_t, std::uint32_t size, const void* data) {
  if (data == nullptr) return kErrInvalidParameter;
  const char* text = static_cast<const char*>(data);
  const std::string name(text, strnlen(text, size < sizeof LensDictionaryRecord::name ? size : sizeof LensDictionaryRecord::name));
  if (parser.detect_from_camera() == 0) return kDaxOk;
  return parser.AddPossessionLens(name);
}

// 0x1000211
DaxResult SetLensId(Parser& parser, std::uint32_t, std::uint32_t size, const void* data) {
  std::uint32_t lens_id = 0;
  const DaxResult taken = TakeU32(size, data, &lens_id);
  if (taken != kDaxOk || parser.detect_from_camera() == 0 || lens_id == 0) return taken;
  for (const LensDictionaryRecord& record : parser.LensList()) {
    if (record.lens_id == lens_id) return parser.AddPossessionLens(std::string(record.name, strnlen(record.name, sizeof record.name)));
  }
  return kDaxOk;
}

// 0x2024, 0x2025
DaxResult StatusCountData(Parser& parser, std::uint32_t, std::uint32_t, void* out) {
  return WriteU32Property(static_cast<std::uint32_t>(parser.LensStatusList().size()), out);
}
DaxResult StatusRecordSize(Parser& parser, std::uint32_t param, std::uint32_t* bytes) {
  if (param >= parser.LensStatusList().size()) return kErrListIndex;
  *bytes = kLensStatusRecordSize;
  return kDaxOk;
}
DaxResult StatusRecordData(Parser& parser, std::uint32_t param, std::uint32_t, void* out) {
  SpanWriter writer(out, kLensStatusRecordSize);
  WriteLensStatusRecord(parser.LensStatusList()[param], &writer);
  return kDaxOk;
}

// 0x100041D, 0x1000442: the camera's containers. Null data is no image at
// all and changes nothing; data the reader refuses leaves the container
// absent, and the answer is 0 as for any image. Without memory to read it
// the answer is 3 and the container given before stays.
DaxResult SetContainerB(Parser& parser, std::uint32_t, std::uint32_t size, const void* data) {
  if (data == nullptr) return kErrInvalidParameter;
  return parser.SetCameraContainerB(data, size);
}
DaxResult SetContainerA(Parser& parser, std::uint32_t, std::uint32_t size, const void* data) {
  if (data == nullptr) return kErrInvalidParameter;
  return parser.SetCameraContainerA(data, size);
}

// 0x1000453: with param 1 the camera's statuses only; else the CAMZTA files
// are assigned first, then the list is read.
DaxResult SetCameraZtaList(Parser& parser, std::uint32_t param, std::uint32_t size, const void* data) {
  if (data == nullptr) return kErrInvalidParameter;
  if (param == 1) return parser.UpdateZtaStatusFromCamera(data, size);
  parser.AssignCamZtaFiles();
  return parser.ParseCameraZtaList(data, size);
}

constexpr PropertyRow kRows[] = {
    {kPropAddedLensLog, kTypeText, AddedLogSize, true, AddedLogData, nullptr},
    {kPropPossessedLenses, kTypeTextPointers, PossessedSize, true, PossessedData, SetPossessed},
    {kPropDetectFromCamera, kTypeU32, SwitchSize, true, CameraSwitchData, SetCameraSwitch},
    {kPropDetectFromDownload, kTypeU32, SwitchSize, true, DownloadSwitchData, SetDownloadSwitch},
    {kPropPossessionChanged, kTypeU32, FourBytes, true, ChangedData, nullptr},
    {kPropStatusCount, kTypeU32, FourBytes, true, StatusCountData, nullptr},
    {kPropStatusRecord, kTypeBlock, StatusRecordSize, true, StatusRecordData, nullptr},
    {kPropDetectDownloads, kTypeTextPointers, DetectSize, false, nullptr, nullptr},
    {kPropCameraSlots, kTypeTextPointers, SlotsSize, true, SlotsData, SetSlots},
    {kPropSlotFile, kTypeFileBlock, SlotFileSize, true, SlotFileData, nullptr},
    {kPropLensName, kTypeText, nullptr, true, nullptr, SetLensName},
    {kPropLensId, kTypeU32, nullptr, true, nullptr, SetLensId},
    // The camera's containers and list are only given; the image built from
    // container B goes to callers of the builder, not to the host.
    {kPropContainerB, kTypeBlock, nullptr, true, nullptr, SetContainerB},
    {kPropContainerA, kTypeBlock, nullptr, true, nullptr, SetContainerA},
    {kPropCameraZtaList, kTypeBlock, nullptr, true, nullptr, SetCameraZtaList},
};

}  // namespace

const PropertyRow* FindProperty(std::uint32_t id) {
  for (const PropertyRow& row : kRows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

}  // namespace aum

// The order of checks, one rule for every id: the id, then the pointers,
// then the size rule's answer, then the caller's size; nothing behind the
// table.
DaxResult DaxAsymmetryUMParser::GetPropertySize(std::uint32_t prop, std::uint32_t param, std::uint32_t, std::uint32_t,
                                                std::uint32_t* type, std::uint32_t* size) {
  return AnswerPropertySize(aum::FindProperty(prop), aum::kOrder, *this, param, type, size);
}

DaxResult DaxAsymmetryUMParser::GetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t, std::uint32_t,
                                                std::uint32_t size, void* out) {
  return AnswerPropertyData(aum::FindProperty(prop), aum::kOrder, *this, param, size, out);
}

DaxResult DaxAsymmetryUMParser::SetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t, std::uint32_t,
                                                std::uint32_t size, const void* data) {
  return AnswerPropertySet(aum::FindProperty(prop), aum::kOrder, *this, param, size, data);
}

void DaxAsymmetryUMParser::ReassignCameraSlots(const std::vector<std::string>& wanted) {
  // The first record of each display name, in master order.
  std::unordered_map<std::string, DaxLensCorrectionData*> first_of_name;
  for (DaxLensCorrectionData& record : master_.records) first_of_name.emplace(record.DisplayName(), &record);
  std::vector<DaxLensCorrectionData*> wanted_records;
  for (const std::string& text : wanted) {
    const auto found = text.empty() ? first_of_name.end() : first_of_name.find(text);
    wanted_records.push_back(found != first_of_name.end() ? found->second : nullptr);
  }
  // A slot that holds a wanted record (or is empty while an unknown name is
  // wanted) stays as it is; every other slot is emptied to be written.
  for (CameraSlotEntry& slot : camera_slots_) {
    const auto kept = std::find(wanted_records.begin(), wanted_records.end(), slot.record);
    if (kept != wanted_records.end()) {
      wanted_records.erase(kept);
    } else {
      slot = {kSlotToWrite, nullptr};
    }
  }
  // The rest take the first empty slots; what finds none is dropped. An
  // unknown name leaves its slot empty, so the next one finds it again.
  for (DaxLensCorrectionData* record : wanted_records) {
    const auto free_slot = std::find_if(camera_slots_.begin(), camera_slots_.end(),
                                        [](const CameraSlotEntry& slot) { return slot.record == nullptr; });
    if (free_slot != camera_slots_.end()) *free_slot = {kSlotToWrite, record};
  }
}
