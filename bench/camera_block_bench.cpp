// Reading a full camera block into the adjust data and writing it back,
// each against memcpy of the block's bytes in the same run, for a 3500, a
// 3900 and a 3900 Ex camera. Each camera is full: as many lenses as lens
// blocks, and all entries used (some lenses under 4 lens ids, the rest
// under 3: 40 blocks and 128 entries, or 20 and 64 for the Ex block), over
// a master list of the built-in size with those lenses among its records.
#include <cstring>
#include <memory>
#include <vector>

#include "bench/ratio.h"
#include "lensdata/camera/adjust_data.h"
#include "tests/support/camera_lenses.h"
#include "tests/support/camera_master.h"

namespace {

using quvax::testing::CameraLensSet;

struct FullCamera {
  quvax::testing::MasterListPtr master;
  std::unique_ptr<CLensAdjustData> adjust;
  std::vector<std::uint8_t> block;
};

struct Generation {
  std::int32_t format;
  std::uint32_t camera_model;
};
const Generation kGenerations[] = {{3500, quvax::testing::kCamera3600},
                                   {3900, quvax::testing::kCamera3900},
                                   {3901, quvax::testing::kCamera3901}};

std::unique_ptr<CLensAdjustData> Adjust(std::int32_t format) {
  std::unique_ptr<CLensAdjustData> adjust;
  CreateAdjustData(format, false, &adjust);
  return adjust;
}

// The camera's lenses first, then lenses of one id each up to 262 master records.
FullCamera MakeFullCamera(const Generation& generation) {
  std::unique_ptr<CLensAdjustData> adjust = Adjust(generation.format);
  const CameraGenerationLayout& layout = adjust->GetLayout();
  const std::uint32_t blocks = layout.lens_block_capacity;
  const std::uint32_t four = layout.entry_capacity - 3 * blocks;
  std::vector<std::uint32_t> groups(four, 4);
  groups.insert(groups.end(), blocks - four, 3);
  groups.insert(groups.end(), 262 - layout.entry_capacity, 1);
  const CameraLensSet set = quvax::testing::MakeCameraLensSet(groups);
  LensDictionary() = set.dictionary;
  FullCamera camera;
  camera.master = quvax::testing::MakeMasterList(set.Image(), generation.camera_model);
  camera.adjust = std::move(adjust);
  camera.adjust->ReadCameraBlock(nullptr, 0, camera.master.get());
  for (std::size_t i = 0; i < blocks; ++i) {
    camera.adjust->SetPropertyData(kPropAdjustLensName, static_cast<std::int32_t>(i), 64, set.names[i].c_str());
  }
  std::uint32_t type = 0, size = 0;
  camera.adjust->GetCameraBlockSize(&type, &size);
  camera.block.assign(size, 0);
  camera.adjust->WriteCameraBlock(camera.block.data(), &size);
  return camera;
}

void BM_ReadFullBlockVsMemcpy(benchmark::State& state) {
  const Generation& generation = kGenerations[state.range(0)];
  FullCamera camera = MakeFullCamera(generation);
  std::vector<std::uint8_t> copy(camera.block.size());
  std::unique_ptr<CLensAdjustData> reader = Adjust(generation.format);
  const auto size = static_cast<std::uint32_t>(camera.block.size());
  if (reader->ReadCameraBlock(camera.block.data(), size, camera.master.get()) != 0 ||
      reader->GetLenses().size() != camera.adjust->GetLenses().size()) {
    state.SkipWithError("the full block does not read back");
    return;
  }
  quvax::bench::RunAgainstFloor(
      state,
      [&] { benchmark::DoNotOptimize(reader->ReadCameraBlock(camera.block.data(), size, camera.master.get())); },
      [&] {
        std::memcpy(copy.data(), camera.block.data(), copy.size());
        benchmark::ClobberMemory();
      });
  state.counters["format"] = generation.format;
  state.counters["lenses"] = static_cast<double>(reader->GetLenses().size());
  LensDictionary().clear();
}
BENCHMARK(BM_ReadFullBlockVsMemcpy)->DenseRange(0, 2)->UseManualTime();

void BM_WriteFullBlockVsMemcpy(benchmark::State& state) {
  const Generation& generation = kGenerations[state.range(0)];
  FullCamera camera = MakeFullCamera(generation);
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
  state.counters["format"] = generation.format;
  LensDictionary().clear();
}
BENCHMARK(BM_WriteFullBlockVsMemcpy)->DenseRange(0, 2)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
