// CDaxFileParserLENS: the parser of references of kind ".LDT" (the lens master data and the
// lenses registered in a camera's correction-data block).
#pragma once

#include "interface/file_parser.h"

class CDaxFileParserLENS : public CDaxFileParser {
 public:
  ~CDaxFileParserLENS() override;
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
