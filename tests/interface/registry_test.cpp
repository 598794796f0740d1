#include "interface/ref_registry.h"

#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <thread>
#include <vector>

#include "interface/library_state.h"
#include "interface/quvax.h"

namespace {

std::atomic<int> g_reference_deaths{0};

void CountDeaths(std::uint32_t event, CDaxObject* object, void*) {
  if (event == kObjectDestroyed && object->GetType() == kTypeReference) ++g_reference_deaths;
}

TEST(Registry, AddsEachReferenceOnce) {
  CRefRegistry registry;
  ASSERT_TRUE(registry.IsValid());
  auto* reference = new CDaxParse;
  EXPECT_TRUE(registry.Add(reference));
  EXPECT_FALSE(registry.Add(reference));
  EXPECT_EQ(registry.Count(), 1u);
  EXPECT_EQ(registry.Find(reference), reference);
  EXPECT_EQ(registry.Find(nullptr), nullptr);
  for (CDaxParse* listed : registry.TakeAll()) delete listed;
  EXPECT_EQ(registry.Count(), 0u);
}

TEST(Registry, ConcurrentHostsLoseNoReference) {
  QuvaxTerminate();
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  g_reference_deaths = 0;
  DaxObjectObserver* observer = RegisterObjectObserver(CountDeaths, nullptr);
  constexpr int kThreads = 8;
  constexpr int kRounds = 400;
  std::atomic<int> failures{0};
  std::vector<std::vector<QuvaxRef>> kept(kThreads);
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t, &failures, &kept] {
      for (int i = 0; i < kRounds; ++i) {
        QuvaxRef ref = nullptr;
        if (QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref) != QUVAX_OK || ref == nullptr) ++failures;
        if (QuvaxRetain(ref) != 2) ++failures;
        if (QuvaxRelease(ref) != 1) ++failures;
        if (i % 4 == 0) {
          kept[t].push_back(ref);  // left for the end
        } else if (QuvaxRelease(ref) != 0) {
          ++failures;
        }
      }
    });
  }
  for (std::thread& thread : threads) thread.join();
  EXPECT_EQ(failures.load(), 0);
  std::set<QuvaxRef> distinct;
  for (const auto& list : kept) distinct.insert(list.begin(), list.end());
  EXPECT_EQ(distinct.size(), static_cast<std::size_t>(kThreads * kRounds / 4));
  EXPECT_EQ(GetRegistry()->Count(), distinct.size());
  EXPECT_EQ(g_reference_deaths.load(), kThreads * kRounds * 3 / 4);
  // Release half of the kept ones; terminate must destroy exactly the rest.
  std::size_t released = 0;
  for (const auto& list : kept) {
    for (std::size_t i = 0; i < list.size(); i += 2, ++released) EXPECT_EQ(QuvaxRelease(list[i]), 0u);
  }
  EXPECT_EQ(QuvaxTerminate(), QUVAX_OK);
  EXPECT_EQ(g_reference_deaths.load(), kThreads * kRounds);
  UnregisterObjectObserver(observer);
}

}  // namespace
