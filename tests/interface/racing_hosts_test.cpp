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
        if (answer == 2) {
          if (ref != nullptr) ++wrong;
          continue;
        }
        if (answer != 0 || ref == nullptr) {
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
    if (initialised != 0 && initialised != 2) ++wrong;
    std::this_thread::yield();
    if (QuvaxTerminate() != 0) ++wrong;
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
        if (initialised != 0 && initialised != 2) ++wrong;
        if (QuvaxTerminate() != 0) ++wrong;
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(wrong.load(), 0);
  // Whatever the interleaving, the library ends usable.
  EXPECT_EQ(QuvaxInitialize(), 0u);
  QuvaxRef ref = nullptr;
  EXPECT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref), 0u);
  EXPECT_EQ(QuvaxRelease(ref), 0u);
  EXPECT_EQ(QuvaxTerminate(), 0u);
}

}  // namespace
