// The built-in lens master data as the library carries it: resource "BIN"/128.
#include <gtest/gtest.h>

#include <cstring>

#include "lensdata/builtin_tables.h"
#include "lensdata/master/master_file.h"
#include "platform/module.h"
#include "tests/support/program_module.h"

namespace {

namespace catalogue = quvax::catalogue;

// Loads the master resource once per test and derives the record layout from its header. The
// program has to be registered as the library module before the resource is looked up through the
// module handle. A failed assertion in SetUp keeps the test body from running, so the tests can
// use the header and layout without checking them again.
class BuiltinMaster : public ::testing::Test {
 protected:
  void SetUp() override {
    quvax::testing::UseProgramAsLibraryModule();
    ASSERT_TRUE(quvax::platform::FindModuleResource(quvax::platform::GetModuleHandle(), "BIN", 128, &bytes_));
    ASSERT_TRUE(ReadMasterFileHeader(bytes_.data, bytes_.size, &header_));
    layout_ = MasterRecordLayout::Of(header_);
  }
  quvax::platform::ResourceBytes bytes_;
  MasterFileHeader header_{};
  MasterRecordLayout layout_;
};

TEST_F(BuiltinMaster, HeaderAndSize) {
  // The size follows from the header values below: 48 + 262 * 2752 = 721072.
  EXPECT_EQ(bytes_.size, 721072u);
  EXPECT_EQ(bytes_.size, catalogue::kBuiltinMasterSize);
  EXPECT_EQ(header_.version(), 3900u);
  EXPECT_EQ(header_.record_count(), 262u);
  EXPECT_EQ(header_.first_record(), 48u);
  EXPECT_EQ(header_.header_size(), 32u);
  EXPECT_TRUE(header_.HasFixedPartSizes());
  EXPECT_EQ(header_.Stride(), 2752u);
  for (std::size_t word : {3, 4, 5, 6, 7, 14, 23}) EXPECT_EQ(header_.words[word], 0u) << word;
  // The last record ends exactly at the end.
  EXPECT_TRUE(layout_.AllFit(bytes_.size));
  // Record 261 is the last, at 48 + 261 * 2752 = 718320, and adding one stride gives the full
  // size.
  EXPECT_EQ(layout_.RecordOffset(261) + 2752, bytes_.size);
}

TEST_F(BuiltinMaster, EveryRecordIsItsCatalogueLineAndFindsItsLens) {
  for (std::uint32_t i = 0; i < layout_.count; ++i) {
    MasterRecordData record;
    ASSERT_TRUE(ReadMasterImageRecord(bytes_.data, bytes_.size, layout_, i, &record)) << i;
    // Records and catalogue lines are matched by position, so both must keep the same order and
    // the same count.
    const BuiltinMasterLine& line = catalogue::kBuiltinMasterLines[i];
    const LensDataHeaderFields& h = record.header;
    EXPECT_EQ(h.lens_id, line.lens_id) << i;
    EXPECT_EQ(h.first_focal, line.first_focal) << i;
    EXPECT_EQ(h.second_focal, line.second_focal) << i;
    EXPECT_EQ(h.correction_available, line.correction_available) << i;
    EXPECT_EQ(h.correction_on, line.correction_on) << i;
    EXPECT_EQ(h.extender_generation, line.extender_generation) << i;
    EXPECT_EQ(h.data_version, line.data_version) << i;
    EXPECT_EQ(h.lens_id_high, 0u) << i;
    EXPECT_GE(h.first_focal, h.second_focal) << i;  // the tele end first, as the '.AUM' view reads it
    // The lens is looked up by id and both focal ends, the same three values that a dictionary
    // lookup needs. A record without such an entry could not be resolved to a lens.
    const FocalEnds ends = FocalEndsOf(h);
    bool found = false;
    for (const LensDictionaryRecord& r : catalogue::kBuiltinLensRecords) {
      found = found || (r.lens_id == h.lens_id && r.tele_end == ends.tele && r.wide_end == ends.wide);
    }
    EXPECT_TRUE(found) << "record " << i << " lens " << std::hex << h.lens_id;
  }
}

// Invented, but shaped like correction data: illumination falls off from the
// centre towards the corner, distortion and lateral colour are 0 at the
// centre and grow smoothly, the open F-number does not fall towards the tele end.
TEST_F(BuiltinMaster, TablesAreShapedLikeCorrectionData) {
  for (std::uint32_t i = 0; i < layout_.count; ++i) {
    MasterRecordData record;
    ASSERT_TRUE(ReadMasterImageRecord(bytes_.data, bytes_.size, layout_, i, &record));
    const MasterTables& t = record.tables;
    // Each row holds 16 heights from the centre outwards. It starts at 10000, may stay level but
    // not rise, and ends no lower than a fifth of the centre.
    for (std::uint32_t row = 0; row < 26; ++row) {
      const std::uint16_t* heights = t.illumination + 16 * row;
      EXPECT_EQ(heights[0], 10000u) << i;
      for (int h = 1; h < 16; ++h) EXPECT_LE(heights[h], heights[h - 1]) << i << " row " << row;
      EXPECT_GE(heights[15], 2000u) << i;
    }
    for (std::uint32_t row = 0; row < 7; ++row) EXPECT_EQ(t.distortion[16 * row], 32768u) << i;
    // The 50 rows are two halves of 25 that bend opposite ways: the first half ends at or above
    // the neutral 32768, the second at or below it.
    for (std::uint32_t row = 0; row < 50; ++row) {
      EXPECT_EQ(t.chromatic[16 * row], 32768u) << i;
      // The subtraction is done in int, so a stored 32700 gives -68 and does not wrap round.
      const int corner = t.chromatic[16 * row + 15] - 32768;
      EXPECT_TRUE(row < 25 ? corner >= 0 : corner <= 0) << i << " row " << row;
      EXPECT_LT(corner < 0 ? -corner : corner, 1000) << i;
    }
    for (std::uint32_t k = 0; k < 4; ++k) {
      EXPECT_GE(t.open_fnumber[k], 1000u) << i;
      EXPECT_LE(t.open_fnumber[k], 14000u) << i;
      if (k > 0) {
        EXPECT_GE(t.open_fnumber[k], t.open_fnumber[k - 1]) << i;
      }
    }
  }
}

}  // namespace
