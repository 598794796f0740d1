// The resources compiled into a POSIX build (the Windows build carries the
// same bytes in its resource section). The table ends with a null type.
#pragma once

#include <cstdint>

namespace quvax::platform {

struct EmbeddedResource {
  const char* type;
  std::uint32_t id;
  const std::uint8_t* data;
  std::uint32_t size;
};

const EmbeddedResource* EmbeddedResources();

}  // namespace quvax::platform
