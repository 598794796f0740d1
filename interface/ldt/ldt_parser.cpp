#include "interface/ldt/ldt_parser.h"

#include "interface/maintenance/update_logs.h"
#include "framework/property_entry.h"

// Beyond the update logs the kind's properties are not served yet: they answer "not supported".
CDaxFileParserLENS::~CDaxFileParserLENS() = default;
DaxResult CDaxFileParserLENS::Initialize(std::uint32_t) { return kDaxOk; }
DaxResult CDaxFileParserLENS::InitializeEx(CDaxStream*) { return kDaxOk; }
DaxResult CDaxFileParserLENS::Reflect() { return kErrNotSupported; }

DaxResult CDaxFileParserLENS::GetPropertySize(std::uint32_t prop, std::uint32_t, std::uint32_t, std::uint32_t,
                                              std::uint32_t* type, std::uint32_t* size) {
  if (type == nullptr || size == nullptr) return kErrInvalidParameter;
  *type = 0;
  *size = 0;
  if (prop == kPropAddedLensLog) {
    *type = kPropertyTypeText;
    *size = GetLogSize(UpdateLogPath(kAddJolLog).c_str());
    return kDaxOk;
  }
  if (prop == kPropUpdatedLensLog) *type = kPropertyTypeText;
  return kErrNotSupported;
}

DaxResult CDaxFileParserLENS::GetPropertyData(std::uint32_t prop, std::uint32_t, std::uint32_t, std::uint32_t,
                                              std::uint32_t size, void* out) {
  if (out == nullptr) return kErrInvalidParameter;
  if (prop == kPropAddedLensLog) return ReadAndDeleteLog(UpdateLogPath(kAddJolLog).c_str(), size, out);
  return kErrNotSupported;
}

DaxResult CDaxFileParserLENS::SetPropertyData(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                const void*) {
  return kErrNotSupported;
}
