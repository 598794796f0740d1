#include "interface/tov_parser.h"

// The kind's properties are not served yet: every property answers "not supported".
DaxTOVLensParser::~DaxTOVLensParser() = default;
DaxResult DaxTOVLensParser::Initialize(std::uint32_t) { return kDaxOk; }
DaxResult DaxTOVLensParser::InitializeEx(CDaxStream*) { return kErrNotSupported; }
DaxResult DaxTOVLensParser::Reflect() { return kErrNotSupported; }

DaxResult DaxTOVLensParser::GetPropertySize(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t*,
                                std::uint32_t*) {
  return kErrNotSupported;
}

DaxResult DaxTOVLensParser::GetPropertyData(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, void*) {
  return kErrNotSupported;
}

DaxResult DaxTOVLensParser::SetPropertyData(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                const void*) {
  return kErrNotSupported;
}
