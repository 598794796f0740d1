// POSIX backend of the thread-local values: pthread keys.
#include <pthread.h>

#include "platform/thread_data.h"

namespace quvax::platform {

static_assert(sizeof(pthread_key_t) <= sizeof(ThreadDataKey), "a key must fit the framework's 32-bit index");

ThreadDataKey AllocateThreadData() {
  pthread_key_t key;
  if (::pthread_key_create(&key, nullptr) != 0) return kInvalidThreadDataKey;
  const auto index = static_cast<ThreadDataKey>(key);
  if (index == kInvalidThreadDataKey) {
    ::pthread_key_delete(key);
    return kInvalidThreadDataKey;
  }
  return index;
}

bool SetThreadData(ThreadDataKey key, void* value) {
  if (key == kInvalidThreadDataKey) return false;
  return ::pthread_setspecific(static_cast<pthread_key_t>(key), value) == 0;
}

void* GetThreadData(ThreadDataKey key) {
  if (key == kInvalidThreadDataKey) return nullptr;
  return ::pthread_getspecific(static_cast<pthread_key_t>(key));
}

void FreeThreadData(ThreadDataKey key) {
  if (key != kInvalidThreadDataKey) ::pthread_key_delete(static_cast<pthread_key_t>(key));
}

}  // namespace quvax::platform
