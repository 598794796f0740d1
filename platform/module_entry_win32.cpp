// The DLL entry point: it records the module handle on every call, whatever
// the reason, and does nothing else.
#include <windows.h>
#undef GetModuleHandle

#include "platform/module.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD, LPVOID) {
  quvax::platform::SetModuleHandle(instance);
  return TRUE;
}
