// The library's process-wide state: initialised exactly while the registry
// exists. Used by the exports only.
#pragma once

#include "interface/ref_registry.h"

CRefRegistry* GetRegistry();
void SetRegistry(CRefRegistry* registry);
