// Scrambling a store file's bytes against copying the same bytes.
#include <cstring>
#include <vector>

#include "bench/ratio.h"
#include "lensdata/store/scrambler.h"

namespace {

void BM_ScrambleVsMemcpy(benchmark::State& state) {
  const auto size = static_cast<std::size_t>(state.range(0));
  std::vector<std::uint8_t> buffer(size, 0x5A);
  std::vector<std::uint8_t> copy(size);
  CScrambler scrambler;
  quvax::bench::RunAgainstFloor(
      state, [&] { scrambler.Scramble(buffer.data(), static_cast<std::int32_t>(size)); benchmark::DoNotOptimize(buffer.data()); },
      [&] {
        std::memcpy(copy.data(), buffer.data(), size);
        benchmark::DoNotOptimize(copy.data());
        benchmark::ClobberMemory();
      });
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(size));
}
BENCHMARK(BM_ScrambleVsMemcpy)->Arg(1 << 10)->Arg(64 << 10)->Arg(1 << 20)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
