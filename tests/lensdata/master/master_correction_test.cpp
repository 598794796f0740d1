/*
 * Checks reading, ordering and marking of master correction records against images built in
 * memory. MakeMasterRecord and WriteMasterImage produce the bytes, ReadImage passes them to Read,
 * and ExpectHolds compares the result with the source record field by field. The sorting tests
 * skip the image: Record wraps a dictionary entry directly, SortLensList orders the list and sets
 * the duplicate marks, and Names shows the resulting order. The two halves meet only in the record
 * type, because the reader leaves the dictionary entry and the duplicate mark at zero.
 */
#include "lensdata/master/master_correction.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "lensdata/dictionary/lens_list_store.h"
#include "resources/catalogue.h"
#include "tests/support/lens_records.h"
#include "tests/support/master_records.h"

namespace {

using quvax::testing::MakeLens;
using quvax::testing::MakeMasterImage;
using quvax::testing::MakeMasterRecord;
using quvax::testing::MasterLens;

// The size is clamped to the image, so the default SIZE_MAX means the whole of it and a smaller
// value cuts the end off without copying. A status of 0 is expected for cut images too: missing
// bytes show up as fewer records, not as an error. The check is an EXPECT because ASSERT cannot be
// used in a function that returns a value.
DaxAberrationCorrectionMaster ReadImage(const std::vector<std::uint8_t>& image, std::size_t size = SIZE_MAX) {
  DaxAberrationCorrectionMaster master;
  EXPECT_EQ(master.Read(image.data(), static_cast<std::uint32_t>(std::min(size, image.size()))), 0u);
  return master;
}

// The record as the master view holds it, for comparing with what was written.
void ExpectHolds(const DaxLensCorrectionData& got, const MasterRecordData& want, bool illumination = true,
                 bool color_blur = true) {
  EXPECT_EQ(got.header.values[0], want.header.lens_id);
  EXPECT_EQ(got.header.values[1], want.header.data_version);
  EXPECT_EQ(got.header.values[2], want.header.first_focal);
  EXPECT_EQ(got.header.values[3], want.header.second_focal);
  EXPECT_EQ(got.header.values[6], want.header.lens_id_high);
  EXPECT_EQ(got.header.bytes[0], want.header.byte16);
  EXPECT_EQ(got.ExtenderGeneration(), want.header.extender_generation);
  // The two flags leave out a block that the image does not hold intact: one the reader skipped,
  // or one overwritten by the following record.
  if (illumination) {
    EXPECT_EQ(std::memcmp(got.Tables().illumination.values, want.tables.illumination, sizeof want.tables.illumination), 0);
  }
  EXPECT_EQ(std::memcmp(got.Tables().open_fnumber.values, want.tables.open_fnumber, sizeof want.tables.open_fnumber), 0);
  EXPECT_EQ(std::memcmp(got.Tables().distortion.values, want.tables.distortion, sizeof want.tables.distortion), 0);
  EXPECT_EQ(std::memcmp(got.Tables().chromatic.values, want.tables.chromatic, sizeof want.tables.chromatic), 0);
  if (color_blur) {
    // Only the first 32 of the 48 bytes can be compared raw. The other 16 are kept as eight 16-bit
    // numbers, not as the bytes of the file, so a memcmp over them would depend on the byte order
    // of the machine.
    EXPECT_EQ(std::memcmp(got.Tables().color_blur.bytes, want.tables.color_blur, 32), 0);
  }
}

bool AllZero(const void* data, std::size_t size) {
  const auto* p = static_cast<const std::uint8_t*>(data);
  return std::all_of(p, p + size, [](std::uint8_t b) { return b == 0; });
}

// ---- the reader ------------------------------------------------------------------

TEST(MasterCorrectionReader, RecordsAtTheirStrideInFileOrder) {
  // MasterLens takes the tele end before the wide end, so the second entry is a 70 to 200 mm lens;
  // its last value, 15, is the data version. The dictionary helper MakeLens takes the two ends the
  // other way round.
  const std::vector<MasterLens> lenses = {{0x1001, 50, 0}, {0x1002, 200, 70, 1, 1, 1, 15}, {0x1003, 85, 0}};
  std::vector<MasterRecordData> written;
  for (std::uint32_t i = 0; i < lenses.size(); ++i) written.push_back(MakeMasterRecord(lenses[i], i + 1));
  // The high half must be set before the image is written. Together with the low half 0x1002 it
  // gives the full id 0x11002 expected below.
  written[1].header.lens_id_high = 1;
  // The first record behind a gap: word 2 says where they start.
  MasterFileHeader header = StandardMasterHeader(3900, 3);
  header.words[kMasterWordFirstRecord] = 100;
  const std::vector<std::uint8_t> image = WriteMasterImage(header, written);
  ASSERT_EQ(image.size(), 100u + 3 * 2752);

  const DaxAberrationCorrectionMaster master = ReadImage(image);
  EXPECT_EQ(master.header.words[0], 3900u);
  EXPECT_EQ(master.header.words[1], 3u);
  ASSERT_EQ(master.records.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    ExpectHolds(master.records[i], written[i]);
    EXPECT_EQ(master.records[i].duplicate, 0u);
    EXPECT_EQ(master.records[i].dictionary.lens_id, 0u);  // named later, by the parser
  }
  EXPECT_EQ(master.records[1].HeaderLensId(), 0x11002u);
  EXPECT_EQ(master.records[1].HeaderTele(), 200u);
  EXPECT_EQ(master.records[1].HeaderWide(), 70u);
  EXPECT_EQ(master.records[1].HeaderDataVersion(), 15u);
}

TEST(MasterCorrectionReader, EmptyShortAndTruncatedImages) {
  EXPECT_TRUE(ReadImage(MakeMasterImage({})).records.empty());
  const std::vector<std::uint8_t> image = MakeMasterImage({{1, 50, 0}, {2, 85, 0}, {3, 100, 0}});
  ASSERT_EQ(image.size(), 48u + 3 * 2752);
  const std::pair<std::size_t, std::size_t> cases[] = {
      {image.size(), 3}, {image.size() - 1, 2}, {48 + 2 * 2752, 2}, {48 + 2752, 1}, {48 + 2751, 0}, {48, 0}, {47, 0}, {0, 0}};
  for (const auto& [size, records] : cases) {
    const DaxAberrationCorrectionMaster master = ReadImage(image, size);
    EXPECT_EQ(master.records.size(), records) << size;
    if (!master.records.empty()) {
      // The lens ids run 1, 2, 3 in file order, so the id of the last record kept equals the
      // count. This shows that records are dropped from the end.
      EXPECT_EQ(master.records.back().header.values[0], records);
    }
  }
}

TEST(MasterCorrectionReader, ABlockDeclaredOtherwiseStaysZero) {
  const MasterRecordData first = MakeMasterRecord({1, 50, 0}, 1);
  const MasterRecordData second = MakeMasterRecord({2, 85, 0}, 2);
  MasterFileHeader header = StandardMasterHeader(3900, 2);
  // 800 instead of 832 makes the reader skip the table and shortens the stride from 2752 to 2720.
  header.words[kMasterWordPartSizes + kPartIllumination] = 800;
  // The writer leaves the illumination out; the others stay at their fixed places.
  const std::vector<std::uint8_t> image = WriteMasterImage(header, {first, second});
  const DaxAberrationCorrectionMaster master = ReadImage(image);
  ASSERT_EQ(master.records.size(), 2u);
  for (std::size_t i = 0; i < 2; ++i) {
    const DaxLensCorrectionData& record = master.records[i];
    EXPECT_TRUE(AllZero(record.Tables().illumination.values, sizeof record.Tables().illumination.values)) << i;
    // The stride follows the declared sizes, 32 bytes short of the fixed
    // ones: the second record begins over the first one's colour blur.
    ExpectHolds(record, i == 0 ? first : second, false, i == 1);
  }
  EXPECT_EQ(header.Stride(), 2720u);
}

// A block declared larger than its own is not read, and so needs no bytes:
// the last record is kept when every byte read of it lies inside the data,
// wherever its declared stride would end.
TEST(MasterCorrectionReader, TheLastRecordNeedsOnlyTheBytesRead) {
  const MasterRecordData first = MakeMasterRecord({1, 50, 0}, 1);
  const MasterRecordData second = MakeMasterRecord({2, 85, 0}, 2);
  struct Case {
    MasterPart part;
    std::uint16_t declared;
    std::uint32_t read_extent;  // from a record's start: the header, the blocks read
  };
  const Case cases[] = {
      {kPartIllumination, 900, 2752},  // the illumination is skipped, the rest read at their places
      {kPartColorBlur, 100, 2704},     // the colour blur is skipped: the chromatic table ends the record
      {kPartChromatic, 0, 2752},       // the colour blur is still read behind the chromatic table's place
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.part << " declared " << c.declared);
    MasterFileHeader header = StandardMasterHeader(3900, 2);
    header.words[kMasterWordPartSizes + c.part] = c.declared;
    const std::uint32_t stride = header.Stride();
    const std::vector<std::uint8_t> image = WriteMasterImage(header, {first, second});
    // The second record starts one stride after the first but needs only its read extent. For an
    // illumination size of 900 the stride is 2820, so 48 + 2820 + 2752 = 5620 bytes are enough for
    // two records, although two full strides would end at 5688.
    const std::size_t enough = 48 + stride + c.read_extent;
    ASSERT_GE(image.size(), enough);
    // The limits are tried in pairs, exactly enough and one byte less, first for the second record
    // and then for the first one alone.
    const std::pair<std::size_t, std::size_t> sizes[] = {{enough, 2}, {enough - 1, 1}, {48 + c.read_extent, 1},
                                                         {48 + c.read_extent - 1, 0}};
    for (const auto& [size, records] : sizes) {
      const DaxAberrationCorrectionMaster master = ReadImage(image, size);
      ASSERT_EQ(master.records.size(), records) << size;
      if (records == 2) {
        // Id 2 shows that the second record was looked for at the declared stride, not at the
        // fixed 2752.
        EXPECT_EQ(master.records[1].header.values[0], 2u);
      }
    }
  }
}

TEST(MasterCorrectionReader, ColorBlurLayout) {
  MasterRecordData record = MakeMasterRecord({1, 50, 0});
  // With byte i holding the value i, a wrong offset or a swapped pair shows directly: bytes 0x20
  // and 0x21 are stored big-endian and must become the number 0x2021.
  for (std::uint8_t i = 0; i < kColorBlurBytes; ++i) record.tables.color_blur[i] = i;
  const DaxAberrationCorrectionMaster master = ReadImage(WriteMasterImage(StandardMasterHeader(3900, 1), {record}));
  ASSERT_EQ(master.records.size(), 1u);
  const DaxColorBlur& blur = master.records[0].Tables().color_blur;
  for (std::uint8_t i = 0; i < 32; ++i) EXPECT_EQ(blur.bytes[i], i);
  EXPECT_EQ(blur.values[0], 0x2021u);
  EXPECT_EQ(blur.values[7], 0x2E2Fu);
  // Handed out in the file's order, the values little-endian.
  std::uint8_t out[48] = {};
  // A buffer one byte too small is refused with status 100 before anything is written to it, so a
  // caller never gets a partial block.
  EXPECT_EQ(blur.Get(out, 47), 100u);
  EXPECT_TRUE(AllZero(out, sizeof out));
  ASSERT_EQ(blur.Get(out, sizeof out), 0u);
  EXPECT_EQ(out[31], 31u);
  EXPECT_EQ(out[32], 0x21u);
  EXPECT_EQ(out[33], 0x20u);
}

TEST(MasterCorrectionBlocks, ByteOrderSelectorsAndCameraOrder) {
  const std::uint8_t source[4] = {0x12, 0x34, 0x56, 0x78};
  // 0x4949 and 0 read the bytes 12 34 as 0x3412; 0x4D4D, and here also the arbitrary 0x1234, read
  // them as 0x1234.
  const std::pair<std::uint32_t, std::uint16_t> cases[] = {
      {0x4D4D, 0x1234}, {0x1234, 0x1234}, {0x4949, 0x3412}, {0, 0x3412}};
  for (const auto& [order, first] : cases) {
    DaxDistortion block;
    EXPECT_EQ(block.Read(source, sizeof source, order), 167u) << order;  // short: the block stays zero
    EXPECT_TRUE(AllZero(block.values, sizeof block.values));
    CTblFileContainerHeader header;
    // The file header needs its full 48 bytes, so the four source bytes are padded with zeros;
    // only word 0 is of interest.
    std::vector<std::uint8_t> words(48, 0);
    std::copy(std::begin(source), std::end(source), words.begin());
    EXPECT_EQ(header.Read(words.data(), 48, order), 0u);
    EXPECT_EQ(header.words[0], first) << order;
  }
  DaxOpenFNum open;
  // The temporary vector lives until the end of the full expression, so its data stays valid
  // during Read. The first value is replaced afterwards so that its four bytes differ and the
  // little-endian output can be recognised.
  EXPECT_EQ(open.Read(std::vector<std::uint8_t>(16, 0x01).data(), 16, 0x4D4D), 0u);
  open.values[0] = 0x01020304;
  std::uint8_t out[16];
  EXPECT_EQ(open.GetSize(), 16u);
  EXPECT_EQ(open.Get(out, 15), 100u);
  ASSERT_EQ(open.Get(out, sizeof out), 0u);
  EXPECT_EQ(out[0], 0x04);
  EXPECT_EQ(out[3], 0x01);
  const std::uint32_t sizes[] = {DaxPeripheralIllumination().GetSize(), DaxDistortion().GetSize(),
                                 DaxChromatic().GetSize(), DaxColorBlur().GetSize()};
  // These four sizes with the 16 bytes of the open F-number make 2720; the 32-byte record header
  // brings the fixed record to 2752.
  EXPECT_EQ(std::vector<std::uint32_t>(std::begin(sizes), std::end(sizes)), (std::vector<std::uint32_t>{832, 224, 1600, 48}));
  EXPECT_EQ(kMasterRecordFixedSize, 2752u);
}

// ---- the order, the sort and the duplicate marks ------------------------------------

DaxLensCorrectionData Record(const LensDictionaryRecord& lens) {
  // Only the dictionary part is filled in. The order, the display name and the duplicate marks
  // tested below have to work from that alone.
  DaxLensCorrectionData record;
  record.dictionary = lens;
  return record;
}

std::vector<std::string> Names(const DaxAberrationCorrectionMaster& master) {
  std::vector<std::string> names;
  for (const auto& record : master.records) names.push_back(record.DisplayName());
  return names;
}

TEST(LessLensCorrectionData, TheLensListsOrder) {
  struct Case {
    LensDictionaryRecord a, b;
    bool less;
  };
  // MakeLens takes id, wide end, tele end, name, flags and data code; the last argument, where
  // given, is the open F-number. Several cases are built so that a later criterion would give the
  // opposite answer, which shows which one decides. Complete ties must give false in both
  // directions, as a less-than needs.
  const Case cases[] = {
      // category first
      {MakeLens(1, 800, 800, "B", 0x1, 1), MakeLens(2, 10, 10, "A", 0x2, 2), true},
      // one name in the newer mount: the smaller extender factor first, whatever the focal lengths
      {MakeLens(1, 560, 560, "N", 0x200 | kLensFlagExtender14x, 1), MakeLens(1, 400, 400, "N", 0x200, 2), false},
      {MakeLens(1, 400, 400, "N", 0x200, 2), MakeLens(1, 560, 560, "N", 0x200 | kLensFlagExtender14x, 1), true},
      // base wide end: 560 mm with a 1.4x extender is a 400 mm lens
      {MakeLens(1, 560, 560, "Z", 0x1 | kLensFlagExtender14x, 1), MakeLens(2, 500, 500, "A", 0x1, 2), true},
      // the same lens id: tele is skipped, the name decides
      {MakeLens(7, 24, 100, "B", 0x1, 1), MakeLens(7, 24, 70, "A", 0x1, 2), false},
      // different lenses: the tele end decides before the name
      {MakeLens(7, 24, 100, "A", 0x1, 1), MakeLens(8, 24, 70, "B", 0x1, 2), false},
      // then the open F-number, then the factor
      {MakeLens(7, 50, 50, "A", 0x1, 1, 10, 1.4), MakeLens(8, 50, 50, "A", 0x1, 2, 10, 1.8), true},
      {MakeLens(7, 50, 50, "A+KRV", 0x1, 1), MakeLens(8, 50, 50, "A+KRV", 0x1, 2), false},
      // an open F-number that is no number decides nothing: the factor does
      {MakeLens(7, 50, 50, "A", 0x1, 1, 10, std::nan("")), MakeLens(7, 70, 70, "A", 0x1 | kLensFlagExtender14x, 2, 10, std::nan("")), true},
      {MakeLens(7, 70, 70, "A", 0x1 | kLensFlagExtender14x, 2, 10, std::nan("")), MakeLens(7, 50, 50, "A", 0x1, 1, 10, 2.8), false},
      {MakeLens(7, 50, 50, "A", 0x1, 1, 10, 2.8), MakeLens(7, 70, 70, "A", 0x1 | kLensFlagExtender14x, 2, 10, std::nan("")), true},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(LessLensCorrectionData(Record(cases[i].a), Record(cases[i].b)), cases[i].less) << i;
    // The record comparison must agree with the one for bare dictionary entries, or the master
    // list and the lens list would show the same lenses in different orders.
    EXPECT_EQ(LessLensCorrectionData(Record(cases[i].a), Record(cases[i].b)),
              LessLensDictionaryRecord(cases[i].a, cases[i].b)) << i;
  }
}

TEST(MasterCorrectionSort, AdaptersLastWithTheirOwnFlags) {
  DaxAberrationCorrectionMaster master;
  // The adapter comes first in the input, so the sort has to move it. Its flags are read again
  // afterwards to show that sending it to the end leaves the stored value alone.
  master.records = {Record(MakeLens(1, 50, 50, "Adapter", 0x80, 0)), Record(MakeLens(2, 20, 20, "Newer", 0x200, 3)),
                    Record(MakeLens(3, 85, 85, "Plain", 0x1, 4)), Record(MakeLens(4, 50, 50, "Odd", 0x8000, 5))};
  master.SortLensList();
  EXPECT_EQ(Names(master), (std::vector<std::string>{"Plain", "Newer", "Adapter", "Odd"}));
  EXPECT_EQ(master.records[2].dictionary.flags, 0x80u);
  EXPECT_EQ(master.records[3].dictionary.flags, 0x8000u);  // never turned into an adapter
}

TEST(MasterCorrectionSort, CyclicOrdersStillEndInBounds) {
  // Equal base wide ends: b < a (one lens id, by name), a < c and c < b (by tele).
  const LensDictionaryRecord a = MakeLens(1, 24, 70, "Z", 0x1, 1);
  const LensDictionaryRecord b = MakeLens(1, 24, 100, "A", 0x1, 2);
  const LensDictionaryRecord c = MakeLens(2, 24, 80, "M", 0x1, 3);
  // These three results form a ring, b < a < c < b: name A before Z, then tele 70 before 80, then
  // 80 before 100. The order is therefore no strict weak ordering, and std::sort given such a
  // comparison has undefined behaviour and may run outside the range. Anyone replacing the sort
  // must keep it bounded for such data.
  ASSERT_TRUE(LessLensCorrectionData(Record(b), Record(a)));
  ASSERT_TRUE(LessLensCorrectionData(Record(a), Record(c)));
  ASSERT_TRUE(LessLensCorrectionData(Record(c), Record(b)));

  // Many records of such data, in random orders: every sort keeps every record once.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    DaxAberrationCorrectionMaster master;
    for (std::uint32_t i = 0; i < 300; ++i) {
      const std::string name(1, static_cast<char>('A' + random() % 3));
      // Three ids, three names and 40 tele ends at one wide end make such rings likely among 300
      // records. The order in which the arguments draw their random numbers is up to the compiler,
      // so the data may differ between builds; the check below does not depend on it.
      master.records.push_back(Record(MakeLens(1 + random() % 3, 24, 70 + random() % 40, name.c_str(), 0x1, i + 1)));
    }
    std::shuffle(master.records.begin(), master.records.end(), random);
    master.SortLensList();
    std::vector<std::uint32_t> codes;
    for (const auto& record : master.records) codes.push_back(record.dictionary.data_code);
    // With cyclic data there is no single right order, so only completeness is checked: the sorted
    // data codes must be exactly 1 to 300, which rules out lost and doubled records.
    std::sort(codes.begin(), codes.end());
    ASSERT_EQ(codes.size(), 300u);
    for (std::uint32_t i = 0; i < 300; ++i) ASSERT_EQ(codes[i], i + 1);
  }
}

TEST(MasterCorrectionSort, DuplicateMarks) {
  const std::uint32_t fixed = quvax::catalogue::kAlwaysDuplicateLensIds[1];
  DaxAberrationCorrectionMaster master;
  // The rising focal lengths fix the order, so marks can be matched to positions. Three reasons
  // for a mark appear: an empty name, the same name as the record before, and an id from the fixed
  // list. Of the two records named A the first stays unmarked, although their ids differ.
  master.records = {Record(MakeLens(1, 10, 10, "", 0x1, 1)),   Record(MakeLens(2, 20, 20, "A", 0x1, 2)),
                    Record(MakeLens(3, 30, 30, "A", 0x1, 3)),  Record(MakeLens(4, 40, 40, "B", 0x1, 4)),
                    Record(MakeLens(fixed, 50, 50, "C", 0x1, 5)), Record(MakeLens(6, 60, 60, "D", 0x1, 6))};
  master.SortLensList();
  ASSERT_EQ(Names(master), (std::vector<std::string>{"", "A", "A", "B", "C", "D"}));
  std::vector<int> marks;
  for (const auto& record : master.records) marks.push_back(record.duplicate);
  EXPECT_EQ(marks, (std::vector<int>{1, 0, 1, 0, 1, 0}));
  for (const std::uint32_t id : quvax::catalogue::kAlwaysDuplicateLensIds) EXPECT_TRUE(IsAlwaysDuplicateLens(id));
  EXPECT_FALSE(IsAlwaysDuplicateLens(6));
}

TEST(MasterCorrectionRecord, CopiesEveryField) {
  DaxLensCorrectionData record = Record(MakeLens(9, 50, 50, "Copied", 0x1, 9));
  // Index 799 is the last of the 800 chromatic values, so a copy that dropped or shortened the
  // tables would be noticed.
  record.MutableTables().chromatic.values[799] = 0xBEEF;
  record.camera_file_name = "AB0009.bin";
  record.camera_status = 3;
  record.duplicate = 1;
  const DaxLensCorrectionData copy = record;
  EXPECT_EQ(copy.Tables().chromatic.values[799], 0xBEEFu);
  EXPECT_EQ(copy.camera_file_name, "AB0009.bin");
  EXPECT_EQ(copy.camera_status, 3u);
  EXPECT_EQ(copy.DisplayName(), "Copied");
  EXPECT_EQ(copy.duplicate, 1u);
}

}  // namespace
