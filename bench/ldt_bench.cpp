// The '.LDT' kind's typical request on a full camera: create a reference for
// the camera (master image parsed and filtered), pass its block, count, read
// every lens's information (each completed from a fresh listing of a
// download folder of range(0) files), replace a lens, read the rebuilt block
// back, release. Against the floor of copying the block and the master
// image in memory; the share the download-folder listings take is counted
// apart. And the lens information of a camera of 128 lenses, each block
// listing the folder, against the bare listings of the platform.
#include <chrono>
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
// numbers), and the camera's full block, made through the library.
class Camera {
 public:
  Camera(std::uint32_t camera, std::size_t files, std::size_t quads, std::size_t singles)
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
    LensDictionary() = master_.dictionary;
    QuvaxInitialize();
    filled_ = Open();
    for (std::size_t k = 0; k < quads + singles; ++k) {
      const std::string& name = master_.names[k < quads ? k : 40 + (k - quads)];
      SetName(filled_, static_cast<std::uint32_t>(k), name);
    }
    block_ = Block(filled_);
    QuvaxGetPropertyData(filled_, ldt::kPropLensCount, 0, 0, 0, sizeof lenses_, &lenses_);
    infos_.resize(lenses_);
    for (std::uint32_t i = 0; i < lenses_; ++i) {
      QuvaxGetPropertyData(filled_, ldt::kPropLensInfo, i, 0, 0, sizeof infos_[i], &infos_[i]);
    }
  }
  ~Camera() {
    QuvaxRelease(filled_);
    QuvaxTerminate();
    LensDictionary().clear();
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
  void TypicalRequest() const {
    QuvaxRef ref = Open();
    QuvaxSetPropertyData(ref, ldt::kPropCameraBlock, 0, 0, 0, static_cast<std::uint32_t>(block_.size()), block_.data());
    ReadLenses(ref);
    // The last lens replaced by a single lens the camera does not hold.
    SetName(ref, lenses_ - 1, master_.names.back());
    benchmark::DoNotOptimize(Block(ref));
    QuvaxRelease(ref);
  }
  // What the completions take from the download folder: its listing (and
  // the version of the file found) once per lens information block.
  void Listings() const {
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

  // The reference the lenses were added to (also past what a block can hold).
  QuvaxRef filled() const { return filled_; }
  const std::vector<std::uint8_t>& image() const { return master_.image; }
  const std::vector<std::uint8_t>& block() const { return block_; }
  std::uint32_t lenses() const { return lenses_; }
  std::uint32_t entries() const { return block_.size() >= 4 ? block_[2] | block_[3] << 8 : 0; }

 private:
  quvax::testing::DataRoot root_;
  std::uint32_t camera_;
  BenchMaster master_;
  std::vector<std::uint8_t> block_;
  std::uint32_t lenses_ = 0;
  std::vector<LensInfoRecord> infos_;
  QuvaxRef filled_ = nullptr;
};

void BM_TypicalRequestVsMemcpy(benchmark::State& state) {
  // 16 lenses of four lens ids: the Ex block's 64 entries in 16 of its 20 lens blocks.
  const Camera camera(kCameraEx, static_cast<std::size_t>(state.range(0)), 16, 0);
  std::vector<std::uint8_t> copy(camera.image().size() + camera.block().size());
  double work = 0, floor = 0, listing = 0;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    std::memcpy(copy.data(), camera.image().data(), camera.image().size());
    std::memcpy(copy.data() + camera.image().size(), camera.block().data(), camera.block().size());
    benchmark::DoNotOptimize(copy.data());
    const auto t1 = Clock::now();
    camera.TypicalRequest();
    const auto t2 = Clock::now();
    camera.Listings();
    const auto t3 = Clock::now();
    floor += std::chrono::duration<double>(t1 - t0).count();
    work += std::chrono::duration<double>(t2 - t1).count();
    listing += std::chrono::duration<double>(t3 - t2).count();
    state.SetIterationTime(std::chrono::duration<double>(t2 - t1).count());
  }
  state.counters["x_floor"] = floor > 0 ? work / floor : 0;
  state.counters["listing_share"] = work > 0 ? listing / work : 0;
  state.counters["lenses"] = camera.lenses();
  state.counters["entries"] = camera.entries();
}
BENCHMARK(BM_TypicalRequestVsMemcpy)->Arg(0)->Arg(1000)->UseManualTime()->Unit(benchmark::kMillisecond);

// 128 lenses read one by one, each completed from a fresh listing, against
// the platform's bare listings of the same folder as often.
void BM_LensInformationOf128LensesVsBareListings(benchmark::State& state) {
  const Camera camera(kCamera3600, static_cast<std::size_t>(state.range(0)), 0, 128);
  quvax::bench::RunAgainstFloor(state, [&] { camera.ReadLenses(camera.filled()); }, [&] { camera.BareListings(); });
  state.counters["lenses"] = camera.lenses();
}
BENCHMARK(BM_LensInformationOf128LensesVsBareListings)
    ->Arg(1000)
    ->Arg(5000)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
