// Counting semaphores and manual-reset events for the framework's lock.
// A semaphore has no owner thread: any thread may release what another took.
#pragma once

#include <cstdint>

namespace quvax::platform {

using SyncHandle = void*;

enum class WaitResult : std::uint32_t {
  Signaled = 0,
  Abandoned = 0x80,
  Timeout = 0x102,
  Failed = 0xFFFFFFFF,
};

inline constexpr std::uint32_t kWaitForever = 0xFFFFFFFF;

SyncHandle CreateSemaphore(std::uint32_t initial, std::uint32_t maximum);  // null on failure
WaitResult WaitSemaphore(SyncHandle semaphore, std::uint32_t timeout_ms);
bool ReleaseSemaphore(SyncHandle semaphore);  // false when already at its maximum

SyncHandle CreateEvent(bool manual_reset, bool initially_set);  // null on failure
bool SetEvent(SyncHandle event);
bool ResetEvent(SyncHandle event);

void CloseSemaphore(SyncHandle semaphore);
void CloseEvent(SyncHandle event);

}  // namespace quvax::platform
