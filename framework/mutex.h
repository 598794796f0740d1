// The framework's lock: CMutexObject is the interface, CWinMutex the one
// implementation (a binary semaphore with no owner thread, and an event that
// nothing waits on). CMutexLock holds it for a scope. CWinSharedMutex is a
// CWinMutex that readers may also share, for a lock taken by every call.
#pragma once

#include <atomic>
#include <cstddef>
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

// Counts of readers inside something, one per group of threads, each on a
// cache line of its own: entering and leaving write only the caller's
// line, so readers on many threads do not slow each other down.
class ReaderSlots {
 public:
  // The calling thread's count (threads share a slot only beyond 64 of them).
  std::atomic<std::uint32_t>& Mine();
  // Returns once every count has been seen at 0: a reader that entered
  // before the caller's last change of what readers look at has left.
  void WaitUntilEmpty();

 private:
  struct alignas(64) Slot {
    std::atomic<std::uint32_t> count{0};
  };
  static constexpr std::size_t kSlots = 64;
  Slot slots_[kSlots];
};

class CWinSharedMutex : public CWinMutex {
 public:
  // Exclusive: the semaphore, then no reader inside.
  std::uint32_t Lock() override;
  std::uint32_t Unlock() override;
  // 0 at once while another writer holds the lock; once the semaphore is
  // taken, it waits for the readers inside to leave.
  std::uint32_t TryLock() override;
  // Shared with other readers; waits only while a writer holds the lock.
  void LockShared();
  void UnlockShared();

 private:
  ReaderSlots readers_;
  std::atomic<bool> writing_{false};
};

// Holds a CWinSharedMutex shared for a scope.
class CSharedLock {
 public:
  explicit CSharedLock(CWinSharedMutex* mutex) : mutex_(mutex) { mutex_->LockShared(); }
  ~CSharedLock() { mutex_->UnlockShared(); }
  CSharedLock(const CSharedLock&) = delete;
  CSharedLock& operator=(const CSharedLock&) = delete;

 private:
  CWinSharedMutex* mutex_;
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
