#include "interface/ldt/ldt_properties.h"

#include <cstring>

#include "framework/property_entry.h"
#include "interface/ldt/ldt_parser.h"
#include "interface/maintenance/update_logs.h"

namespace ldt {
namespace {

using Parser = CDaxFileParserLENS;

// 0x2006
DaxResult AddedLogSize(Parser&, Selector, std::uint32_t* bytes) {
  *bytes = GetLogSize(UpdateLogPath(kAddJolLog).c_str());
  return kDaxOk;
}
DaxResult AddedLogData(Parser&, Selector, std::uint32_t size, void* out) {
  return ReadAndDeleteLog(UpdateLogPath(kAddJolLog).c_str(), size, out);
}

// 0x2007: a text of the '.TOV' kind, which this kind does not keep.
DaxResult NotKept(Parser&, Selector, std::uint32_t*) { return kErrNotSupported; }

// 0x40D: the size the parser answers for every lens name; the names
// themselves come from the adjust data.
DaxResult LensNameSize(Parser&, Selector, std::uint32_t* bytes) {
  *bytes = kLensNameSize;
  return kDaxOk;
}

DaxResult SelectCamera(Parser& parser, Selector, std::uint32_t size, const void* data) {
  return parser.SelectCamera(size, data);
}
DaxResult SetCameraBlock(Parser& parser, Selector, std::uint32_t size, const void* data) {
  return parser.SetCameraBlock(size, data);
}
DaxResult CompareVersions(Parser& parser, Selector, std::uint32_t size, const void* data) {
  return parser.CompareCameraVersions(size, data);
}
DaxResult SetZtaList(Parser& parser, Selector, std::uint32_t size, const void* data) {
  return parser.SetCameraZtaList(size, data);
}

constexpr PropertyRow kRows[] = {
    {kPropAddedLensLog, kPropertyTypeText, AddedLogSize, true, AddedLogData, nullptr},
    {kPropUpdatedLensLog, kPropertyTypeText, NotKept, true, nullptr, nullptr},
    {kPropLensName, kPropertyTypeFixedBlock, LensNameSize, true, nullptr, nullptr},
    {kPropCameraModel, kPropertyTypeRawBlock, nullptr, true, nullptr, SelectCamera},
    {kPropCameraBlock, kPropertyTypeRawBlock, nullptr, true, nullptr, SetCameraBlock},
    {kPropCameraVersions, kPropertyTypeRawBlock, nullptr, true, nullptr, CompareVersions},
    {kPropCameraZtaList, kPropertyTypeRawBlock, nullptr, true, nullptr, SetZtaList},
};

// Behind the table: the master list's ids (bit 30), then the adjust data's,
// which needs a camera.
DaxResult RoutedSize(Parser& parser, Selector call, std::uint32_t* type, std::uint32_t* size) {
  if (IsMasterId(call.prop)) {
    if (parser.MasterList() == nullptr) return kErrNotReady;
    return parser.MasterList()->GetLensPropertySize(call.prop & ~kMasterBit, call.param, type, size);
  }
  if (parser.AdjustData() == nullptr) return kErrNotReady;
  return parser.AdjustData()->GetPropertySize(call.prop, static_cast<std::int32_t>(call.param), type, size);
}

DaxResult RoutedData(Parser& parser, Selector call, std::uint32_t size, void* out) {
  const auto index = static_cast<std::int32_t>(call.param);
  DaxResult answer = kDaxOk;
  // Whether an answer of 0 wrote a record: the master list answers 0 only
  // then; the adjust data also for an index past its list.
  bool written = false;
  if (IsMasterId(call.prop)) {
    if (parser.MasterList() == nullptr) return kErrNotReady;
    answer = parser.MasterList()->GetPropertyData(call.prop & ~kMasterBit, index, size, out);
    written = true;
  } else {
    CLensAdjustData* adjust = parser.AdjustData();
    if (adjust == nullptr) return kErrNotReady;
    answer = adjust->GetPropertyData(call.prop, index, size, out);
    written = index >= 0 && static_cast<std::size_t>(index) < adjust->GetLenses().size();
  }
  if (answer == kDaxOk && written && IsLensInfoId(call.prop) && size >= sizeof(LensInfoRecord)) {
    LensInfoRecord block;
    std::memcpy(&block, out, sizeof block);
    parser.CompleteLensStatus(&block);
    std::memcpy(out, &block, sizeof block);
  }
  return answer;
}

DaxResult RoutedSet(Parser& parser, Selector call, std::uint32_t size, const void* data) {
  const auto index = static_cast<std::int32_t>(call.param);
  if (IsMasterId(call.prop)) {
    if (parser.MasterList() == nullptr) return kErrNotReady;
    return parser.MasterList()->SetPropertyData(call.prop & ~kMasterBit, index, size, data);
  }
  // Without a camera a set changes nothing, and says so with 0.
  if (parser.AdjustData() == nullptr) return kDaxOk;
  return parser.AdjustData()->SetPropertyData(call.prop, index, size, data);
}

// A size query's pointers before the id, both cleared before anything is
// asked; a data call's buffer before the id; the rest routed.
constexpr PropertyOrder<Parser, Selector> kOrder{OutPointersChecked::kBeforeTheId,
                                                 SizeOutputs::kClearedFirst,
                                                 NullBuffer::kRefusedFirst,
                                                 RoutedSize,
                                                 RoutedData,
                                                 RoutedSet};

}  // namespace

const PropertyRow* FindProperty(std::uint32_t id) {
  for (const PropertyRow& row : kRows) {
    if (row.id == id) return &row;
  }
  return nullptr;
}

}  // namespace ldt

DaxResult CDaxFileParserLENS::GetPropertySize(std::uint32_t prop, std::uint32_t param, std::uint32_t, std::uint32_t,
                                              std::uint32_t* type, std::uint32_t* size) {
  return AnswerPropertySize(ldt::FindProperty(prop), ldt::kOrder, *this, ldt::Selector{prop, param}, type, size);
}

DaxResult CDaxFileParserLENS::GetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t, std::uint32_t,
                                              std::uint32_t size, void* out) {
  return AnswerPropertyData(ldt::FindProperty(prop), ldt::kOrder, *this, ldt::Selector{prop, param}, size, out);
}

DaxResult CDaxFileParserLENS::SetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t, std::uint32_t,
                                              std::uint32_t size, const void* data) {
  return AnswerPropertySet(ldt::FindProperty(prop), ldt::kOrder, *this, ldt::Selector{prop, param}, size, data);
}
