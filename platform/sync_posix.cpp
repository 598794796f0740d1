// POSIX backend of the semaphore and event: a count or flag under a mutex.
// Unlike a std::mutex, a semaphore may be released by any thread.
#include "platform/sync.h"

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>

namespace quvax::platform {
namespace {

struct Semaphore {
  std::mutex mutex;
  std::condition_variable changed;
  std::uint32_t count;
  std::uint32_t maximum;
};

struct Event {
  std::mutex mutex;
  bool manual_reset;
  bool set;
};

}  // namespace

SyncHandle CreateSemaphore(std::uint32_t initial, std::uint32_t maximum) {
  if (maximum == 0 || initial > maximum) return nullptr;
  auto* semaphore = new (std::nothrow) Semaphore;
  if (semaphore == nullptr) return nullptr;
  semaphore->count = initial;
  semaphore->maximum = maximum;
  return semaphore;
}

WaitResult WaitSemaphore(SyncHandle handle, std::uint32_t timeout_ms) {
  auto* semaphore = static_cast<Semaphore*>(handle);
  if (semaphore == nullptr) return WaitResult::Failed;
  std::unique_lock<std::mutex> lock(semaphore->mutex);
  auto available = [semaphore] { return semaphore->count > 0; };
  if (timeout_ms == kWaitForever) {
    semaphore->changed.wait(lock, available);
  } else if (!semaphore->changed.wait_for(lock, std::chrono::milliseconds(timeout_ms), available)) {
    return WaitResult::Timeout;
  }
  --semaphore->count;
  return WaitResult::Signaled;
}

bool ReleaseSemaphore(SyncHandle handle) {
  auto* semaphore = static_cast<Semaphore*>(handle);
  if (semaphore == nullptr) return false;
  {
    std::lock_guard<std::mutex> lock(semaphore->mutex);
    if (semaphore->count >= semaphore->maximum) return false;
    ++semaphore->count;
  }
  semaphore->changed.notify_one();
  return true;
}

SyncHandle CreateEvent(bool manual_reset, bool initially_set) {
  auto* event = new (std::nothrow) Event;
  if (event == nullptr) return nullptr;
  event->manual_reset = manual_reset;
  event->set = initially_set;
  return event;
}

bool SetEvent(SyncHandle handle) {
  auto* event = static_cast<Event*>(handle);
  if (event == nullptr) return false;
  std::lock_guard<std::mutex> lock(event->mutex);
  event->set = true;
  return true;
}

bool ResetEvent(SyncHandle handle) {
  auto* event = static_cast<Event*>(handle);
  if (event == nullptr) return false;
  std::lock_guard<std::mutex> lock(event->mutex);
  event->set = false;
  return true;
}

void CloseSemaphore(SyncHandle handle) { delete static_cast<Semaphore*>(handle); }
void CloseEvent(SyncHandle handle) { delete static_cast<Event*>(handle); }

}  // namespace quvax::platform
