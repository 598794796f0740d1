#include "interface/ldt/ldt_properties.h"

#include <cstring>

#include "framework/property_entry.h"
#include "interface/ldt/ldt_parser.h"
#include "interface/maintenance/update_logs.h"

namespace ldt {
namespace {

using Parser = CDaxFileParserLENS;

// 0x2006
DaxResult AddedLogSize(Parser&, std::uint32_t* type, std::uint32_t* bytes) {
  *type = kPropertyTypeText;
  *bytes = GetLogSize(UpdateLogPath(kAddJolLog).c_str());
  return kDaxOk;
}
DaxResult AddedLogData(Parser&, std::uint32_t size, void* out) {
  return ReadAndDeleteLog(UpdateLogPath(kAddJolLog).c_str(), size, out);
}

// 0x2007: a text of the '.TOV' kind, which this kind does not keep.
DaxResult UpdatedLogSize(Parser&, std::uint32_t* type, std::uint32_t*) {
  *type = kPropertyTypeText;
  return kErrNotSupported;
}
DaxResult UpdatedLogData(Parser&, std::uint32_t, void*) { return kErrNotSupported; }

// 0x40D: the size the parser answers for every lens name; the names
// themselves come from the adjust data.
DaxResult LensNameSize(Parser&, std::uint32_t* type, std::uint32_t* bytes) {
  *type = kPropertyTypeFixedBlock;
  *bytes = kLensNameSize;
  return kDaxOk;
}

DaxResult SelectCamera(Parser& parser, std::uint32_t size, const void* data) { return parser.SelectCamera(size, data); }
DaxResult SetCameraBlock(Parser& parser, std::uint32_t size, const void* data) {
  return parser.SetCameraBlock(size, data);
}
DaxResult CompareVersions(Parser& parser, std::uint32_t size, const void* data) {
  return parser.CompareCameraVersions(size, data);
}
DaxResult SetZtaList(Parser& parser, std::uint32_t size, const void* data) {
  return parser.SetCameraZtaList(size, data);
}

constexpr PropertyRow kRows[] = {
    {kPropAddedLensLog, AddedLogSize, AddedLogData, nullptr},
    {kPropUpdatedLensLog, UpdatedLogSize, UpdatedLogData, nullptr},
    {kPropLensName, LensNameSize, nullptr, nullptr},
    {kPropCameraModel, nullptr, nullptr, SelectCamera},
    {kPropCameraBlock, nullptr, nullptr, SetCameraBlock},
    {kPropCameraVersions, nullptr, nullptr, CompareVersions},
    {kPropCameraZtaList, nullptr, nullptr, SetZtaList},
};

}  // namespace

const PropertyRow* FindProperty(std::uint32_t id) {
  for (const PropertyRow& row : kRows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

}  // namespace ldt

// The order of checks of each call: the parser's own ids, then the master
// list's (bit 30), then the adjust data's, which needs a camera.
DaxResult CDaxFileParserLENS::GetPropertySize(std::uint32_t prop, std::uint32_t param, std::uint32_t, std::uint32_t,
                                              std::uint32_t* type, std::uint32_t* size) {
  if (type == nullptr || size == nullptr) return kErrInvalidParameter;
  *type = 0;
  *size = 0;
  const ldt::PropertyRow* row = ldt::FindProperty(prop);
  if (row != nullptr && row->size != nullptr) return row->size(*this, type, size);
  if (ldt::IsMasterId(prop)) {
    if (!master_) return kErrNotReady;
    return master_->GetLensPropertySize(prop & ~ldt::kMasterBit, param, type, size);
  }
  if (!adjust_) return kErrNotReady;
  return adjust_->GetPropertySize(prop, static_cast<std::int32_t>(param), type, size);
}

DaxResult CDaxFileParserLENS::GetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t, std::uint32_t,
                                              std::uint32_t size, void* out) {
  if (out == nullptr) return kErrInvalidParameter;
  const ldt::PropertyRow* row = ldt::FindProperty(prop);
  if (row != nullptr && row->get != nullptr) return row->get(*this, size, out);
  const auto index = static_cast<std::int32_t>(param);
  DaxResult answer = kDaxOk;
  // Whether an answer of 0 wrote a record: the master list answers 0 only
  // then; the adjust data also for an index past its list.
  bool written = false;
  if (ldt::IsMasterId(prop)) {
    if (!master_) return kErrNotReady;
    answer = master_->GetPropertyData(prop & ~ldt::kMasterBit, index, size, out);
    written = true;
  } else {
    if (!adjust_) return kErrNotReady;
    answer = adjust_->GetPropertyData(prop, index, size, out);
    written = index >= 0 && static_cast<std::size_t>(index) < adjust_->GetLenses().size();
  }
  if (answer == kDaxOk && written && ldt::IsLensInfoId(prop) && size >= sizeof(LensInfoRecord)) {
    LensInfoRecord block;
    std::memcpy(&block, out, sizeof block);
    CompleteLensStatus(&block);
    std::memcpy(out, &block, sizeof block);
  }
  return answer;
}

DaxResult CDaxFileParserLENS::SetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t, std::uint32_t,
                                              std::uint32_t size, const void* data) {
  const ldt::PropertyRow* row = ldt::FindProperty(prop);
  if (row != nullptr && row->set != nullptr) return row->set(*this, size, data);
  const auto index = static_cast<std::int32_t>(param);
  if (ldt::IsMasterId(prop)) {
    if (!master_) return kErrNotReady;
    return master_->SetPropertyData(prop & ~ldt::kMasterBit, index, size, data);
  }
  // Without a camera a set changes nothing, and says so with 0.
  if (!adjust_) return kDaxOk;
  return adjust_->SetPropertyData(prop, index, size, data);
}
