// Building a camera ZTA data file from a source of realistic size, against
// reading that source and writing a file of the built file's size.
#include <filesystem>
#include <string>
#include <vector>

#include "bench/ratio.h"
#include "framework/whole_file.h"
#include "lensdata/zta/camera_zta_builder.h"
#include "lensdata/zta/collect_table.h"
#include "tests/support/temp_dir.h"
#include "lensdata/zta/zta_source_file.h"

namespace {

constexpr std::uint32_t kDataCode = 8719;  // three collect rows of one lens; a fourth is added

void BM_BuildCameraZtaVsReadAndWrite(benchmark::State& state) {
  quvax::zta::SourceShape shape;
  // The benchmark argument is the edge of the source's grid, so the two registered runs differ
  // only in how large a source they build from.
  shape.grid_edge = static_cast<std::uint32_t>(state.range(0));
  quvax::zta::SourceDescription source;
  quvax::zta::MakeSourceForDataCode(kDataCode, shape, 1, &source);
  // The copy keeps every field of the last entry except the extender code set below, which has to
  // equal the one given to the added collect row.
  source.entries.push_back(source.entries.back());
  source.entries.back().extender_code = 3;
  LoadCollectTable();
  // Taken by value, so the new code goes into the copy while the row found in the table keeps its
  // own.
  CollectRecord fourth = *FindCollectRecord({-1, kDataCode, 0, 0, -1});
  fourth.fields[kCollectExtenderCode] = 3;
  CollectTable().push_back(fourth);

  quvax::testing::TempDir dir;
  const std::string source_path = dir.Write("source.bin", [&] {
    const auto bytes = quvax::zta::MakeSourceFile(source);
    return std::string(bytes.begin(), bytes.end());
  }());
  const std::string target_path = dir.File("camera.zta");
  const std::string floor_path = dir.File("floor.bin");
  // One build runs untimed first: it shows that the inputs work, and its result gives the floor
  // the number of bytes to write.
  if (BuildCameraZtaFile(source_path.c_str(), target_path.c_str(), -2, -1, -1) != kDaxOk) {
    state.SkipWithError("the build failed");
    return;
  }
  WholeFile target;
  ReadWholeFile(target_path.c_str(), &target);
  // Only the length matters here; the fill byte is arbitrary.
  const std::vector<std::uint8_t> target_sized(target.bytes.size(), 0x5A);
  quvax::bench::RunAgainstFloor(
      state,
      [&] { benchmark::DoNotOptimize(BuildCameraZtaFile(source_path.c_str(), target_path.c_str(), -2, -1, -1)); },
      [&] {
        WholeFile file;
        ReadWholeFile(source_path.c_str(), &file);
        benchmark::DoNotOptimize(file.bytes.data());
        // The floor writes to a path of its own, so it never overwrites the built file.
        WriteWholeFile(floor_path.c_str(), target_sized.data(), target_sized.size());
      });
  state.counters["source_bytes"] = static_cast<double>(std::filesystem::file_size(source_path));
  state.counters["target_bytes"] = static_cast<double>(target.bytes.size());
  // The table outlives this function, so it is emptied here to keep the added row out of the next
  // argument's run.
  CollectTable().clear();
}
BENCHMARK(BM_BuildCameraZtaVsReadAndWrite)->Arg(16)->Arg(32)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
