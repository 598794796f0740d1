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

// The floor copies the image into memory of its own each round, as the
// parse writes its records into memory it takes: both pay for fresh pages.
void BM_ParseVsMemcpy(benchmark::State& state) {
  MasterSetup setup(state.range(0));
  std::unique_ptr<std::uint8_t[]> copy;
  std::unique_ptr<CLensMasterResource3500> list;
  quvax::bench::RunAgainstFloor(
      state,
      [&] { benchmark::DoNotOptimize(list->Parse(setup.image.data(), static_cast<std::uint32_t>(setup.image.size()))); },
      [&] {
        copy.reset(new std::uint8_t[setup.image.size()]);
        std::memcpy(copy.get(), setup.image.data(), setup.image.size());
        benchmark::DoNotOptimize(copy.get());
        benchmark::ClobberMemory();
      },
      [&] {
        copy.reset();
        list = std::make_unique<CLensMasterResource3500>();
      });
  state.counters["listed"] = static_cast<double>(list->ListedCount());
}
BENCHMARK(BM_ParseVsMemcpy)->Arg(0)->Arg(1000)->Arg(10000)->Arg(65535)->UseManualTime();

// An image whose records are all one lens (a hostile store file of one
// built-in lens copied 65,535 times is as easy to make): every record joins
// a chain of the first.
void BM_ParseOneLensVsMemcpy(benchmark::State& state) {
  quvax::testing::DataRoot root;
  LensDictionary() = {quvax::testing::MakeLens(900, 50, 50, "One", 0x1, 1000),
                      quvax::testing::MakeLens(901, 50, 60, "One", 0x1, 1001)};
  std::vector<MasterLens> lenses;
  for (std::int64_t i = 0; i < state.range(0); ++i) lenses.push_back(i % 2 == 0 ? MasterLens{900, 50, 0} : MasterLens{901, 60, 50});
  const std::vector<std::uint8_t> image = quvax::testing::MakeMasterImage(lenses);
  std::vector<std::uint8_t> copy(image.size());
  std::unique_ptr<CLensMasterResource3500> list;
  quvax::bench::RunAgainstFloor(
      state, [&] { benchmark::DoNotOptimize(list->Parse(image.data(), static_cast<std::uint32_t>(image.size()))); },
      [&] {
        std::memcpy(copy.data(), image.data(), image.size());
        benchmark::ClobberMemory();
      },
      [&] { list = std::make_unique<CLensMasterResource3500>(); });
  state.counters["listed"] = static_cast<double>(list->ListedCount());
  LensDictionary().clear();
}
BENCHMARK(BM_ParseOneLensVsMemcpy)->Arg(20000)->UseManualTime();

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

// The big-endian table runs of every record of an image turned into host
// numbers (what the master loads spend most of their time on), against
// copying the same bytes into the same tables.
void BM_TableRunsVsMemcpy(benchmark::State& state) {
  MasterSetup setup(state.range(0));
  const std::vector<std::uint8_t>& image = setup.image;
  MasterFileHeader header{};
  ReadMasterFileHeader(image.data(), image.size(), &header);
  const MasterRecordLayout layout = MasterRecordLayout::Of(header);
  std::vector<MasterTables> tables(layout.count);
  const std::uint64_t parts = layout.header_size;
  quvax::bench::RunAgainstFloor(
      state,
      [&] {
        for (std::uint32_t i = 0; i < layout.count; ++i) {
          ByteReader reader(image.data(), image.size(), kBigEndian);
          reader.Seek(layout.RecordOffset(i) + parts);
          MasterTables& t = tables[i];
          reader.U16s(t.illumination, kIlluminationValues);
          reader.U32s(t.open_fnumber, kOpenFNumberValues);
          reader.U16s(t.distortion, kDistortionValues);
          reader.U16s(t.chromatic, kChromaticValues);
        }
        benchmark::ClobberMemory();
      },
      [&] {
        for (std::uint32_t i = 0; i < layout.count; ++i) {
          const std::uint8_t* at = image.data() + layout.RecordOffset(i) + parts;
          MasterTables& t = tables[i];
          std::memcpy(t.illumination, at, sizeof t.illumination);
          std::memcpy(t.open_fnumber, at + kMasterPartOffsets[kPartOpenFNumber], sizeof t.open_fnumber);
          std::memcpy(t.distortion, at + kMasterPartOffsets[kPartDistortion], sizeof t.distortion);
          std::memcpy(t.chromatic, at + kMasterPartOffsets[kPartChromatic], sizeof t.chromatic);
        }
        benchmark::ClobberMemory();
      });
}
BENCHMARK(BM_TableRunsVsMemcpy)->Arg(0)->Arg(10000)->UseManualTime();

// One long run of each width, against memcpy of its bytes.
template <typename T>
void BM_LongRunVsMemcpy(benchmark::State& state) {
  const auto count = static_cast<std::size_t>(state.range(0));
  std::vector<std::uint8_t> bytes(count * sizeof(T));
  for (std::size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<std::uint8_t>(i * 131 + 7);
  std::vector<T> values(count);
  quvax::bench::RunAgainstFloor(
      state,
      [&] {
        ByteReader reader(bytes.data(), bytes.size(), kBigEndian);
        if constexpr (sizeof(T) == 2) {
          benchmark::DoNotOptimize(reader.U16s(values.data(), count));
        } else {
          benchmark::DoNotOptimize(reader.U32s(values.data(), count));
        }
        benchmark::ClobberMemory();
      },
      [&] {
        std::memcpy(values.data(), bytes.data(), bytes.size());
        benchmark::ClobberMemory();
      });
}
BENCHMARK(BM_LongRunVsMemcpy<std::uint16_t>)->Arg(800)->Arg(1 << 20)->UseManualTime();
BENCHMARK(BM_LongRunVsMemcpy<std::uint32_t>)->Arg(400)->Arg(1 << 19)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
