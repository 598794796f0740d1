#include "framework/mutex.h"

#include <chrono>
#include <thread>

namespace platform = quvax::platform;

CMutexObject::~CMutexObject() = default;
std::uint32_t CMutexObject::Lock() { return 0; }
std::uint32_t CMutexObject::Unlock() { return 0; }
std::uint32_t CMutexObject::TryLock() { return 0; }
void CMutexObject::ResetSignal() {}
void CMutexObject::SetSignal() {}

CWinMutex::CWinMutex() {
  lock_handle_ = platform::CreateSemaphore(1, 1);
  signal_handle_ = platform::CreateEvent(true, false);
}

CWinMutex::~CWinMutex() {
  platform::CloseSemaphore(lock_handle_);
  platform::CloseEvent(signal_handle_);
}

std::uint32_t CWinMutex::Lock() {
  return static_cast<std::uint32_t>(platform::WaitSemaphore(lock_handle_, platform::kWaitForever));
}

std::uint32_t CWinMutex::Unlock() { return platform::ReleaseSemaphore(lock_handle_) ? 1 : 0; }

std::uint32_t CWinMutex::TryLock() {
  return platform::WaitSemaphore(lock_handle_, 0) == platform::WaitResult::Signaled ? 1 : 0;
}

void CWinMutex::ResetSignal() { platform::ResetEvent(signal_handle_); }
void CWinMutex::SetSignal() { platform::SetEvent(signal_handle_); }

namespace {

// Waits that are usually short (a reader's call) but may last (a reader's
// file read): a while of yielding, then short sleeps.
template <typename Done>
void WaitUntil(Done done) {
  for (int round = 0; !done(); ++round) {
    if (round < 1000) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(50));
    }
  }
}

}  // namespace

std::atomic<std::uint32_t>& ReaderSlots::Mine() {
  static std::atomic<std::uint32_t> next_thread{0};
  thread_local const std::size_t slot = next_thread.fetch_add(1, std::memory_order_relaxed) % kSlots;
  return slots_[slot].count;
}

void ReaderSlots::WaitUntilEmpty() {
  for (Slot& slot : slots_) WaitUntil([&] { return slot.count.load() == 0; });
}

std::uint32_t CWinSharedMutex::Lock() {
  const std::uint32_t waited = CWinMutex::Lock();
  // New readers see the flag and wait; those inside are waited for.
  writing_.store(true);
  readers_.WaitUntilEmpty();
  return waited;
}

std::uint32_t CWinSharedMutex::Unlock() {
  writing_.store(false);
  return CWinMutex::Unlock();
}

std::uint32_t CWinSharedMutex::TryLock() {
  if (CWinMutex::TryLock() == 0) return 0;
  writing_.store(true);
  readers_.WaitUntilEmpty();
  return 1;
}

void CWinSharedMutex::LockShared() {
  std::atomic<std::uint32_t>& mine = readers_.Mine();
  for (;;) {
    mine.fetch_add(1);
    if (!writing_.load()) return;
    // A writer holds or is taking the lock: out of its way, and asleep on
    // the semaphore until it lets go.
    mine.fetch_sub(1);
    CWinMutex::Lock();
    CWinMutex::Unlock();
  }
}

void CWinSharedMutex::UnlockShared() { readers_.Mine().fetch_sub(1); }
