// Initialisation on a full store with a backup dictionary, and loading a
// lens list, at the sizes a long-lived installation reaches. Each against
// a floor doing the same kind of work (reading the same files, decoding the
// same records and sorting them with the standard library's stable sort by
// the same order), with the raw read of the same files beside it.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/bench_records.h"
#include "bench/peak_memory.h"
#include "bench/ratio.h"
#include "framework/whole_file.h"
#include "interface/maintenance/data_folder.h"
#include "interface/quvax.h"
#include "lensdata/dictionary/lens_list_store.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "tests/support/data_root.h"

namespace {

using quvax::bench::Records;
using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); }

// Reads a file whole, as the library reads it.
std::vector<std::uint8_t> Read(const std::string& path) {
  WholeFile file;
  ReadWholeFile(path.c_str(), &file);
  return std::move(file.bytes);
}

// The floor of a load: the same read, the same decode, a standard sort by
// the same order.
void ReadDecodeSort(const char* path, LensRecordList* list) {
  WholeFile file;
  ReadWholeFile(path, &file);
  list->clear();
  DecodeLensStore(&file.bytes, file.delivered, list);
  std::stable_sort(list->begin(), list->end(), LessLensDictionaryRecord);
}

void BM_LoadLensList(benchmark::State& state) {
  quvax::testing::DataRoot root;
  root.Write(kLensDictionaryStorePath,
             quvax::store::MakeLensStore(Records(static_cast<std::size_t>(state.range(0)), 10, 2)));
  LensRecordList list, floor_list;
  quvax::bench::RunAgainstFloors(
      state,
      [&] {
        LoadLensListFile(kLensDictionaryStorePath, &list, true);
        benchmark::DoNotOptimize(list.data());
      },
      [&] {
        ReadDecodeSort(kLensDictionaryStorePath, &floor_list);
        benchmark::DoNotOptimize(floor_list.data());
      },
      "read",
      [&] { benchmark::DoNotOptimize(Read(kLensDictionaryStorePath).data()); }, [&] { list.clear(); });
  state.counters["records"] = static_cast<double>(list.size());
}
BENCHMARK(BM_LoadLensList)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

// A store of six files at their sizes (the two dictionaries at the size
// asked, the backup one in twenty lenses shorter and older), and the
// download folder's file: the seven files initialisation reads.
class FullStore {
 public:
  explicit FullStore(std::size_t records)
      : backup_(quvax::store::MakeLensStore(Records(records - records / 20, 10, 1))) {
    for (const StoreFile& file : kStoreFileTable) {
      root_.Write(DataFolderPath(file.name), std::vector<std::uint8_t>(static_cast<std::size_t>(file.minimum_size) + 1000, 7));
      paths_.push_back(DataFolderPath(file.name));
    }
    root_.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(Records(records, 10, 1)));
    root_.Write(DataFolderPath("DOWNLOAD_FOLDER.TXT"), std::string(kDataFolder) + "downloads");
    paths_.push_back(DataFolderPath("DOWNLOAD_FOLDER.TXT"));
    PutBackup();
    for (const std::string& path : paths_) bytes_ += static_cast<double>(GetFileLength(path.c_str()));
  }
  // Initialisation deletes the backup once the logs are written.
  void PutBackup() { root_.Write(kLensDictionaryBackupPath, backup_); }
  const std::vector<std::string>& paths() const { return paths_; }
  double bytes() const { return bytes_; }

 private:
  quvax::testing::DataRoot root_;
  std::vector<std::uint8_t> backup_;
  std::vector<std::string> paths_;
  double bytes_ = 0;
};

void BM_InitializeWithBackup(benchmark::State& state) {
  FullStore store(static_cast<std::size_t>(state.range(0)));
  quvax::bench::Peak peak;
  quvax::bench::RunAgainstFloors(
      state,
      [&] {
        peak.Keep(quvax::bench::PeakAbove([] {
          QuvaxInitialize();
          QuvaxTerminate();
        }));
      },
      [&] {
        // Every file initialisation reads, the two dictionaries decoded and
        // sorted, and the logs of the lenses the backup lacks written.
        LensRecordList backup, current;
        for (const std::string& path : store.paths()) {
          WholeFile file;
          ReadWholeFile(path.c_str(), &file);
          if (path == kLensDictionaryStorePath || path == kLensDictionaryBackupPath) {
            LensRecordList& list = path == kLensDictionaryStorePath ? current : backup;
            DecodeLensStore(&file.bytes, file.delivered, &list);
            std::stable_sort(list.begin(), list.end(), LessLensDictionaryRecord);
          }
        }
        std::unordered_set<std::uint32_t> old_ids;
        for (const LensDictionaryRecord& r : backup) old_ids.insert(r.lens_id);
        std::string log;
        for (const LensDictionaryRecord& r : current) {
          if (old_ids.count(r.lens_id) == 0) log.append(r.name, strnlen(r.name, sizeof r.name)).push_back('\n');
        }
        for (const char* name : {"floor-1.log", "floor-2.log", "floor-3.log"}) {
          WriteWholeFile(DataFolderPath(name).c_str(), reinterpret_cast<const std::uint8_t*>(log.data()), log.size());
        }
        benchmark::DoNotOptimize(current.data());
        benchmark::DoNotOptimize(backup.data());
      },
      "read",
      [&] {
        for (const std::string& path : store.paths()) benchmark::DoNotOptimize(Read(path).data());
      },
      [&] { store.PutBackup(); });
  state.counters["peak_x_files"] = peak.heap / store.bytes();
  state.counters["resident_x_files"] = peak.resident / store.bytes();
  state.counters["files_MB"] = store.bytes() / 1e6;
}
BENCHMARK(BM_InitializeWithBackup)->Arg(10000)->Arg(100000)->Arg(1000000)->UseManualTime()->Unit(benchmark::kMillisecond);

// Where initialisation's time goes at the largest size: the read of every
// file, the decode and the library's sort of both dictionaries, and the rest
// (the comparison, the logs, the checks).
void BM_InitializeTimeSplit(benchmark::State& state) {
  FullStore store(static_cast<std::size_t>(state.range(0)));
  double read = 0, decode = 0, sort = 0, whole = 0;
  for (auto _ : state) {
    std::vector<WholeFile> files(store.paths().size());
    auto t = Clock::now();
    for (std::size_t i = 0; i < files.size(); ++i) ReadWholeFile(store.paths()[i].c_str(), &files[i]);
    read += Seconds(t);
    LensRecordList lists[2];
    t = Clock::now();
    for (std::size_t i = 0, n = 0; i < files.size(); ++i) {
      if (store.paths()[i] != kLensDictionaryStorePath && store.paths()[i] != kLensDictionaryBackupPath) continue;
      DecodeLensStore(&files[i].bytes, files[i].delivered, &lists[n++]);
    }
    decode += Seconds(t);
    files.clear();
    t = Clock::now();
    for (LensRecordList& list : lists) SortLensList(&list);
    sort += Seconds(t);
    for (LensRecordList& list : lists) LensRecordList().swap(list);
    store.PutBackup();
    t = Clock::now();
    QuvaxInitialize();
    QuvaxTerminate();
    whole += Seconds(t);
    state.SetIterationTime(Seconds(t));
  }
  quvax::bench::ReportTimeSplit(state, {{"read", read}, {"decode", decode}, {"sort", sort}}, "initialize", whole);
}
BENCHMARK(BM_InitializeTimeSplit)->Arg(1000000)->UseManualTime()->Iterations(2)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
