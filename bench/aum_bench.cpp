// The '.AUM' kind's master correction load (read the image, sort, mark the
// repeats) against memcpy of the image's bytes; creating an '.AUM'
// reference for a camera (lens list, master load and naming, camera model)
// against that load; the camera's lens-correction image built for a full
// container against memcpy of the image's bytes; and the whole camera
// exchange of a 3900 camera with 64 slots against the master load.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <map>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench/peak_memory.h"
#include "bench/ratio.h"
#include "interface/aum/aum_parser.h"
#include "interface/aum/aum_properties.h"
#include "interface/aum/camzta_files.h"
#include "interface/aum/possession_list.h"
#include "interface/maintenance/data_folder.h"
#include "lensdata/zta/download_folder.h"
#include "interface/quvax.h"
#include "framework/whole_file.h"
#include "lensdata/dictionary/lens_list_store.h"
#include "lensdata/master/master_correction.h"
#include "lensdata/master/master_image.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "tests/support/aum_camera.h"
#include "tests/support/data_root.h"

namespace {

using quvax::testing::ListingContainer;
using quvax::testing::NameableRecords;

// An image of count records (the built-in one for 262) and the dictionary
// entries its records get when a reference names them, in file order.
struct NamedImage {
  std::vector<std::uint8_t> image;
  std::vector<LensDictionaryRecord> entries;
};

NamedImage MakeNamedImage(std::size_t count) {
  const MasterImage builtin = LoadMasterImage();
  DaxAsymmetryUMParser parser;
  parser.LoadLensList();
  parser.LoadMasterRecords(builtin.data(), builtin.size());
  DaxAberrationCorrectionMaster file_order;
  file_order.Read(builtin.data(), builtin.size());
  // The names in file order: the sorted master's record of each lens.
  std::vector<LensDictionaryRecord> builtin_entries;
  for (const DaxLensCorrectionData& record : file_order.records) {
    for (const DaxLensCorrectionData& named : parser.Master().records) {
      if (named.HeaderLensId() == record.HeaderLensId() && named.HeaderTele() == record.HeaderTele() &&
          named.HeaderWide() == record.HeaderWide() && named.ExtenderGeneration() == record.ExtenderGeneration()) {
        builtin_entries.push_back(named.dictionary);
        break;
      }
    }
  }
  NamedImage named;
  const std::size_t stride = kMasterRecordFixedSize;
  const std::size_t records = file_order.records.size();
  named.image.assign(builtin.data(), builtin.data() + 48);
  named.image[2] = static_cast<std::uint8_t>(count >> 8);
  named.image[3] = static_cast<std::uint8_t>(count);
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint8_t* record = builtin.data() + 48 + (i % records) * stride;
    named.image.insert(named.image.end(), record, record + stride);
    LensDictionaryRecord entry = builtin_entries[i % builtin_entries.size()];
    entry.lens_id += static_cast<std::uint32_t>(i / records) << 16;  // more lenses, not only repeats
    named.entries.push_back(entry);
  }
  return named;
}

void LoadMaster(const NamedImage& named) {
  DaxAberrationCorrectionMaster master;
  master.Read(named.image.data(), static_cast<std::uint32_t>(named.image.size()));
  for (std::size_t i = 0; i < master.records.size(); ++i) master.records[i].dictionary = named.entries[i];
  master.SortLensList();
  benchmark::DoNotOptimize(master.records.data());
}

void BM_MasterCorrectionLoadVsMemcpy(benchmark::State& state) {
  const NamedImage named = MakeNamedImage(static_cast<std::size_t>(state.range(0)));
  std::vector<std::uint8_t> copy(named.image.size());
  quvax::bench::RunAgainstFloor(
      state, [&] { LoadMaster(named); },
      [&] {
        std::memcpy(copy.data(), named.image.data(), named.image.size());
        benchmark::DoNotOptimize(copy.data());
      });
  state.counters["bytes"] = static_cast<double>(named.image.size());
}
BENCHMARK(BM_MasterCorrectionLoadVsMemcpy)->Arg(262)->Arg(16384)->UseManualTime();

// A lens list store of count lenses: the built-in ones, then more of their
// kinds, one in coded_every with a data code (a master record of its own
// each, without correction data).
void WriteLargeLensList(const quvax::testing::DataRoot& root, std::int64_t count, std::int64_t coded_every = 10) {
  LensRecordList lenses;
  CopyBuiltinLensTable(&lenses, true);
  for (std::int64_t i = static_cast<std::int64_t>(lenses.size()); i < count; ++i) {
    LensDictionaryRecord lens = lenses[static_cast<std::size_t>(i) % 308];
    lens.lens_id = 0x10000 + static_cast<std::uint32_t>(i);
    std::snprintf(lens.name, sizeof lens.name, "Lens %lld", static_cast<long long>(i));
    lens.data_code = i % coded_every == 0 ? static_cast<std::uint32_t>(10000 + i) : 0;
    lenses.push_back(lens);
  }
  root.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(lenses));
}

constexpr std::uint32_t k3900Camera = 0x3156;

// The image of a 3900 camera's container B whose forty lens blocks are all
// written from the master (built-in lens list, or range(0) lenses).
void BM_CameraImageBuildVsMemcpy(benchmark::State& state) {
  quvax::testing::DataRoot root;
  if (state.range(0) != 0) WriteLargeLensList(root, state.range(0));
  DaxAsymmetryUMParser parser;
  parser.Initialize(k3900Camera);
  const std::vector<std::uint8_t> b = ListingContainer(NameableRecords(parser.Master()), 0, 40);
  parser.SetPropertyData(aum::kPropContainerB, 0, 0, 0, static_cast<std::uint32_t>(b.size()), b.data());
  std::vector<std::uint8_t> image;
  if (parser.BuildCameraCorrectionImage(&image) != 0) state.SkipWithError("the build did not end well");
  std::vector<std::uint8_t> copy(image.size());
  quvax::bench::RunAgainstFloor(
      state,
      [&] {
        std::vector<std::uint8_t> built;
        parser.BuildCameraCorrectionImage(&built);
        benchmark::DoNotOptimize(built.data());
      },
      [&] {
        std::memcpy(copy.data(), image.data(), image.size());
        benchmark::DoNotOptimize(copy.data());
      });
  state.counters["bytes"] = static_cast<double>(image.size());
  state.counters["master_records"] = static_cast<double>(parser.Master().records.size());
}
BENCHMARK(BM_CameraImageBuildVsMemcpy)->Arg(0)->Arg(100000)->UseManualTime();

// The camera exchange as a host runs it on a 3900 camera with 64 slots:
// reference made, containers B (forty lenses) and A (twenty) and a ZTA
// list of 64 lenses given (the CAMZTA folder holding a file for each),
// every status record read, the slots read and given 64 wanted lenses,
// each slot's file read, the reference released (its possessed lenses
// saved). The floor sorts the lens list, loads the master, copies the
// camera's images and reads every CAMZTA file.
void BM_AumExchangeVsMasterLoad(benchmark::State& state) {
  quvax::testing::DataRoot root;
  QuvaxInitialize();
  std::vector<std::uint8_t> b, a, list;
  std::vector<std::string> wanted;
  {
    DaxAsymmetryUMParser parser;
    parser.Initialize(k3900Camera);
    const std::vector<const DaxLensCorrectionData*> records = NameableRecords(parser.Master());
    b = ListingContainer(records, 0, 40);
    a = ListingContainer(records, 40, 20);
    std::vector<ZtaListItem> items;
    for (std::size_t i = 0; i < 64; ++i) {
      const DaxLensCorrectionData& record = *records[i * 2 % records.size()];
      // The list's extender codes for the block entries' none, plain, 1.4x III and 2x III.
      const std::uint16_t code = MasterExtenderCode(record);
      const std::uint16_t zta_code = code == kCameraNoExtender ? 0 : code == kCameraExtender ? 1 : code == kCameraExtender14xIII ? 3 : 4;
      items.push_back(quvax::testing::ZtaItem(record.HeaderLensId(), static_cast<std::uint16_t>(MatchFocalLength(record)), 1, zta_code));
      const std::string name = CamZtaFileName("ZA", record.dictionary.data_code, record.ExtenderGeneration() != 0 ? CamZtaKind::kExtender : CamZtaKind::kPlain);
      if (!name.empty()) root.Write(DataFolderPath(kCamZtaFolder) + "/" + name, MakeCamZtaFile(2, 4096));
      wanted.push_back(records[(i * 2 + 1) % records.size()]->DisplayName());
    }
    list = MakeZtaListImage(items);
  }
  std::vector<const char*> wanted_texts;
  for (const std::string& name : wanted) wanted_texts.push_back(name.c_str());
  const NamedImage named = MakeNamedImage(262);
  std::vector<std::string> camzta_files;
  ListFiles(DataFolderPath(kCamZtaFolder), "*.bin", &camzta_files);
  std::size_t slots = 0;
  quvax::bench::RunAgainstFloor(
      state,
      [&] {
        QuvaxRef ref = nullptr;
        QuvaxCreateEmptyRef(QUVAX_KIND_AUM, k3900Camera, &ref);
        QuvaxSetPropertyData(ref, aum::kPropContainerB, 0, 0, 0, static_cast<std::uint32_t>(b.size()), b.data());
        QuvaxSetPropertyData(ref, aum::kPropContainerA, 0, 0, 0, static_cast<std::uint32_t>(a.size()), a.data());
        QuvaxSetPropertyData(ref, aum::kPropCameraZtaList, 0, 0, 0, static_cast<std::uint32_t>(list.size()), list.data());
        std::uint32_t count = 0, type = 0, size = 0;
        QuvaxGetPropertyData(ref, aum::kPropStatusCount, 0, 0, 0, 4, &count);
        std::uint8_t status[76];
        for (std::uint32_t i = 0; i < count; ++i) QuvaxGetPropertyData(ref, aum::kPropStatusRecord, i, 0, 0, sizeof status, status);
        QuvaxGetPropertySize(ref, aum::kPropCameraSlots, 0, 0, 0, &type, &size);
        std::vector<const char*> names(size / sizeof(const char*));
        QuvaxGetPropertyData(ref, aum::kPropCameraSlots, 0, 0, 0, size, names.data());
        slots = names.size();
        QuvaxSetPropertyData(ref, aum::kPropCameraSlots, 0, 0, 0,
                             static_cast<std::uint32_t>(wanted_texts.size() * sizeof(const char*)), wanted_texts.data());
        std::vector<std::uint8_t> file(8192);
        for (std::uint32_t i = 0; i < slots; ++i) {
          QuvaxGetPropertySize(ref, aum::kPropSlotFile, i, 0, 0, &type, &size);
          QuvaxGetPropertyData(ref, aum::kPropSlotFile, i, 0, 0, static_cast<std::uint32_t>(file.size()), file.data());
        }
        QuvaxRelease(ref);
      },
      [&] {
        // The same kind of work: the lens list sorted, the master loaded,
        // the camera's images taken in and every CAMZTA file read whole.
        LensRecordList lenses;
        CopyBuiltinLensTable(&lenses, true);
        std::stable_sort(lenses.begin(), lenses.end(), LessLensDictionaryRecord);
        LoadMaster(named);
        for (const std::vector<std::uint8_t>* image : {&b, &a, &list}) {
          std::vector<std::uint8_t> copy(*image);
          benchmark::DoNotOptimize(copy.data());
        }
        for (const std::string& name : camzta_files) {
          WholeFile file;
          ReadWholeFile((DataFolderPath(kCamZtaFolder) + "/" + name).c_str(), &file);
          benchmark::DoNotOptimize(file.bytes.data());
        }
      });
  state.counters["slots"] = static_cast<double>(slots);
  QuvaxTerminate();
}
BENCHMARK(BM_AumExchangeVsMasterLoad)->UseManualTime();

// The whole reference: built-in lens list (or a store file of range(0)
// lenses, every one with a data code, when not 0), the built-in master
// image, named and completed with the lenses it lacks. The floor does the
// same kind of work: it reads and decodes the lens list and sorts it with
// the standard library's stable sort, and loads the master image. Its
// peak resident size is reported against the lens list file's size.
void BM_AumReferenceVsMasterLoad(benchmark::State& state) {
  quvax::testing::DataRoot root;
  if (state.range(0) != 0) WriteLargeLensList(root, state.range(0), 1);
  QuvaxInitialize();
  const NamedImage named = MakeNamedImage(262);
  quvax::bench::Peak peak;
  std::uint32_t statuses = 0;
  quvax::bench::RunAgainstFloor(
      state,
      [&] {
        peak.Keep(quvax::bench::PeakAbove([&] {
          QuvaxRef ref = nullptr;
          QuvaxCreateEmptyRef(QUVAX_KIND_AUM, 0x12345678, &ref);
          QuvaxGetPropertyData(ref, aum::kPropStatusCount, 0, 0, 0, 4, &statuses);
          QuvaxRelease(ref);
        }));
      },
      [&] {
        LensRecordList lenses;
        CopyBuiltinLensTable(&lenses, true);
        WholeFile file;
        if (ReadWholeFile(kLensDictionaryStorePath, &file) == kDaxOk) {
          lenses.clear();
          DecodeLensStore(&file.bytes, file.delivered, &lenses);
        }
        std::stable_sort(lenses.begin(), lenses.end(), LessLensDictionaryRecord);
        benchmark::DoNotOptimize(lenses.data());
        LoadMaster(named);
      });
  const double file = static_cast<double>(GetFileLength(kLensDictionaryStorePath));
  if (file > 0) state.counters["peak_x_file"] = peak.heap / file;
  if (file > 0) state.counters["resident_x_file"] = peak.resident / file;
  state.counters["peak_MB"] = peak.heap / 1e6;
  state.counters["statuses"] = statuses;
  QuvaxTerminate();
}
BENCHMARK(BM_AumReferenceVsMasterLoad)->Arg(0)->Arg(100000)->UseManualTime();

// Where a reference's time goes at the largest size: the lens list's
// loading, the master's (named, completed with the coded lenses, sorted),
// the status list, and the rest of the reference made through the exports.
void BM_AumReferenceTimeSplit(benchmark::State& state) {
  using Clock = std::chrono::steady_clock;
  auto seconds = [](Clock::time_point since) { return std::chrono::duration<double>(Clock::now() - since).count(); };
  quvax::testing::DataRoot root;
  WriteLargeLensList(root, state.range(0), 1);
  QuvaxInitialize();
  const MasterImage image = LoadMasterImage();
  double list = 0, master = 0, status = 0, whole = 0;
  for (auto _ : state) {
    {
      DaxAsymmetryUMParser parser;
      auto t = Clock::now();
      parser.LoadLensList();
      list += seconds(t);
      t = Clock::now();
      parser.LoadMasterRecords(image.data(), image.size());
      master += seconds(t);
      t = Clock::now();
      parser.BuildLensStatusList();
      status += seconds(t);
    }
    const auto t = Clock::now();
    QuvaxRef ref = nullptr;
    QuvaxCreateEmptyRef(QUVAX_KIND_AUM, k3900Camera, &ref);
    QuvaxRelease(ref);
    whole += seconds(t);
    state.SetIterationTime(seconds(t));
  }
  quvax::bench::ReportTimeSplit(state, {{"lens_list", list}, {"master", master}, {"status", status}}, "reference", whole);
  QuvaxTerminate();
}
BENCHMARK(BM_AumReferenceTimeSplit)->Arg(100000)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// The download detection (0x2027) of a fresh reference over a folder of
// range(0) downloads, each the file of another lens of a lens list of as
// many coded lenses, so every file adds a name. The floor does the same
// kind of work: it lists the folder and puts each name into a hash set and
// at the front of a list.
void BM_AumDownloadDetectionVsListing(benchmark::State& state) {
  quvax::testing::DataRoot root;
  const std::string folder = std::string(kDataFolder) + "downloads";
  root.Write(DataFolderPath(kDownloadFolderFile), folder);
  const std::uint32_t files = static_cast<std::uint32_t>(state.range(0));
  LensRecordList lenses;
  CopyBuiltinLensTable(&lenses, true);
  for (std::uint32_t i = 0; i < files; ++i) {
    LensDictionaryRecord lens = lenses[i % 308];
    lens.lens_id = 0x10000 + i;
    std::snprintf(lens.name, sizeof lens.name, "Downloaded lens %u", i);
    lens.data_code = 20000 + i;
    lenses.push_back(lens);
    root.Write(folder + "/" + std::to_string(lens.data_code) + ".bin", std::string(8, '\0'));
  }
  root.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(lenses));
  QuvaxInitialize();
  const std::string possessed = DataFolderPath(kPossessionFile);
  QuvaxRef ref = nullptr;
  std::uint32_t type = 0, size = 0;
  quvax::bench::RunAgainstFloor(
      state, [&] { QuvaxGetPropertySize(ref, aum::kPropDetectDownloads, 0, 0, 0, &type, &size); },
      [&] {
        std::vector<std::string> names;
        ListFiles(GetDownloadFolder(), "*.bin", &names);
        std::unordered_set<std::string> listed;
        std::deque<std::string> list;
        for (const std::string& name : names) {
          if (listed.insert(name).second) list.push_front(name);
        }
        benchmark::DoNotOptimize(list.size());
      },
      [&] {
        // A reference whose possessed list starts empty.
        if (ref != nullptr) QuvaxRelease(ref);
        std::filesystem::remove(root.Native(possessed));
        QuvaxCreateEmptyRef(QUVAX_KIND_AUM, k3900Camera, &ref);
      });
  std::uint32_t changed = 0;
  QuvaxGetPropertyData(ref, aum::kPropPossessionChanged, 0, 0, 0, 4, &changed);
  QuvaxGetPropertySize(ref, aum::kPropPossessedLenses, 0, 0, 0, &type, &size);
  state.counters["possessed"] = static_cast<double>(size / aum::kTextPointerSize);
  QuvaxRelease(ref);
  QuvaxTerminate();
}
BENCHMARK(BM_AumDownloadDetectionVsListing)->Arg(5000)->Arg(50000)->UseManualTime()->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
