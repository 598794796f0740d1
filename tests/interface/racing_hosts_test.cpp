// Hosts that call the library from several threads at once, against the
// order the library asks for: references made and used while another
// thread terminates and initialises again. Every answer must be one the
// library gives in some order of the calls, and no call may touch memory
// that another freed (run under ThreadSanitizer by scripts/test.sh).
#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

#include "interface/quvax.h"
#include "tests/support/data_root.h"

namespace {

TEST(RacingHosts, CreatesRacingTerminateAnswerALiveReferenceOrNotInitialised) {
  quvax::testing::DataRoot root;
  QuvaxTerminate();
  constexpr int kCreators = 4;
  constexpr int kCycles = 1000;
  std::atomic<bool> stop{false};
  std::atomic<int> created{0};
  std::atomic<int> wrong{0};
  std::vector<std::thread> creators;
  for (int t = 0; t < kCreators; ++t) {
    creators.emplace_back([&] {
      while (!stop.load()) {
        QuvaxRef ref = nullptr;
        const std::uint32_t answer = QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref);
        if (answer == QUVAX_ERR_NOT_READY) {
          if (ref != nullptr) ++wrong;
          continue;
        }
        if (answer != QUVAX_OK || ref == nullptr) {
          ++wrong;
          continue;
        }
        ++created;
        // Live, or destroyed by a terminate since (and then refused): a
        // handle may even name a newer reference at the same address, whose
        // holds it then moves, which is why a host must not do this.
        const std::uint32_t retained = QuvaxRetain(ref);
        if (retained > 2 && retained != QUVAX_NOT_A_REFERENCE) ++wrong;
        for (int holds = 0; holds < 3; ++holds) {
          const std::uint32_t released = QuvaxRelease(ref);
          if (released == 0 || released == QUVAX_NOT_A_REFERENCE) break;
          if (released > 1) ++wrong;
        }
      }
    });
  }
  for (int cycle = 0; cycle < kCycles; ++cycle) {
    const std::uint32_t initialised = QuvaxInitialize();
    if (initialised != QUVAX_OK && initialised != QUVAX_ERR_NOT_READY) ++wrong;
    std::this_thread::yield();
    if (QuvaxTerminate() != QUVAX_OK) ++wrong;
  }
  stop = true;
  for (std::thread& thread : creators) thread.join();
  QuvaxTerminate();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_GT(created.load(), 0);
}

TEST(RacingHosts, InitializeAndTerminateFromManyThreads) {
  quvax::testing::DataRoot root;
  QuvaxTerminate();
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&] {
      for (int i = 0; i < 100; ++i) {
        const std::uint32_t initialised = QuvaxInitialize();
        if (initialised != QUVAX_OK && initialised != QUVAX_ERR_NOT_READY) ++wrong;
        if (QuvaxTerminate() != QUVAX_OK) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  // Whatever the interleaving, the library ends usable.
  EXPECT_EQ(QuvaxInitialize(), QUVAX_OK);
  QuvaxRef ref = nullptr;
  EXPECT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref), QUVAX_OK);
  EXPECT_EQ(QuvaxRelease(ref), 0u);
  EXPECT_EQ(QuvaxTerminate(), QUVAX_OK);
}

// A reference released on one thread while another still calls it: every
// call that found it runs to its end on a live reference (answer 0), every
// later call is refused (96); none may use what the release freed.
TEST(RacingHosts, ReleaseRacingACallOfTheSameReference) {
  quvax::testing::DataRoot root;
  QuvaxTerminate();
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  std::atomic<int> wrong{0};
  for (int round = 0; round < 200; ++round) {
    QuvaxRef ref = nullptr;
    ASSERT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref), QUVAX_OK);
    std::atomic<bool> started{false};
    std::thread caller([&] {
      for (;;) {
        std::uint8_t record[96];
        const std::uint32_t answer = QuvaxGetPropertyData(ref, QUVAX_TOV_LENS_RECORD, 3, 0, 0, sizeof record, record);
        started = true;
        if (answer == QUVAX_ERR_INVALID_PARAMETER) break;
        if (answer != QUVAX_OK) ++wrong;
      }
    });
    while (!started.load()) std::this_thread::yield();
    for (int spin = 0; spin < round * 10; ++spin) std::this_thread::yield();
    if (QuvaxRelease(ref) != 0) ++wrong;
    caller.join();
  }
  EXPECT_EQ(wrong.load(), 0);
  QuvaxTerminate();
}

// Hosts on many threads, each with references of its own that it makes and
// releases, while every thread also calls handles that others hold, have
// released, or never were: a live one answers as it does, any other 96.
TEST(RacingHosts, StaleAndForeignHandlesAreRefusedUnderThreads) {
  quvax::testing::DataRoot root;
  QuvaxTerminate();
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  constexpr int kThreads = 8;
  constexpr int kRounds = 300;
  std::atomic<QuvaxRef> last_released[kThreads] = {};
  std::atomic<int> wrong{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      int foreign = 0x40;
      for (int i = 0; i < kRounds; ++i) {
        QuvaxRef ref = nullptr;
        if (QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref) != QUVAX_OK) ++wrong;
        std::uint32_t type = 0, size = 0;
        if (QuvaxGetPropertySize(ref, QUVAX_TOV_LENS_RECORD, 0, 0, 0, &type, &size) != QUVAX_OK ||
            size != QUVAX_TOV_LENS_RECORD_SIZE) {
          ++wrong;
        }
        // Another thread's released (or reused) handle, and one that never was.
        const QuvaxRef other = last_released[(t + 1 + i) % kThreads].load();
        const std::uint32_t answer = QuvaxGetPropertySize(other, QUVAX_TOV_LENS_RECORD, 0, 0, 0, &type, &size);
        if (answer != QUVAX_OK && answer != QUVAX_ERR_INVALID_PARAMETER) ++wrong;
        if (QuvaxGetPropertySize(reinterpret_cast<QuvaxRef>(static_cast<std::uintptr_t>(foreign += 0x40)),
                                 QUVAX_TOV_LENS_RECORD, 0, 0, 0, &type, &size) != QUVAX_ERR_INVALID_PARAMETER) {
          ++wrong;
        }
        if (QuvaxRelease(ref) != 0) ++wrong;
        last_released[t] = ref;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_EQ(QuvaxTerminate(), QUVAX_OK);
}

}  // namespace
