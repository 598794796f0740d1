// Reading a full camera block into the adjust data and writing it back,
// each against memcpy of the block's bytes in the same run. The camera holds
// 40 lenses in 40 lens blocks and 128 entries (8 lenses under 4 lens ids,
// 32 under 3), over a master list of the built-in size with those lenses
// among its records.
#include <cstring>
#include <memory>
#include <vector>

#include "bench/ratio.h"
#include "lensdata/camera/adjust_data_3500.h"
#include "tests/support/camera_lenses.h"
#include "tests/support/camera_master.h"

namespace {

using quvax::testing::CameraLensSet;

struct FullCamera {
  quvax::testing::MasterListPtr master;
  std::unique_ptr<CLensAdjustData> adjust;
  std::vector<std::uint8_t> block;
};

// The 40 camera lenses first, then lenses of one id each up to 262 master records.
FullCamera MakeFullCamera() {
  std::vector<std::uint32_t> groups(8, 4);
  groups.insert(groups.end(), 32, 3);
  groups.insert(groups.end(), 262 - 128, 1);
  const CameraLensSet set = quvax::testing::MakeCameraLensSet(groups);
  LensDictionary() = set.dictionary;
  FullCamera camera;
  camera.master = quvax::testing::MakeMasterList(set.Image(), quvax::testing::kCamera3600);
  camera.adjust.reset(new CLensAdjustData3500);
  camera.adjust->ReadCameraBlock(nullptr, 0, camera.master.get());
  for (std::size_t i = 0; i < 40; ++i) {
    camera.adjust->SetPropertyData(kPropAdjustLensName, static_cast<std::int32_t>(i), 64, set.names[i].c_str());
  }
  std::uint32_t type = 0, size = 0;
  camera.adjust->GetCameraBlockSize(&type, &size);
  camera.block.assign(size, 0);
  camera.adjust->WriteCameraBlock(camera.block.data(), &size);
  return camera;
}

void BM_ReadFull3500BlockVsMemcpy(benchmark::State& state) {
  FullCamera camera = MakeFullCamera();
  std::vector<std::uint8_t> copy(camera.block.size());
  CLensAdjustData3500 reader;
  const auto size = static_cast<std::uint32_t>(camera.block.size());
  if (reader.ReadCameraBlock(camera.block.data(), size, camera.master.get()) != 0 ||
      reader.GetLenses().size() != 40) {
    state.SkipWithError("the full block does not read back");
    return;
  }
  quvax::bench::RunAgainstFloor(
      state,
      [&] { benchmark::DoNotOptimize(reader.ReadCameraBlock(camera.block.data(), size, camera.master.get())); },
      [&] {
        std::memcpy(copy.data(), camera.block.data(), copy.size());
        benchmark::ClobberMemory();
      });
  state.counters["lenses"] = static_cast<double>(reader.GetLenses().size());
  LensDictionary().clear();
}
BENCHMARK(BM_ReadFull3500BlockVsMemcpy)->UseManualTime();

void BM_WriteFull3500BlockVsMemcpy(benchmark::State& state) {
  FullCamera camera = MakeFullCamera();
  std::vector<std::uint8_t> out(camera.block.size());
  std::vector<std::uint8_t> copy(camera.block.size());
  const auto size = static_cast<std::uint32_t>(out.size());
  if (camera.adjust->WriteCameraBlock(out.data(), &size) != 0 || out != camera.block) {
    state.SkipWithError("the full block does not write");
    return;
  }
  quvax::bench::RunAgainstFloor(
      state, [&] { benchmark::DoNotOptimize(camera.adjust->WriteCameraBlock(out.data(), &size)); },
      [&] {
        std::memcpy(copy.data(), camera.block.data(), copy.size());
        benchmark::ClobberMemory();
      });
  LensDictionary().clear();
}
BENCHMARK(BM_WriteFull3500BlockVsMemcpy)->UseManualTime();

}  // namespace
BENCHMARK_MAIN();
