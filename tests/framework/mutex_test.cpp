/*
 * Tests an exclusive lock, its do-nothing base class and a lock shared by readers, using second
 * threads to show who waits for whom. TryLock and Unlock answer 1 when they did their work and 0
 * when refused, whereas Lock answers 0 on success.
 */
#include "framework/mutex.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace {

TEST(Mutex, TryLockTakesAFreeLockOnly) {
  CWinMutex mutex;
  ASSERT_TRUE(mutex.IsValid());
  EXPECT_EQ(mutex.TryLock(), 1u);
  // Refused even to the thread that holds it: the lock is not recursive.
  EXPECT_EQ(mutex.TryLock(), 0u);
  EXPECT_EQ(mutex.Unlock(), 1u);
  EXPECT_EQ(mutex.TryLock(), 1u);
  mutex.Unlock();
}

TEST(Mutex, ExtraUnlockDoesNotCountUp) {
  CWinMutex mutex;
  EXPECT_EQ(mutex.Lock(), 0u);
  EXPECT_EQ(mutex.Unlock(), 1u);
  EXPECT_EQ(mutex.Unlock(), 0u);  // already free: refused
  EXPECT_EQ(mutex.TryLock(), 1u);
  EXPECT_EQ(mutex.TryLock(), 0u);  // a count of 2 would have let this through
  mutex.Unlock();
}

// The lock belongs to no thread, so one may take it and another release it.
TEST(Mutex, AnyThreadMayUnlock) {
  CWinMutex mutex;
  mutex.Lock();
  std::thread other([&] { mutex.Unlock(); });
  other.join();
  EXPECT_EQ(mutex.TryLock(), 1u);
  mutex.Unlock();
}

TEST(Mutex, LockWaitsForTheHolder) {
  CWinMutex mutex;
  int shared = 0;
  mutex.Lock();
  std::thread other([&] {
    CMutexLock lock(&mutex);
    shared = 2;
  });
  // Written while the lock is held. Had the other thread not waited, its 2 could be overwritten by
  // this 1.
  shared = 1;
  mutex.Unlock();
  other.join();
  EXPECT_EQ(shared, 2);
}

TEST(Mutex, BaseExcludesNothing) {
  CMutexObject base;
  // The base answers 0, as a taken lock does, though nobody holds it.
  EXPECT_EQ(base.TryLock(), 0u);
  EXPECT_EQ(base.TryLock(), 0u);
  EXPECT_FALSE(base.IsValid());
}

TEST(Mutex, SignalCallsAreHarmless) {
  CWinMutex mutex;
  mutex.SetSignal();
  mutex.ResetSignal();
  EXPECT_EQ(mutex.TryLock(), 1u);
  mutex.Unlock();
}

}  // namespace

namespace {

TEST(SharedMutex, ReadersShareWritersExclude) {
  CWinSharedMutex mutex;
  ASSERT_TRUE(mutex.IsValid());
  mutex.LockShared();
  mutex.LockShared();  // a second reader on the same thread is no writer
  std::atomic<bool> written{false};
  std::thread writer([&] {
    CMutexLock lock(&mutex);
    written = true;
  });
  // Gives the writer time to reach the lock. A slow start cannot fail the test, it only makes the
  // check weaker.
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(written.load());  // readers inside: the writer waits
  mutex.UnlockShared();
  // Both shared holds must be released, or the join below would never return.
  mutex.UnlockShared();
  writer.join();
  EXPECT_TRUE(written.load());
  EXPECT_EQ(mutex.TryLock(), 1u);
  EXPECT_EQ(mutex.TryLock(), 0u);
  std::atomic<bool> read{false};
  std::thread reader([&] {
    CSharedLock lock(&mutex);
    read = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(20));
  EXPECT_FALSE(read.load());  // a writer holds it: the reader waits
  mutex.Unlock();
  reader.join();
  EXPECT_TRUE(read.load());
}

}  // namespace
