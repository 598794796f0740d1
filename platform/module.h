// Modules: the library's own (its handle, recorded at load, and the
// resources it carries; on POSIX compiled-in byte arrays), other libraries
// loaded by name, and the files modules were loaded from.
#pragma once

#include <cstdint>
#include <string>

namespace quvax::platform {

using ModuleHandle = void*;

void SetModuleHandle(ModuleHandle module);
ModuleHandle GetModuleHandle();

struct ResourceBytes {
  const std::uint8_t* data = nullptr;
  std::uint32_t size = 0;
};

// The running program's own image: the module of a program that links the
// library statically and so carries its resources itself (a tool, a test).
ModuleHandle ProgramModule();

// A resource of the given type name and numeric id in the module; false when
// it is missing. The bytes stay valid while the module is loaded.
bool FindModuleResource(ModuleHandle module, const char* type, std::uint32_t id, ResourceBytes* out);

// Another library, by file name or path, with the platform's loader; null
// when it cannot be loaded. A bare name is looked up the platform's way
// (on Windows the current folder is among the places searched).
ModuleHandle LoadModule(const char* file_name);
void UnloadModule(ModuleHandle loaded);
using ModuleProcedure = void (*)();
// Null when the module or the procedure is missing.
ModuleProcedure FindModuleProcedure(ModuleHandle loaded, const char* name);

// The file a module was loaded from: null names the host's executable, any
// other handle the module as the entry glue records it (an address inside
// its image). False when it cannot be told.
bool GetModuleFilePath(ModuleHandle module, std::string* path);

}  // namespace quvax::platform
