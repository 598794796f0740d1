// Filling the lens dictionary from ".000L.bin" against reading the same file.
#include <cstring>

#include "bench/ratio.h"
#include "framework/whole_file.h"
#include "lensdata/dictionary/lens_dictionary.h"
#include "lensdata/store/store_paths.h"
#include "tests/support/data_root.h"
#include "lensdata/store/store_file.h"

namespace {

void BM_DictionaryFillVsRead(benchmark::State& state) {
  quvax::testing::DataRoot root;
  LensRecordList records;
  LensRecordList builtin;
  CopyBuiltinLensTable(&builtin, true);
  for (std::int64_t i = 0; i < state.range(0); ++i) {
    LensDictionaryRecord r = builtin[static_cast<std::size_t>(i) % builtin.size()];
    // The built-in records repeat once i passes their count, so the index serves as id and keeps
    // every lens distinct.
    r.lens_id = static_cast<std::uint32_t>(i);
    records.push_back(r);
  }
  root.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(records));
  quvax::bench::RunAgainstFloor(
      state,
      [&] {
        // Clearing is part of the timed work: each round has to start from an empty dictionary,
        // not from the records the round before left there.
        LensDictionary().clear();
        EnsureLensDictionary();
        benchmark::DoNotOptimize(LensDictionary().data());
      },
      [&] {
        WholeFile file;
        // The floor reads the bytes without decoding them, so the ratio shows what filling costs
        // beyond the read.
        ReadWholeFile(kLensDictionaryStorePath, &file);
        benchmark::DoNotOptimize(file.bytes.data());
      });
  state.counters["records"] = static_cast<double>(LensDictionary().size());
  LensDictionary().clear();
}
BENCHMARK(BM_DictionaryFillVsRead)->Arg(308)->Arg(100000)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
