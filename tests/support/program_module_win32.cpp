// Windows-only: the program's own module handle, from the system.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
#undef GetModuleHandle

#include "tests/support/program_module.h"

#include "platform/module.h"

void quvax::testing::UseProgramAsLibraryModule() { quvax::platform::SetModuleHandle(::GetModuleHandleA(nullptr)); }
