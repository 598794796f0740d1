#include "interface/library_state.h"

namespace {
CRefRegistry* g_registry = nullptr;
}

CRefRegistry* GetRegistry() { return g_registry; }
void SetRegistry(CRefRegistry* registry) { g_registry = registry; }
