// One pointer-sized value per thread under a key, with the platform's
// thread-local storage.
#pragma once

#include <cstdint>

namespace quvax::platform {

using ThreadDataKey = std::uint32_t;
inline constexpr ThreadDataKey kInvalidThreadDataKey = 0xFFFFFFFFu;

// kInvalidThreadDataKey when the platform has no key left.
ThreadDataKey AllocateThreadData();
// The calls below refuse the invalid key without asking the platform.
bool SetThreadData(ThreadDataKey key, void* value);
// Null for a thread that stored nothing.
void* GetThreadData(ThreadDataKey key);
void FreeThreadData(ThreadDataKey key);

}  // namespace quvax::platform
