// The library's own module: its handle (recorded at load) and the resources
// it carries. On POSIX the resources are compiled-in byte arrays.
#pragma once

#include <cstdint>

namespace quvax::platform {

using ModuleHandle = void*;

void SetModuleHandle(ModuleHandle module);
ModuleHandle GetModuleHandle();

struct ResourceBytes {
  const std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
};

// A resource of the given type name and numeric id in the module; false when
// it is missing. The bytes stay valid while the module is loaded.
bool FindModuleResource(ModuleHandle module, const char* type, std::uint32_t id, ResourceBytes* out);

}  // namespace quvax::platform
