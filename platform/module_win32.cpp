// Windows backend of the module: the handle is the instance the DLL entry
// point records, and resources come from the module's resource section.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// The system's A/W name macro would rename our own accessor below.
#undef GetModuleHandle

#include "platform/module.h"

#include <vector>

namespace quvax::platform {
namespace {
ModuleHandle g_module = nullptr;
}

void SetModuleHandle(ModuleHandle module) { g_module = module; }
ModuleHandle GetModuleHandle() { return g_module; }
ModuleHandle ProgramModule() { return ::GetModuleHandleA(nullptr); }

bool FindModuleResource(ModuleHandle module, const char* type, std::uint32_t id, ResourceBytes* out) {
  // A null module would make the system search the host's executable
  // instead of this library. Numeric ids are 16-bit in a resource section.
  if (module == nullptr || type == nullptr || out == nullptr || id > 0xFFFFu) return false;
  const HMODULE instance = static_cast<HMODULE>(module);
  HRSRC info = ::FindResourceA(instance, MAKEINTRESOURCEA(id), type);
  if (info == nullptr) return false;
  // A size of 0 is also the failure answer: only the error code tells an
  // empty resource from a broken one.
  ::SetLastError(ERROR_SUCCESS);
  const DWORD size = ::SizeofResource(instance, info);
  if (size == 0 && ::GetLastError() != ERROR_SUCCESS) return false;
  HGLOBAL loaded = ::LoadResource(instance, info);
  if (loaded == nullptr) return false;
  const void* data = ::LockResource(loaded);
  if (data == nullptr) return false;
  // Resource memory is part of the mapped image: nothing to unlock or free.
  out->data = static_cast<const std::uint8_t*>(data);
  out->size = size;
  return true;
}

ModuleHandle LoadModule(const char* file_name) {
  if (file_name == nullptr || *file_name == '\0') return nullptr;
  return ::LoadLibraryA(file_name);
}

void UnloadModule(ModuleHandle loaded) {
  if (loaded != nullptr) ::FreeLibrary(static_cast<HMODULE>(loaded));
}

ModuleProcedure FindModuleProcedure(ModuleHandle loaded, const char* name) {
  if (loaded == nullptr || name == nullptr) return nullptr;
  return reinterpret_cast<ModuleProcedure>(::GetProcAddress(static_cast<HMODULE>(loaded), name));
}

bool GetModuleFilePath(ModuleHandle module, std::string* path) {
  if (path == nullptr) return false;
  // The system cuts a path that does not fit and answers the full buffer
  // size: grow until it fits, so a caller sees the whole path or nothing.
  std::vector<char> buffer(MAX_PATH);
  for (;;) {
    const DWORD size = static_cast<DWORD>(buffer.size());
    const DWORD n = ::GetModuleFileNameA(static_cast<HMODULE>(module), buffer.data(), size);
    if (n == 0) return false;
    if (n < size) {
      path->assign(buffer.data(), n);
      return true;
    }
    if (buffer.size() >= 32768) return false;
    buffer.resize(buffer.size() * 2);
  }
}

}  // namespace quvax::platform
