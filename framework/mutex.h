// The framework's lock: CMutexObject is the interface, CWinMutex the one
// implementation (a binary semaphore with no owner thread, and an event that
// nothing waits on). CMutexLock holds it for a scope.
#pragma once

#include <cstdint>

#include "platform/sync.h"

class CMutexObject {
 public:
  CMutexObject() = default;
  CMutexObject(const CMutexObject&) = delete;
  CMutexObject& operator=(const CMutexObject&) = delete;
  virtual ~CMutexObject();
  // The platform's wait result: 0 when the lock was taken.
  virtual std::uint32_t Lock();
  // The platform's success flag: 0 when the lock was already free.
  virtual std::uint32_t Unlock();
  // 1 when the lock was taken at once, else 0.
  virtual std::uint32_t TryLock();
  virtual void ResetSignal();
  virtual void SetSignal();

  // False when the platform refused the semaphore or the event: such a lock
  // is not the one asked for (without its semaphore it excludes nothing).
  bool IsValid() const { return lock_handle_ != nullptr && signal_handle_ != nullptr; }

 protected:
  quvax::platform::SyncHandle lock_handle_ = nullptr;
  quvax::platform::SyncHandle signal_handle_ = nullptr;
};

class CWinMutex : public CMutexObject {
 public:
  CWinMutex();
  ~CWinMutex() override;
  std::uint32_t Lock() override;
  std::uint32_t Unlock() override;
  std::uint32_t TryLock() override;
  void ResetSignal() override;
  void SetSignal() override;
};

class CMutexLock {
 public:
  explicit CMutexLock(CMutexObject* mutex) : mutex_(mutex) {
    if (mutex_ != nullptr) mutex_->Lock();
  }
  ~CMutexLock() {
    if (mutex_ != nullptr) mutex_->Unlock();
  }
  CMutexLock(const CMutexLock&) = delete;
  CMutexLock& operator=(const CMutexLock&) = delete;

 private:
  CMutexObject* mutex_;
};
