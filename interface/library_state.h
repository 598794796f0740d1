// The library's process-wide state: initialised exactly while the registry
// exists, and the one log manager of the loaded module. Used by the exports only.
#pragma once

#include "framework/win_log_manager.h"
#include "interface/ref_registry.h"

CRefRegistry* GetRegistry();
void SetRegistry(CRefRegistry* registry);

// Constructed when the module loads, so the log settings are read then and
// the log file made; destroyed when it unloads, after which the writers
// write nothing.
extern CWinLogManager g_LogManager;
