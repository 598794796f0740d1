// DaxAsymmetryUMParser: the parser of references of kind ".AUM" (a camera's master correction
// records, lens status, camera slots and possessed lenses).
#pragma once

#include "interface/file_parser.h"

class DaxAsymmetryUMParser : public CDaxFileParser {
 public:
  ~DaxAsymmetryUMParser() override;
  DaxResult Initialize(std::uint32_t param) override;
  DaxResult InitializeEx(CDaxStream* stream) override;
  DaxResult Reflect() override;
  DaxResult GetPropertySize(std::uint32_t prop, std::uint32_t param, std::uint32_t param2, std::uint32_t param3,
                            std::uint32_t* type, std::uint32_t* size) override;
  DaxResult GetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t param2, std::uint32_t param3,
                            std::uint32_t size, void* out) override;
  DaxResult SetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t param2, std::uint32_t param3,
                            std::uint32_t size, const void* data) override;
};
