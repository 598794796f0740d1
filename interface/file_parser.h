// CDaxFileParser: the common base of the three reference parsers. A
// reference (CDaxParse) owns one and forwards every property call to it.
#pragma once

#include <cstdint>

#include "framework/object.h"
#include "framework/stream.h"

class CDaxFileParser {
 public:
  // The ids every kind answers from its own update logs ('.TOV' from
  // "addTOV.log" and "updateTOV.log", the others from "addJol.log").
  static constexpr std::uint32_t kPropAddedLensLog = 0x2006;
  static constexpr std::uint32_t kPropUpdatedLensLog = 0x2007;

  CDaxFileParser() = default;
  CDaxFileParser(const CDaxFileParser&) = delete;
  CDaxFileParser& operator=(const CDaxFileParser&) = delete;

  virtual ~CDaxFileParser();
  virtual DaxResult Initialize(std::uint32_t param);
  virtual DaxResult InitializeEx(CDaxStream* stream) = 0;
  virtual DaxResult Reflect() = 0;
  virtual DaxResult GetPropertySize(std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
                                    std::uint32_t param3, std::uint32_t* type, std::uint32_t* size) = 0;
  virtual DaxResult GetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
                                    std::uint32_t param3, std::uint32_t size, void* out) = 0;
  virtual DaxResult GetPropertyDesc(std::uint32_t prop, void* description);
  virtual DaxResult SetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
                                    std::uint32_t param3, std::uint32_t size, const void* data) = 0;

 protected:
  // Released by the base destructor when set.
  CDaxObject* held_object_ = nullptr;
};
