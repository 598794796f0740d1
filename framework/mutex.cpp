#include "framework/mutex.h"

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
