/*
 * Serves two text properties, the added-lens and updated-lens logs, by a size query and a data
 * query; sets and other ids are refused. Both queries map the id through LogOf, and the data query
 * starts with the size query, so the two accept the same ids.
 */
#include "interface/tov_parser.h"

#include "interface/update_logs.h"
#include "framework/property_entry.h"

// Beyond the update logs the kind's properties are not served yet: they answer "not supported".
DaxTOVLensParser::~DaxTOVLensParser() = default;
DaxResult DaxTOVLensParser::Initialize(std::uint32_t) { return kDaxOk; }
DaxResult DaxTOVLensParser::InitializeEx(CDaxStream*) { return kErrNotSupported; }
DaxResult DaxTOVLensParser::Reflect() { return kErrNotSupported; }

namespace {

// The log a property of this kind hands out, or null.
const char* LogOf(std::uint32_t prop) {
  if (prop == kPropAddedLensLog) return kAddTovLog;
  if (prop == kPropUpdatedLensLog) return kUpdateTovLog;
  return nullptr;
}

}  // namespace

DaxResult DaxTOVLensParser::GetPropertySize(std::uint32_t prop, std::uint32_t, std::uint32_t, std::uint32_t,
                                            std::uint32_t* type, std::uint32_t* size) {
  const char* log = LogOf(prop);
  if (log == nullptr) return kErrNotSupported;
  if (type == nullptr || size == nullptr) return kErrInvalidParameter;
  *type = kPropertyTypeText;
  *size = GetLogSize(UpdateLogPath(log).c_str());
  return kDaxOk;
}

DaxResult DaxTOVLensParser::GetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
                                            std::uint32_t param3, std::uint32_t size, void* out) {
  std::uint32_t type = 0;
  std::uint32_t needed = 0;
  // Both out-pointers are locals, so an id without a log is the only refusal possible here.
  const DaxResult sized = GetPropertySize(prop, param, param2, param3, &type, &needed);
  if (sized != kDaxOk) return sized;
  // Measured anew on this call: a log grown from 100 to 120 bytes since the host sized its buffer
  // is refused before ReadAndDeleteLog runs.
  if (needed > size) return kErrBufferTooSmall;
  // LogOf cannot return null here, since the size query has already refused such ids.
  return ReadAndDeleteLog(UpdateLogPath(LogOf(prop)).c_str(), size, out);
}

DaxResult DaxTOVLensParser::SetPropertyData(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                const void*) {
  return kErrNotSupported;
}
