// Windows backend of the semaphore and event: the system's own objects,
// which already have no owner thread and count the way the lock expects.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// The system's A/W name macros would rename our own calls below.
#undef CreateSemaphore
#undef CreateEvent

#include "platform/sync.h"

namespace quvax::platform {

SyncHandle CreateSemaphore(std::uint32_t initial, std::uint32_t maximum) {
  // The system counts in a signed LONG: refuse what would wrap instead of
  // handing it a negative limit.
  if (maximum == 0 || initial > maximum || maximum > 0x7FFFFFFFu) return nullptr;
  return ::CreateSemaphoreA(nullptr, static_cast<LONG>(initial), static_cast<LONG>(maximum), nullptr);
}

WaitResult WaitSemaphore(SyncHandle semaphore, std::uint32_t timeout_ms) {
  if (semaphore == nullptr) return WaitResult::Failed;
  // kWaitForever is the system's INFINITE, so the timeout passes unchanged.
  switch (::WaitForSingleObject(semaphore, timeout_ms)) {
    case WAIT_OBJECT_0: return WaitResult::Signaled;
    case WAIT_ABANDONED: return WaitResult::Abandoned;
    case WAIT_TIMEOUT: return WaitResult::Timeout;
    default: return WaitResult::Failed;
  }
}

bool ReleaseSemaphore(SyncHandle semaphore) {
  // At its maximum the system refuses the release and leaves the count alone.
  return semaphore != nullptr && ::ReleaseSemaphore(semaphore, 1, nullptr) != FALSE;
}

SyncHandle CreateEvent(bool manual_reset, bool initially_set) {
  return ::CreateEventA(nullptr, manual_reset ? TRUE : FALSE, initially_set ? TRUE : FALSE, nullptr);
}

bool SetEvent(SyncHandle event) { return event != nullptr && ::SetEvent(event) != FALSE; }

bool ResetEvent(SyncHandle event) { return event != nullptr && ::ResetEvent(event) != FALSE; }

void CloseSemaphore(SyncHandle semaphore) {
  if (semaphore != nullptr) ::CloseHandle(semaphore);
}

void CloseEvent(SyncHandle event) {
  if (event != nullptr) ::CloseHandle(event);
}

}  // namespace quvax::platform
