// Fuzz target: the '.AUM' kind's master correction reader and its sort. The
// input is a master image: the records are read from it, checked against
// the format's own record reader, given dictionary entries cut from the
// same bytes, then sorted and marked. The order has cycles on plausible
// data, so the sort is only held to ending, staying in bounds, answering a
// permutation, and marking exactly the repeats of its own result.
//
// Input: the image. Its record count (word 1) is kept below 256 so one run
// stays quick: more records repeat the same reads and the same merge passes,
// and the fuzzer, which finds new hit counts in longer loops, would spend
// most of its runs at whatever cap there is.
#include <algorithm>
#include <cstring>
#include <string>
#include <tuple>

#include "fuzz/support/fuzz_support.h"
#include "lensdata/master/master_correction.h"
#include "lensdata/master/master_file.h"
#include "tests/support/master_records.h"

namespace {

constexpr std::uint16_t kMaxRecords = 255;

// The dictionary entry of record i: 112 bytes of the input from a place
// that moves with i, the name terminated as every reader of it requires.
LensDictionaryRecord EntryOf(const std::vector<std::uint8_t>& input, std::size_t i) {
  LensDictionaryRecord entry{};
  if (!input.empty()) {
    // The input read round from place i * 37, in as few copies as it wraps.
    auto* bytes = reinterpret_cast<std::uint8_t*>(&entry);
    std::size_t from = i * 37 % input.size();
    for (std::size_t k = 0; k < sizeof entry;) {
      const std::size_t run = std::min(sizeof entry - k, input.size() - from);
      std::memcpy(bytes + k, input.data() + from, run);
      k += run;
      from = 0;
    }
  }
  entry.name[sizeof entry.name - 1] = '\0';
  return entry;
}

using Identity = std::tuple<std::uint32_t, std::uint32_t, std::string>;

std::vector<Identity> Identities(const DaxAberrationCorrectionMaster& master) {
  std::vector<Identity> out;
  for (const DaxLensCorrectionData& r : master.records) {
    out.emplace_back(r.camera_status, r.HeaderLensId(), r.DisplayName());
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  using quvax::testing::MakeMasterImage;
  MasterFileHeader odd = StandardMasterHeader(3900, 2);
  odd.words[kMasterWordPartSizes + kPartIllumination] = 800;
  odd.words[kMasterWordHeaderSize] = 8;
  std::vector<std::uint8_t> cut = MakeMasterImage({{1, 50, 0}, {2, 85, 0}, {3, 200, 70, 1, 1, 1}});
  cut.resize(cut.size() - 100);
  return {
      {"three-records", MakeMasterImage({{1, 50, 0}, {2, 85, 0}, {3, 200, 70, 1, 1, 1}})},
      {"no-records", MakeMasterImage({})},
      {"odd-sizes", WriteMasterImage(odd, {quvax::testing::MakeMasterRecord({4, 24, 0}), quvax::testing::MakeMasterRecord({5, 35, 0})})},
      {"cut-short", cut},
      {"header-only", std::vector<std::uint8_t>(40, 0xFF)},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::vector<std::uint8_t> image(data, data + size);
  if (image.size() >= 4 && (image[2] << 8 | image[3]) > kMaxRecords) {
    image[2] = kMaxRecords >> 8;
    image[3] = kMaxRecords & 0xFF;
  }
  DaxAberrationCorrectionMaster master;
  QUVAX_FUZZ_CHECK(master.Read(image.data(), static_cast<std::uint32_t>(image.size())) == 0);
  QUVAX_FUZZ_CHECK(master.records.size() <= master.header.words[kMasterWordRecordCount]);

  // Where the two views of the format agree on the stride, they agree on the records.
  MasterFileHeader header{};
  if (ReadMasterFileHeader(image.data(), image.size(), &header) && header.Stride() <= 0xFFFF) {
    const MasterRecordLayout layout = MasterRecordLayout::Of(header);
    // This view keeps every record whose bytes read (the header, the blocks
    // declared at their own sizes) lie inside the data: at least those of
    // the whole declared stride, and exactly the ones that fit so.
    std::uint64_t read_extent = kLensDataHeaderSize;
    for (std::size_t part = 0; part < kMasterPartCount; ++part) {
      if (header.part_size(part) != kMasterPartSizes[part]) continue;
      read_extent = std::max<std::uint64_t>(read_extent, std::uint64_t{header.header_size()} + kMasterPartOffsets[part] +
                                                             kMasterPartSizes[part]);
    }
    const auto fits = [&](std::uint64_t i) { return layout.RecordOffset(static_cast<std::uint32_t>(i)) + read_extent <= image.size(); };
    QUVAX_FUZZ_CHECK(master.records.size() >= layout.FittingCount(image.size()));
    QUVAX_FUZZ_CHECK(master.records.empty() || fits(master.records.size() - 1));
    QUVAX_FUZZ_CHECK(master.records.size() == layout.count || !fits(master.records.size()));
    for (std::uint32_t i = 0; i < master.records.size(); ++i) {
      MasterRecordData record{};
      // False when a part this view does not read lies past the data; the rest is read all the same.
      ByteReader reader(image.data(), image.size(), kBigEndian);
      reader.Seek(layout.RecordOffset(i));
      ReadMasterRecord(&reader, layout.header_size, &record);
      QUVAX_FUZZ_CHECK(master.records[i].header.values[0] == record.header.lens_id);
      QUVAX_FUZZ_CHECK(master.records[i].header.values[6] == record.header.lens_id_high);
      QUVAX_FUZZ_CHECK(master.records[i].ExtenderGeneration() == record.header.extender_generation);
      const bool read = header.part_size(kPartChromatic) == kMasterPartSizes[kPartChromatic];
      QUVAX_FUZZ_CHECK(std::memcmp(master.records[i].Tables().chromatic.values, read ? record.tables.chromatic : MasterTables{}.chromatic,
                                   sizeof record.tables.chromatic) == 0);
    }
  }

  for (std::size_t i = 0; i < master.records.size(); ++i) {
    master.records[i].dictionary = EntryOf(image, i);
    master.records[i].camera_status = static_cast<std::uint32_t>(i);  // tells the records apart
  }
  const std::vector<Identity> before = Identities(master);
  const std::vector<LensDictionaryRecord> flags_before = [&] {
    std::vector<LensDictionaryRecord> entries;
    for (const auto& r : master.records) entries.push_back(r.dictionary);
    return entries;
  }();
  master.SortLensList();
  QUVAX_FUZZ_CHECK(Identities(master) == before);
  std::string previous;
  for (const DaxLensCorrectionData& r : master.records) {
    // The sort never changes a record's own entry (its flags included).
    QUVAX_FUZZ_CHECK(std::memcmp(&r.dictionary, &flags_before[r.camera_status], sizeof r.dictionary) == 0);
    const bool repeat = r.DisplayName() == previous || IsAlwaysDuplicateLens(r.dictionary.lens_id);
    QUVAX_FUZZ_CHECK(r.duplicate == (repeat ? 1 : 0));
    previous = r.DisplayName();
  }
  return 0;
}
