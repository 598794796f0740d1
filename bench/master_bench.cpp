// The '.LDT' master list: parsing a master image against copying its bytes,
// and filtering the parsed list for a camera against the parse.
#include <cstring>
#include <memory>
#include <vector>

#include "bench/ratio.h"
#include "lensdata/master/camera_model.h"
#include "lensdata/master/master_resource.h"
#include "platform/module.h"
#include "tests/support/data_root.h"
#include "tests/support/lens_records.h"
#include "tests/support/master_records.h"

namespace {

using quvax::testing::MasterLens;

// The image a benchmark parses: the built-in one (0 records asked), or one
// of that many lenses, each of them in the dictionary.
struct MasterSetup {
  explicit MasterSetup(std::int64_t records) {
    LensDictionary().clear();
    if (records == 0) {
      EnsureLensDictionary();
      quvax::platform::ResourceBytes bytes;
      quvax::platform::FindModuleResource(quvax::platform::GetModuleHandle(), "BIN", 128, &bytes);
      image.assign(bytes.data, bytes.data + bytes.size);
      return;
    }
    // Lens ids spread over categories, focal lengths and names, as a large
    // store file of many lenses would hold them.
    LensRecordList dictionary;
    std::vector<MasterLens> lenses;
    for (std::int64_t i = 0; i < records; ++i) {
      const auto id = static_cast<std::uint16_t>(i + 1);
      const auto wide = static_cast<std::uint16_t>(10 + (i * 7) % 190);
      const auto tele = static_cast<std::uint16_t>(wide + (i % 3) * 50);
      const std::uint32_t category = 1u << (i % 10);
      char name[40];
      std::snprintf(name, sizeof name, "Lens %05lld %u-%umm", static_cast<long long>(i % 9973), wide, tele);
      dictionary.push_back(quvax::testing::MakeLens(id, wide, tele, name, category, 1000 + static_cast<std::uint32_t>(i)));
      lenses.push_back({id, tele, static_cast<std::uint16_t>(tele == wide ? 0 : wide)});
    }
    LensDictionary() = dictionary;
    image = quvax::testing::MakeMasterImage(lenses);
  }
  ~MasterSetup() { LensDictionary().clear(); }

  quvax::testing::DataRoot root;
  std::vector<std::uint8_t> image;
};

void BM_ParseVsMemcpy(benchmark::State& state) {
  MasterSetup setup(state.range(0));
  std::vector<std::uint8_t> copy(setup.image.size());
  std::unique_ptr<CLensMasterResource3500> list;
  quvax::bench::RunAgainstFloor(
      state,
      [&] { benchmark::DoNotOptimize(list->Parse(setup.image.data(), static_cast<std::uint32_t>(setup.image.size()))); },
      [&] {
        std::memcpy(copy.data(), setup.image.data(), setup.image.size());
        benchmark::ClobberMemory();
      },
      [&] { list = std::make_unique<CLensMasterResource3500>(); });
  state.counters["listed"] = static_cast<double>(list->ListedCount());
}
BENCHMARK(BM_ParseVsMemcpy)->Arg(0)->Arg(1000)->Arg(10000)->Arg(65535)->UseManualTime();

void BM_FilterVsParse(benchmark::State& state) {
  MasterSetup setup(state.range(0));
  const CDaxCameraModel camera(0x3120);
  std::unique_ptr<CLensMasterResource3500> list;
  quvax::bench::RunAgainstFloor(
      state, [&] { benchmark::DoNotOptimize(list->FilterForCamera(camera)); },
      [&] { benchmark::DoNotOptimize(list->Parse(setup.image.data(), static_cast<std::uint32_t>(setup.image.size()))); },
      [&] { list = std::make_unique<CLensMasterResource3500>(); });
  state.counters["kept"] = static_cast<double>(list->ListedCount());
}
BENCHMARK(BM_FilterVsParse)->Arg(0)->Arg(10000)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
