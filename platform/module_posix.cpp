// POSIX backend of the module: the handle is whatever the loader glue
// records, and resources come from the tables compiled into the library.
#include "platform/module.h"

#include <cstring>

#include "platform/resource_table.h"

namespace quvax::platform {
namespace {
ModuleHandle g_module = nullptr;
}

void SetModuleHandle(ModuleHandle module) { g_module = module; }
ModuleHandle GetModuleHandle() { return g_module; }

bool FindModuleResource(ModuleHandle, const char* type, std::uint32_t id, ResourceBytes* out) {
  if (type == nullptr || out == nullptr) return false;
  for (const EmbeddedResource* r = EmbeddedResources(); r->type != nullptr; ++r) {
    if (r->id == id && std::strcmp(r->type, type) == 0) {
      out->data = r->data;
      out->size = r->size;
      return true;
    }
  }
  return false;
}

}  // namespace quvax::platform
