// Values the parsers hand to a host as property data, in the host's
// (little-endian) order.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/byte_order.h"
#include "framework/result_codes.h"

// Writes the four bytes of a u32 answer; out holds at least four.
inline DaxResult WriteU32Property(std::uint32_t value, void* out) {
  SpanWriter(out, 4).U32(value);
  return kDaxOk;
}
