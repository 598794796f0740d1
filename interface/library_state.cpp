#include "interface/library_state.h"

namespace {
CRefRegistry* g_registry = nullptr;
}

CRefRegistry* GetRegistry() { return g_registry; }
void SetRegistry(CRefRegistry* registry) { g_registry = registry; }

// Defined beside the registry, which every export reaches: wherever the
// exports are linked, from the shared library or from a static archive,
// this file and so the log manager come with them.
CWinLogManager g_LogManager;
