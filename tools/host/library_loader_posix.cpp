/*
 * Loads the library with dlopen and looks its functions up with dlsym. The destructor closes the
 * handle, so the symbols are usable only as long as the loader lives.
 */
#include <dlfcn.h>
#include <unistd.h>

#include <climits>

#include "tools/host/library_loader.h"

namespace quvax::host {

const char* LibraryLoader::DefaultName() { return "libquvax.so"; }

LibraryLoader::~LibraryLoader() {
  if (handle_ != nullptr) dlclose(handle_);
}

bool LibraryLoader::Open(const std::string& path) {
  std::string file = path;
  if (file.empty()) {
    char self[PATH_MAX];
    // readlink adds no terminator, so the length n is used: "/opt/app/quvax-host" gives the folder
    // "/opt/app".
    const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    std::string folder = ".";
    if (n > 0) {
      folder.assign(self, static_cast<std::size_t>(n));
      folder = folder.substr(0, folder.find_last_of('/'));
    }
    file = folder + "/" + DefaultName();
  }
  // RTLD_NOW makes an unresolved function fail here and not at a later call.
  handle_ = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (handle_ == nullptr) {
    const char* message = dlerror();
    error_ = message != nullptr ? message : "cannot load " + file;
  }
  return handle_ != nullptr;
}

void* LibraryLoader::Symbol(const char* name) const { return handle_ != nullptr ? dlsym(handle_, name) : nullptr; }

void* LibraryLoader::Ordinal(unsigned) const { return nullptr; }

}  // namespace quvax::host
