/*
 * Serves the '.AUM' kind as a parser that can be created empty but refuses streams, reflection and
 * property calls.
 */
#include "interface/aum_parser.h"

// The kind's properties are not served yet: every property answers "not supported".
DaxAsymmetryUMParser::~DaxAsymmetryUMParser() = default;
// Succeeds whatever the param, so CDaxParse::CreateEmpty yields a live reference; an error here
// would make the create fail.
DaxResult DaxAsymmetryUMParser::Initialize(std::uint32_t) { return kDaxOk; }
DaxResult DaxAsymmetryUMParser::InitializeEx(CDaxStream*) { return kErrNotSupported; }
DaxResult DaxAsymmetryUMParser::Reflect() { return kErrNotSupported; }

// Type and size are left unwritten, so a caller must check the result before reading them.
DaxResult DaxAsymmetryUMParser::GetPropertySize(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t*,
                                std::uint32_t*) {
  return kErrNotSupported;
}

DaxResult DaxAsymmetryUMParser::GetPropertyData(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, void*) {
  return kErrNotSupported;
}

DaxResult DaxAsymmetryUMParser::SetPropertyData(std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                                const void*) {
  return kErrNotSupported;
}
