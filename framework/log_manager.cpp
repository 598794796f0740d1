#include "framework/log_manager.h"

// Constant-initialised, so a manager built during static initialisation of
// another file finds it already null.
CLogManager* g_pLogManagerInstance = nullptr;

CLogManager::CLogManager() { g_pLogManagerInstance = this; }

CLogManager::~CLogManager() { g_pLogManagerInstance = nullptr; }
