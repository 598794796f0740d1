// Records the module's load address when the shared library is loaded, as
// the Windows entry point records its instance handle.
#include <dlfcn.h>

#include "platform/module.h"

namespace {

__attribute__((constructor)) void RecordModuleHandle() {
  Dl_info info;
  if (dladdr(reinterpret_cast<void*>(&RecordModuleHandle), &info) != 0) {
    quvax::platform::SetModuleHandle(info.dli_fbase);
  }
}

}  // namespace
