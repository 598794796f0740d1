#include "interface/aum/aum_parser.h"

#include "interface/maintenance/update_logs.h"
#include "framework/property_entry.h"

// Beyond the update logs the kind's properties are not served yet: they answer "not supported".
DaxAsymmetryUMParser::~DaxAsymmetryUMParser() = default;
DaxResult DaxAsymmetryUMParser::Initialize(std::uint32_t) { return kDaxOk; }
DaxResult DaxAsymmetryUMParser::InitializeEx(CDaxStream*) { return kErrNotSupported; }
DaxResult DaxAsymmetryUMParser::Reflect() { return kErrNotSupported; }

DaxResult DaxAsymmetryUMParser::GetPropertySize(std::uint32_t prop, std::uint32_t, std::uint32_t, std::uint32_t,
                                                std::uint32_t* type, std::uint32_t* size) {
  if (prop != kPropAddedLensLog) return kErrNotSupported;
  if (type == nullptr || size == nullptr) return kErrInvalidParameter;
  *type = kPropertyTypeText;
  *size = GetLogSize(UpdateLogPath(kAddJolLog).c_str());
  return kDaxOk;
}

DaxResult DaxAsymmetryUMParser::GetPropertyData(std::uint32_t prop, std::uint32_t, std::uint32_t, std::uint32_t,
                                                std::uint32_t size, void* out) {
  if (prop != kPropAddedLensLog) return kErrNotSupported;
  return ReadAndDeleteLog(UpdateLogPath(kAddJolLog).c_str(), size, out);
}

DaxResult DaxAsymmetryUMParser::SetPropertyData(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                const void*) {
  return kErrNotSupported;
}
