// Cheap property calls on distinct references from many host threads at
// once, against the same calls from one thread: every call passes the
// registry's lock, so the total throughput of eight threads shows what the
// lock costs when hosts share it. Also one thread's export call against the
// parser's own answer, the floor of the same work without the export.
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "bench/ratio.h"
#include "interface/dax_parse.h"
#include "interface/quvax.h"
#include "interface/tov/tov_properties.h"
#include "tests/support/data_root.h"

namespace {

using tov::kPropLensCount;

// Calls per second of all threads together, each calling its own reference.
double Throughput(const std::vector<QuvaxRef>& refs, std::size_t threads, std::uint32_t calls_each) {
  std::atomic<std::size_t> ready{0};
  std::atomic<bool> go{false};
  std::vector<std::thread> workers;
  std::vector<double> seconds(threads);
  for (std::size_t t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      ++ready;
      while (!go.load()) std::this_thread::yield();
      const auto start = std::chrono::steady_clock::now();
      std::uint32_t count = 0;
      for (std::uint32_t i = 0; i < calls_each; ++i) QuvaxGetPropertyData(refs[t], kPropLensCount, 0, 0, 0, 4, &count);
      seconds[t] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
      benchmark::DoNotOptimize(count);
    });
  }
  while (ready.load() != threads) std::this_thread::yield();
  go = true;
  for (std::thread& worker : workers) worker.join();
  double longest = 0;
  for (double s : seconds) longest = s > longest ? s : longest;
  return static_cast<double>(threads) * calls_each / longest;
}

void BM_PropertyCallsFromEightThreads(benchmark::State& state) {
  quvax::testing::DataRoot root;
  QuvaxInitialize();
  constexpr std::size_t kThreads = 8;
  std::vector<QuvaxRef> refs(kThreads);
  for (QuvaxRef& ref : refs) {
    QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref);
    std::uint32_t count = 0;
    QuvaxGetPropertyData(ref, kPropLensCount, 0, 0, 0, 4, &count);  // duplicates gone once
  }
  constexpr std::uint32_t kCalls = 1'000'000;
  double one = 0, eight = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    one += Throughput(refs, 1, kCalls);
    eight += Throughput(refs, kThreads, kCalls);
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  const double rounds = static_cast<double>(state.iterations());
  state.counters["calls_per_s_1_thread"] = one / rounds;
  state.counters["calls_per_s_8_threads"] = eight / rounds;
  state.counters["x_one_thread"] = eight / one;
  for (QuvaxRef ref : refs) QuvaxRelease(ref);
  QuvaxTerminate();
}
BENCHMARK(BM_PropertyCallsFromEightThreads)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_ExportCallVsParser(benchmark::State& state) {
  quvax::testing::DataRoot root;
  QuvaxInitialize();
  QuvaxRef ref = nullptr;
  QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref);
  CDaxFileParser* parser = reinterpret_cast<CDaxParse*>(ref)->GetParser();
  std::uint32_t count = 0;
  QuvaxGetPropertyData(ref, kPropLensCount, 0, 0, 0, 4, &count);
  constexpr int kCalls = 100000;
  quvax::bench::RunAgainstFloor(
      state,
      [&] {
        for (int i = 0; i < kCalls; ++i) QuvaxGetPropertyData(ref, kPropLensCount, 0, 0, 0, 4, &count);
      },
      [&] {
        for (int i = 0; i < kCalls; ++i) parser->GetPropertyData(kPropLensCount, 0, 0, 0, 4, &count);
      });
  benchmark::DoNotOptimize(count);
  QuvaxRelease(ref);
  QuvaxTerminate();
}
BENCHMARK(BM_ExportCallVsParser)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
