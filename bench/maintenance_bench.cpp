// Initialisation on a full store, and loading a lens list, each against
// reading the same bytes.
#include <cstdio>
#include <cstring>
#include <random>

#include "bench/bench_records.h"
#include "bench/ratio.h"
#include "framework/whole_file.h"
#include "interface/maintenance/data_folder.h"
#include "lensdata/dictionary/lens_list_store.h"
#include "interface/quvax.h"
#include "lensdata/store/store_paths.h"
#include "tests/support/data_root.h"
#include "lensdata/store/store_file.h"

namespace {

using quvax::bench::Records;

void BM_InitializeFullStoreVsRead(benchmark::State& state) {
  quvax::testing::DataRoot root;
  const auto current = quvax::store::MakeLensStore(Records(10000, 10, 1));
  const auto backup = quvax::store::MakeLensStore(Records(9500, 10, 1));
  for (const StoreFile& file : kStoreFileTable) {
    root.Write(DataFolderPath(file.name), std::vector<std::uint8_t>(static_cast<std::size_t>(file.minimum_size) + 1000, 7));
  }
  root.Write(kLensDictionaryStorePath, current);
  std::vector<std::string> paths;
  for (const StoreFile& file : kStoreFileTable) paths.push_back(DataFolderPath(file.name));
  quvax::bench::RunAgainstFloor(
      state,
      [&] {
        QuvaxInitialize();
        QuvaxTerminate();
      },
      [&] {
        for (const std::string& path : paths) {
          WholeFile file;
          ReadWholeFile(path.c_str(), &file);
          benchmark::DoNotOptimize(file.bytes.data());
        }
      },
      [&] { root.Write(kLensDictionaryBackupPath, backup); });
}
BENCHMARK(BM_InitializeFullStoreVsRead)->UseManualTime();

void BM_LoadLensListVsRead(benchmark::State& state) {
  quvax::testing::DataRoot root;
  root.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(Records(static_cast<std::size_t>(state.range(0)), 10, 2)));
  LensRecordList list;
  quvax::bench::RunAgainstFloor(
      state,
      [&] {
        LoadLensListFile(kLensDictionaryStorePath, &list, true);
        benchmark::DoNotOptimize(list.data());
      },
      [&] {
        WholeFile file;
        ReadWholeFile(kLensDictionaryStorePath, &file);
        benchmark::DoNotOptimize(file.bytes.data());
      });
  state.counters["records"] = static_cast<double>(list.size());
}
BENCHMARK(BM_LoadLensListVsRead)->Arg(10000)->Arg(100000)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
