// Answering every lens of a '.TOV' list through the exports, as a host that
// shows the list does (the count, then per lens its record, data code and
// flags, and with the second argument 1 its download status), against
// loading the same list; and a reference made without a store file.
#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "bench/bench_records.h"
#include "bench/ratio.h"
#include "interface/maintenance/data_folder.h"
#include "interface/quvax.h"
#include "interface/tov/tov_properties.h"
#include "lensdata/dictionary/lens_list_store.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "lensdata/zta/download_folder.h"
#include "tests/support/data_root.h"

namespace {

void BM_AnswerEveryLensVsLoad(benchmark::State& state) {
  quvax::testing::DataRoot root;
  const std::string downloads = std::string(kDataFolder) + "downloads";
  root.Write(DataFolderPath("DOWNLOAD_FOLDER.TXT"), downloads);
  for (std::uint32_t code = 1000; code < 1400; code += 7) root.Write(DownloadFilePath(downloads, code), std::string(8, '\0'));
  QuvaxInitialize();
  root.Write(kLensDictionaryStorePath,
             quvax::store::MakeLensStore(quvax::bench::Records(static_cast<std::size_t>(state.range(0)), 10, 3)));
  // A host's downloads were made before it shows the list: a folder changed
  // within the last seconds is listed anew on every call.
  std::this_thread::sleep_for(std::chrono::milliseconds(2100));
  QuvaxRef ref = nullptr;
  QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref);
  std::uint32_t downloaded = 0;
  const bool with_download_status = state.range(1) != 0;
  LensRecordList list;
  quvax::bench::RunAgainstFloor(
      state,
      [&] {
        std::uint32_t count = 0;
        QuvaxGetPropertyData(ref, tov::kPropLensCount, 0, 0, 0, 4, &count);
        downloaded = 0;
        for (std::uint32_t index = 0; index < count; ++index) {
          std::uint8_t record[tov::kLensRecordSize];
          QuvaxGetPropertyData(ref, tov::kPropLensRecord, index, 0, 0, sizeof record, record);
          const LensDictionaryRecord lens = tov::ReadLensRecord(record);
          const std::uint32_t id = lens.lens_id, tele = lens.tele_end, wide = lens.wide_end;
          std::uint32_t value = 0;
          QuvaxGetPropertyData(ref, tov::kPropDataCode, id, wide, tele, 4, &value);
          QuvaxGetPropertyData(ref, tov::kPropFlags, id, wide, tele, 4, &value);
          if (with_download_status) {
            QuvaxGetPropertyData(ref, tov::kPropDownloaded, id, wide, tele, 4, &value);
            downloaded += value;
          }
        }
      },
      [&] {
        list.clear();
        LoadLensListFile(kLensDictionaryStorePath, &list, false);
        benchmark::DoNotOptimize(list.data());
      },
      // The list as loaded again, its duplicates not yet removed and not yet indexed.
      [&] { QuvaxSetPropertyData(ref, tov::kPropReloadLensList, 0, 0, 0, 0, nullptr); });
  state.counters["records"] = static_cast<double>(list.size());
  state.counters["downloaded"] = downloaded;
  QuvaxRelease(ref);
  QuvaxTerminate();
}
BENCHMARK(BM_AnswerEveryLensVsLoad)
    ->ArgsProduct({{10000, 100000}, {0, 1}})
    ->ArgNames({"records", "status"})
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A '.TOV' reference made and released without a store file, as a host
// that opens the list again does, against copying the built-in records with
// a data code and sorting them with the standard library's stable sort.
void BM_TovReferenceVsSort(benchmark::State& state) {
  quvax::testing::DataRoot root;
  QuvaxInitialize();
  LensRecordList list;
  quvax::bench::RunAgainstFloor(
      state,
      [&] {
        QuvaxRef ref = nullptr;
        QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref);
        QuvaxRelease(ref);
      },
      [&] {
        list.clear();
        CopyBuiltinLensTable(&list, false);
        std::stable_sort(list.begin(), list.end(), LessLensDictionaryRecord);
        benchmark::DoNotOptimize(list.data());
      });
  state.counters["records"] = static_cast<double>(list.size());
  QuvaxTerminate();
}
BENCHMARK(BM_TovReferenceVsSort)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
