// The '.AUM' kind's master correction load (read the image, sort, mark the
// repeats) against memcpy of the image's bytes; and creating an '.AUM'
// reference for a camera (lens list, master load and naming, camera model)
// against that load.
#include <cstdio>
#include <cstring>
#include <vector>

#include "bench/ratio.h"
#include "interface/aum/aum_parser.h"
#include "interface/quvax.h"
#include "lensdata/master/master_correction.h"
#include "lensdata/master/master_image.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "tests/support/data_root.h"

namespace {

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

// The whole reference: built-in lens list (or a store file of range(0)
// lenses when not 0), the built-in master image, named and completed with
// the lenses it lacks.
void BM_AumReferenceVsMasterLoad(benchmark::State& state) {
  quvax::testing::DataRoot root;
  if (state.range(0) != 0) {
    LensRecordList lenses;
    CopyBuiltinLensTable(&lenses, true);
    for (std::int64_t i = static_cast<std::int64_t>(lenses.size()); i < state.range(0); ++i) {
      LensDictionaryRecord lens = lenses[static_cast<std::size_t>(i) % 308];
      lens.lens_id = 0x10000 + static_cast<std::uint32_t>(i);
      std::snprintf(lens.name, sizeof lens.name, "Lens %lld", static_cast<long long>(i));
      // One lens in ten with correction data: each becomes a master record of its own.
      lens.data_code = i % 10 == 0 ? static_cast<std::uint32_t>(10000 + i) : 0;
      lenses.push_back(lens);
    }
    root.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(lenses));
  }
  QuvaxInitialize();
  const NamedImage named = MakeNamedImage(262);
  quvax::bench::RunAgainstFloor(
      state,
      [&] {
        QuvaxRef ref = nullptr;
        QuvaxCreateEmptyRef(QUVAX_KIND_AUM, 0x12345678, &ref);
        QuvaxRelease(ref);
      },
      [&] { LoadMaster(named); });
  QuvaxTerminate();
}
BENCHMARK(BM_AumReferenceVsMasterLoad)->Arg(0)->Arg(100000)->UseManualTime();

}  // namespace

BENCHMARK_MAIN();
