// The '.LDT' kind's typical request on a full camera: create a reference for
// the camera (master image parsed and filtered), pass its block, count, read
// every lens's information (each completed from the download folder of
// range(0) files), replace a lens, read the rebuilt block back, release.
// With the folder unchanged (its listing kept from one block to the next)
// against the floor of copying the block and the master image in memory;
// with the folder changed just before (listed anew for each block) against
// the platform's bare listings of the folder as often; and against a
// dictionary of range(0) lenses, on a 3900 Ex camera whose ZTA list names
// its lenses (so every block looks up its data version). The share the
// download-folder lookups take is counted apart.
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "interface/ldt/download_status.h"
#include "interface/ldt/ldt_properties.h"
#include "interface/maintenance/data_folder.h"
#include "interface/quvax.h"
#include "lensdata/dictionary/lens_dictionary.h"
#include "lensdata/camera/extender_codes.h"
#include "lensdata/camera/zta_list.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "lensdata/zta/download_folder.h"
#include "platform/file.h"
#include "tests/support/data_root.h"
#include "tests/support/lens_records.h"
#include "tests/support/master_records.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr std::uint32_t kCameraEx = 0x4001;   // 3901: 64 entries, 20 lens blocks
constexpr std::uint32_t kCamera3600 = 0x3012;  // 3500 blocks: 128 entries, 40 lens blocks
constexpr std::uint32_t kFirstCode = 2000;

// A master image of 360 records, half again the built-in one: lenses of four lens ids
// each (one lens block, four entries in a camera) and single lenses; the
// dictionary names them all.
struct BenchMaster {
  std::vector<std::uint8_t> image;
  LensRecordList dictionary;
  std::vector<std::string> names;  // the listed lenses, in image order
};

BenchMaster MakeBenchMaster() {
  BenchMaster m;
  std::vector<quvax::testing::MasterLens> lenses;
  std::uint32_t code = kFirstCode;
  for (std::uint16_t k = 0; k < 40; ++k) {
    const std::string name = "Quad lens " + std::to_string(k);
    const auto tele = static_cast<std::uint16_t>(50 + k);
    for (std::uint16_t j = 0; j < 4; ++j) {
      const auto id = static_cast<std::uint16_t>(0x1000 + 4 * k + j);
      lenses.push_back({id, tele, 0});
      m.dictionary.push_back(quvax::testing::MakeLens(id, tele, tele, name.c_str(), 0x1, j == 0 ? code++ : 0));
    }
    m.names.push_back(name);
  }
  for (std::uint16_t i = 0; i < 200; ++i) {
    const std::string name = "Single lens " + std::to_string(i);
    const auto id = static_cast<std::uint16_t>(0x3000 + i);
    const auto tele = static_cast<std::uint16_t>(100 + i);
    lenses.push_back({id, tele, 0});
    m.dictionary.push_back(quvax::testing::MakeLens(id, tele, tele, name.c_str(), 0x1, code++));
    m.names.push_back(name);
  }
  m.image = quvax::testing::MakeMasterImage(lenses);
  return m;
}

// The data root with the master image as ".000E.bin", a download folder of
// files downloaded files (every lens's code among them, the rest other
// numbers), the dictionary of the master's lenses and, after them,
// dictionary_lenses others, and the camera's full block, made through the
// library.
class Camera {
 public:
  Camera(std::uint32_t camera, std::size_t files, std::size_t quads, std::size_t singles,
         std::size_t dictionary_lenses = 0)
      : camera_(camera), master_(MakeBenchMaster()) {
    std::vector<std::uint8_t> scrambled = master_.image;
    quvax::store::ScrambleWhole(&scrambled);
    root_.Write(kLensMasterStorePath, scrambled);
    const std::string folder = kDefaultDownloadFolder;
    root_.Write(folder + "/keep.txt", std::string());
    for (std::size_t i = 0; i < files; ++i) {
      const std::uint32_t code = static_cast<std::uint32_t>(i < master_.dictionary.size() ? kFirstCode + i : 20000 + i);
      const quvax::platform::FileHandle file = quvax::platform::OpenFile(
          (folder + "/" + std::to_string(code) + ".bin").c_str(), quvax::platform::FileAccess::Write,
          quvax::platform::FileDisposition::CreateAlways);
      quvax::platform::CloseFile(file);
    }
    LensRecordList dictionary = master_.dictionary;
    for (std::size_t i = 0; i < dictionary_lenses; ++i) {
      const auto id = static_cast<std::uint32_t>(0x8000 + i % 0x8000);
      const auto tele = static_cast<std::uint32_t>(1000 + i / 0x8000);
      dictionary.push_back(quvax::testing::MakeLens(id, tele, tele, "Other lens", 0x1,
                                                    static_cast<std::uint32_t>(30000 + i % 30000), 20));
    }
    LensDictionary() = std::move(dictionary);
    QuvaxInitialize();
    filled_ = Open();
    for (std::size_t k = 0; k < quads + singles; ++k) {
      const std::string& name = master_.names[k < quads ? k : 40 + (k - quads)];
      SetName(filled_, static_cast<std::uint32_t>(k), name);
    }
    block_ = Block(filled_);
    QuvaxGetPropertyData(filled_, ldt::kPropLensCount, 0, 0, 0, sizeof lenses_, &lenses_);
    infos_.resize(lenses_);
    std::vector<ZtaListItem> items;
    for (std::uint32_t i = 0; i < lenses_; ++i) {
      QuvaxGetPropertyData(filled_, ldt::kPropLensInfo, i, 0, 0, sizeof infos_[i], &infos_[i]);
      const LensInfoRecord& info = infos_[i];
      items.push_back(MakeZtaListItem(info.lens_id_data_code >> 16, 0, ZtaExtenderCode(info), 10,
                                      static_cast<std::uint16_t>(BlockDataCode(info))));
    }
    zta_list_ = MakeZtaListImage(items);
  }
  ~Camera() {
    QuvaxRelease(filled_);
    QuvaxTerminate();
    LensDictionary().clear();
    quvax::platform::SetFileClockOffsetForTesting(0);
  }

  // The folder as a host leaves it between requests: unchanged for long
  // (its listing then kept from one block to the next), or changed just now
  // (listed anew for each block).
  static void Unchanged() { quvax::platform::SetFileClockOffsetForTesting(3'600'000'000'000); }
  void ChangedJustNow() const {
    quvax::platform::SetFileClockOffsetForTesting(0);
    const std::string scratch = std::string(kDefaultDownloadFolder) + "/scratch.txt";
    root_.Write(scratch, std::string());
    quvax::platform::DeleteFile(scratch.c_str());
  }

  QuvaxRef Open() const {
    QuvaxRef ref = nullptr;
    QuvaxCreateEmptyRef(QUVAX_KIND_LDT, camera_, &ref);
    return ref;
  }
  static void SetName(QuvaxRef ref, std::uint32_t index, const std::string& name) {
    QuvaxSetPropertyData(ref, ldt::kPropLensName, index, 0, 0, static_cast<std::uint32_t>(name.size() + 1), name.c_str());
  }
  static std::vector<std::uint8_t> Block(QuvaxRef ref) {
    std::uint32_t type = 0, size = 0;
    QuvaxGetPropertySize(ref, ldt::kPropCameraBlock, 0, 0, 0, &type, &size);
    std::vector<std::uint8_t> block(size);
    QuvaxGetPropertyData(ref, ldt::kPropCameraBlock, 0, 0, 0, size, block.data());
    return block;
  }
  // Every lens's information, as the host reads them.
  void ReadLenses(QuvaxRef ref) const {
    std::uint32_t count = 0;
    QuvaxGetPropertyData(ref, ldt::kPropLensCount, 0, 0, 0, sizeof count, &count);
    for (std::uint32_t i = 0; i < count; ++i) {
      LensInfoRecord info;
      QuvaxGetPropertyData(ref, ldt::kPropLensInfo, i, 0, 0, sizeof info, &info);
      benchmark::DoNotOptimize(info);
    }
  }
  // with_zta_list: the camera's ZTA list naming every lens it holds, handed
  // over after its block, as a 3900 Ex camera's host does.
  void TypicalRequest(bool with_zta_list = false) const {
    QuvaxRef ref = Open();
    QuvaxSetPropertyData(ref, ldt::kPropCameraBlock, 0, 0, 0, static_cast<std::uint32_t>(block_.size()), block_.data());
    if (with_zta_list) {
      QuvaxSetPropertyData(ref, ldt::kPropCameraZtaList, 0, 0, 0, static_cast<std::uint32_t>(zta_list_.size()),
                           zta_list_.data());
    }
    ReadLenses(ref);
    // The last lens replaced by a single lens the camera does not hold.
    SetName(ref, lenses_ - 1, master_.names.back());
    benchmark::DoNotOptimize(Block(ref));
    QuvaxRelease(ref);
  }
  // What the completions take from the download folder: the lookup of the
  // block's file (and the version of the file found) once per block.
  void Lookups() const {
    for (LensInfoRecord info : infos_) {
      std::uint32_t version = 0;
      UpdateLensDownloadStatus(&info, &version);
      benchmark::DoNotOptimize(version);
    }
  }
  void BareListings() const {
    for (std::uint32_t i = 0; i < lenses_; ++i) {
      std::vector<quvax::platform::DirectoryEntry> entries;
      quvax::platform::ListDirectory(GetDownloadFolder().c_str(), &entries);
      benchmark::DoNotOptimize(entries.data());
    }
  }
  void CopyImageAndBlock(std::vector<std::uint8_t>* copy) const {
    copy->resize(master_.image.size() + block_.size());
    std::memcpy(copy->data(), master_.image.data(), master_.image.size());
    std::memcpy(copy->data() + master_.image.size(), block_.data(), block_.size());
    benchmark::DoNotOptimize(copy->data());
  }

  // The reference the lenses were added to (also past what a block can hold).
  QuvaxRef filled() const { return filled_; }
  std::uint32_t lenses() const { return lenses_; }
  std::uint32_t entries() const { return block_.size() >= 4 ? block_[2] | block_[3] << 8 : 0; }

 private:
  quvax::testing::DataRoot root_;
  std::uint32_t camera_;
  BenchMaster master_;
  std::vector<std::uint8_t> block_;
  std::vector<std::uint8_t> zta_list_;
  std::uint32_t lenses_ = 0;
  std::vector<LensInfoRecord> infos_;
  QuvaxRef filled_ = nullptr;
};

// The request against its floor, with the share its download-folder lookups
// take counted in the same rounds; prepare runs before each round, untimed.
template <typename Floor, typename Prepare>
void RequestAgainstFloor(benchmark::State& state, const Camera& camera, bool with_zta_list, Floor floor,
                         Prepare prepare) {
  double work = 0, floor_time = 0, lookups = 0;
  for (auto _ : state) {
    prepare();
    const auto t0 = Clock::now();
    floor();
    const auto t1 = Clock::now();
    camera.TypicalRequest(with_zta_list);
    const auto t2 = Clock::now();
    prepare();
    const auto t3 = Clock::now();
    camera.Lookups();
    const auto t4 = Clock::now();
    floor_time += std::chrono::duration<double>(t1 - t0).count();
    work += std::chrono::duration<double>(t2 - t1).count();
    lookups += std::chrono::duration<double>(t4 - t3).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  state.counters["x_floor"] = floor_time > 0 ? work / floor_time : 0;
  state.counters["lookup_share"] = work > 0 ? lookups / work : 0;
  state.counters["lenses"] = camera.lenses();
  state.counters["entries"] = camera.entries();
}

// The request with the folder unchanged, against copying the master image
// and the block.
void KeptListingRequestVsMemcpy(benchmark::State& state, const Camera& camera, bool with_zta_list) {
  std::vector<std::uint8_t> copy;
  Camera::Unchanged();
  camera.ReadLenses(camera.filled());  // the listing to keep
  RequestAgainstFloor(state, camera, with_zta_list, [&] { camera.CopyImageAndBlock(&copy); }, [] {});
}

// A 3600 camera's 40 lenses.
void BM_TypicalRequestKeptListingVsMemcpy(benchmark::State& state) {
  KeptListingRequestVsMemcpy(state, Camera(kCamera3600, static_cast<std::size_t>(state.range(0)), 0, 40), false);
}
BENCHMARK(BM_TypicalRequestKeptListingVsMemcpy)
    ->Arg(1000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The same with the folder changed just before each request: each block
// lists it anew, against the platform's bare listings of it as often.
void BM_TypicalRequestFreshListingVsBareListings(benchmark::State& state) {
  const Camera camera(kCamera3600, static_cast<std::size_t>(state.range(0)), 0, 40);
  std::vector<std::uint8_t> copy;
  RequestAgainstFloor(
      state, camera, false,
      [&] {
        camera.CopyImageAndBlock(&copy);
        camera.BareListings();
      },
      [&] { camera.ChangedJustNow(); });
}
BENCHMARK(BM_TypicalRequestFreshListingVsBareListings)
    ->Arg(100)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// A 3900 Ex camera's 16 lenses of four lens ids, all in its ZTA list, each
// looked up in a dictionary of range(0) more lenses; the folder unchanged.
void BM_TypicalRequestDictionaryVsMemcpy(benchmark::State& state) {
  KeptListingRequestVsMemcpy(state, Camera(kCameraEx, 1000, 16, 0, static_cast<std::size_t>(state.range(0))), true);
}
BENCHMARK(BM_TypicalRequestDictionaryVsMemcpy)
    ->Arg(10000)
    ->Arg(1000000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// 128 lenses read one by one, each completed from a fresh listing (the
// folder changed just before), against the platform's bare listings of the
// same folder as often.
void BM_LensInformationOf128LensesVsBareListings(benchmark::State& state) {
  const Camera camera(kCamera3600, static_cast<std::size_t>(state.range(0)), 0, 128);
  quvax::bench::RunAgainstFloor(
      state, [&] { camera.ReadLenses(camera.filled()); }, [&] { camera.BareListings(); },
      [&] { camera.ChangedJustNow(); });
  state.counters["lenses"] = camera.lenses();
}
BENCHMARK(BM_LensInformationOf128LensesVsBareListings)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
