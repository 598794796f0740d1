/*
 * Loads the library with LoadLibraryA and finds its functions by name or ordinal through
 * GetProcAddress. The destructor frees the module, so the pointers are usable only as long as the
 * loader lives.
 */
#include <windows.h>

#include "tools/host/library_loader.h"

namespace quvax::host {

const char* LibraryLoader::DefaultName() { return "Quvax.dll"; }

LibraryLoader::~LibraryLoader() {
  if (handle_ != nullptr) FreeLibrary(static_cast<HMODULE>(handle_));
}

bool LibraryLoader::Open(const std::string& path) {
  // The loader searches the host's own folder first.
  const std::string file = path.empty() ? DefaultName() : path;
  handle_ = LoadLibraryA(file.c_str());
  if (handle_ == nullptr) error_ = "cannot load " + file + " (error " + std::to_string(GetLastError()) + ")";
  return handle_ != nullptr;
}

void* LibraryLoader::Symbol(const char* name) const {
  return handle_ != nullptr ? reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), name)) : nullptr;
}

void* LibraryLoader::Ordinal(unsigned ordinal) const {
  if (handle_ == nullptr) return nullptr;
  // GetProcAddress accepts an ordinal in place of the name pointer, in the low word with the rest
  // zero; MAKEINTRESOURCEA builds that value.
  return reinterpret_cast<void*>(GetProcAddress(static_cast<HMODULE>(handle_), MAKEINTRESOURCEA(ordinal)));
}

}  // namespace quvax::host
