#include "interface/ldt_parser.h"

// The kind's properties are not served yet: every property answers "not supported".
CDaxFileParserLENS::~CDaxFileParserLENS() = default;
DaxResult CDaxFileParserLENS::Initialize(std::uint32_t) { return kDaxOk; }
DaxResult CDaxFileParserLENS::InitializeEx(CDaxStream*) { return kDaxOk; }
DaxResult CDaxFileParserLENS::Reflect() { return kErrNotSupported; }

DaxResult CDaxFileParserLENS::GetPropertySize(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t*,
                                std::uint32_t*) {
  return kErrNotSupported;
}

DaxResult CDaxFileParserLENS::GetPropertyData(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, void*) {
  return kErrNotSupported;
}

DaxResult CDaxFileParserLENS::SetPropertyData(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                const void*) {
  return kErrNotSupported;
}
