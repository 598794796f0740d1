// Windows backend of the thread-local values: TLS indexes, whose failure
// answer is the same all-ones index the framework treats as invalid.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/thread_data.h"

namespace quvax::platform {

static_assert(TLS_OUT_OF_INDEXES == kInvalidThreadDataKey, "one invalid index on both sides");

ThreadDataKey AllocateThreadData() { return ::TlsAlloc(); }

bool SetThreadData(ThreadDataKey key, void* value) {
  if (key == kInvalidThreadDataKey) return false;
  return ::TlsSetValue(key, value) != FALSE;
}

void* GetThreadData(ThreadDataKey key) {
  if (key == kInvalidThreadDataKey) return nullptr;
  return ::TlsGetValue(key);
}

void FreeThreadData(ThreadDataKey key) {
  if (key != kInvalidThreadDataKey) ::TlsFree(key);
}

}  // namespace quvax::platform
