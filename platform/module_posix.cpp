// POSIX backend of the module: the handle is whatever the loader glue
// records (the image's load address), resources come from the tables
// compiled into the library, and other libraries load with dlopen.
#include "platform/module.h"

#include <dlfcn.h>
#include <link.h>
#include <unistd.h>

#include <cstring>
#include <vector>

#include "platform/file.h"
#include "platform/resource_table.h"

namespace quvax::platform {
namespace {
ModuleHandle g_module = nullptr;
}

void SetModuleHandle(ModuleHandle module) { g_module = module; }
ModuleHandle GetModuleHandle() { return g_module; }

namespace {

// The first object the loader lists is the program; an address inside its
// first loaded segment stands for it, as the entry glue's address does for
// the library.
int FirstImage(struct dl_phdr_info* info, std::size_t, void* data) {
  for (int i = 0; i < info->dlpi_phnum; ++i) {
    if (info->dlpi_phdr[i].p_type == PT_LOAD) {
      *static_cast<ModuleHandle*>(data) = reinterpret_cast<void*>(info->dlpi_addr + info->dlpi_phdr[i].p_vaddr);
      break;
    }
  }
  return 1;
}

}  // namespace

ModuleHandle ProgramModule() {
  ModuleHandle program = nullptr;
  dl_iterate_phdr(FirstImage, &program);
  return program;
}

bool FindModuleResource(ModuleHandle, const char* type, std::uint32_t id, ResourceBytes* out) {
  if (type == nullptr || out == nullptr) return false;
  for (const EmbeddedResource* r = EmbeddedResources(); r->type != nullptr; ++r) {
    if (r->id == id && std::strcmp(r->type, type) == 0) {
      out->data = r->data;
      out->size = r->size;
      return true;
    }
  }
  return false;
}

namespace {

bool ReadLink(const char* link, std::string* path) {
  std::vector<char> buffer(256);
  for (;;) {
    const ssize_t n = ::readlink(link, buffer.data(), buffer.size());
    if (n < 0) return false;
    if (static_cast<std::size_t>(n) < buffer.size()) {
      path->assign(buffer.data(), static_cast<std::size_t>(n));
      return true;
    }
    if (buffer.size() >= 65536) return false;
    buffer.resize(buffer.size() * 2);
  }
}

struct ImageSearch {
  std::uintptr_t address;
  bool found;
  bool main_program;
  std::string name;
};

int FindImage(struct dl_phdr_info* info, std::size_t, void* data) {
  auto* search = static_cast<ImageSearch*>(data);
  const std::uintptr_t page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
  for (ElfW(Half) i = 0; i < info->dlpi_phnum; ++i) {
    const ElfW(Phdr)& segment = info->dlpi_phdr[i];
    if (segment.p_type != PT_LOAD) continue;
    // The recorded address is the image's first page, below its first segment.
    const std::uintptr_t start = (info->dlpi_addr + segment.p_vaddr) & ~(page - 1);
    const std::uintptr_t end = info->dlpi_addr + segment.p_vaddr + segment.p_memsz;
    if (search->address < start || search->address >= end) continue;
    search->found = true;
    search->main_program = info->dlpi_name == nullptr || info->dlpi_name[0] == '\0';
    if (!search->main_program) search->name = info->dlpi_name;
    return 1;
  }
  return 0;
}

}  // namespace

ModuleHandle LoadModule(const char* file_name) {
  if (file_name == nullptr || *file_name == '\0') return nullptr;
  return ::dlopen(NativePath(file_name).c_str(), RTLD_NOW | RTLD_LOCAL);
}

void UnloadModule(ModuleHandle loaded) {
  if (loaded != nullptr) ::dlclose(loaded);
}

ModuleProcedure FindModuleProcedure(ModuleHandle loaded, const char* name) {
  if (loaded == nullptr || name == nullptr) return nullptr;
  return reinterpret_cast<ModuleProcedure>(::dlsym(loaded, name));
}

bool GetModuleFilePath(ModuleHandle module, std::string* path) {
  if (path == nullptr) return false;
  if (module == nullptr) return ReadLink("/proc/self/exe", path);
  ImageSearch search{reinterpret_cast<std::uintptr_t>(module), false, false, {}};
  ::dl_iterate_phdr(FindImage, &search);
  if (!search.found) return false;
  if (search.main_program) return ReadLink("/proc/self/exe", path);
  *path = search.name;
  return true;
}

}  // namespace quvax::platform
