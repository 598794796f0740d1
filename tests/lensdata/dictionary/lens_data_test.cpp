/*
 * Exercises a lens data object from its hand-set header to the properties it hands out. The
 * header's lens id and two focal ends are looked up in the process-wide lens dictionary, the index
 * found is stored, and the information record is filled from that entry. The fixture puts five
 * records in the dictionary before a test builds its objects, because constructing an object while
 * the dictionary is empty loads the built-in records. Results are numeric codes, with 0 for
 * success.
 */
#include "lensdata/dictionary/lens_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/log.h"
#include "resources/catalogue.h"
#include "tests/support/captured_log.h"
#include "tests/support/data_root.h"
#include "tests/support/lens_records.h"

namespace {

// A lens data object whose header a test sets by hand.
class TestLens : public CDaxLensData {
 public:
  // The tele end comes before the wide end here, the reverse of the order MakeLens takes.
  void SetHeader(std::uint16_t id, std::uint16_t tele, std::uint16_t wide, std::uint8_t generation = 0) {
    fields_.lens_id = id;
    fields_.tele_end = tele;
    fields_.wide_end = wide;
    fields_.extender_generation = generation;
  }
  void SetMasks(std::uint8_t available, std::uint8_t on) {
    fields_.correction_available = available;
    fields_.correction_on = on;
  }
  // The index has to be stored before FillLensInfo runs. A miss stores the negative index and
  // returns false with the information record unfilled.
  bool Locate() {
    SetDictionaryIndex(FindDictionaryIndex());
    if (GetDictionaryIndex() < 0) return false;
    FillLensInfo();
    return true;
  }
};

using quvax::testing::CapturedLog;

// A dictionary record as (id, tele, wide, flags, code, name), the order the header is set in here.
LensDictionaryRecord Record(std::uint32_t id, std::uint32_t tele, std::uint32_t wide, std::uint32_t flags,
                            std::uint32_t code, const char* name) {
  // MakeLens wants wide before tele, so the two are swapped here; passing them straight through
  // would make no header match.
  return quvax::testing::MakeLens(id, wide, tele, name, flags, code, 0);
}

class LensData : public ::testing::Test {
 protected:
  // Each lens with a 1.4x entry has a plain one beside it, under the same id but with both ends
  // multiplied: 300 and 100 become 420 and 140, 200 and 70 become 280 and 98. The focal ends alone
  // therefore tell the two apart.
  void SetUp() override {
    LensDictionary() = {Record(900, 300, 100, 0x10, 1234, "Sample lens"),
                        Record(900, 420, 140, 0x10 | kLensFlagExtender14x, 1235, "Sample lens"),
                        Record(901, 200, 200, 0x10, 0x12345, "Wide code"),
                        Record(quvax::catalogue::kVariantLensId, 200, 70, 0x1, 7, "Variant zoom"),
                        Record(quvax::catalogue::kVariantLensId, 280, 98, 0x1 | kLensFlagExtender14x, 8, "Variant zoom")};
  }
  // The dictionary outlives the test, so it is emptied to keep these records out of the next one.
  void TearDown() override { LensDictionary().clear(); }
};

TEST_F(LensData, FreshObject) {
  TestLens lens;
  EXPECT_EQ(lens.GetType(), kTypeLensData);
  EXPECT_EQ(lens.GetDictionaryIndex(), -1);
  EXPECT_EQ(lens.GetBaseData().byte_order, 0x4D4Du);
  for (std::uint32_t id = 0x2006; id <= 0x200A; ++id) {
    // Starting from 7 shows that the call really writes the zero.
    std::uint16_t value = 7;
    EXPECT_EQ(lens.GetPropertyData(id, 0, sizeof value, &value), 0u);
    EXPECT_EQ(value, 0u);
  }
  LensInfoRecord info;
  // Filling with 0xFF first means the comparison fails if a single byte of the record is left
  // unwritten.
  std::memset(&info, 0xFF, sizeof info);
  EXPECT_EQ(lens.GetPropertyData(0x1003, 0, sizeof info, &info), 0u);
  const LensInfoRecord zero{};
  EXPECT_EQ(std::memcmp(&info, &zero, sizeof info), 0);
  EXPECT_EQ(lens.GetPropertyData(0x200D, 0, 4, &info), 80u);
  // Setting is refused with 7 even for an id that can be read.
  EXPECT_EQ(lens.SetPropertyData(0x2006, 0, 2, &info), 7u);
}

TEST_F(LensData, FindsItsLensOrLogsTheMiss) {
  CapturedLog log;
  TestLens found;
  found.SetHeader(900, 300, 100);
  EXPECT_EQ(found.FindDictionaryIndex(), 0);
  EXPECT_TRUE(log.text_.empty());
  TestLens missing;
  // Only the wide end is off, by one, so a near match still counts as a miss.
  missing.SetHeader(900, 300, 101);
  EXPECT_EQ(missing.FindDictionaryIndex(), -1);
  EXPECT_EQ(log.text_, "!!! Database unknown Lens 900 W:101 T:300\n");
}

TEST_F(LensData, InformationRecordFromTheDictionary) {
  struct Case {
    std::uint16_t tele, wide;
    std::uint8_t generation;
    std::uint32_t extender_kind;
  } cases[] = {{300, 100, 0, kExtenderNone}, {420, 140, 0, kExtenderPresent}, {420, 140, 1, kExtenderThirdGeneration},
               {420, 140, 2, kExtenderNone}};
  for (const Case& c : cases) {
    TestLens lens;
    lens.SetHeader(900, c.tele, c.wide, c.generation);
    ASSERT_TRUE(lens.Locate());
    const LensInfoRecord& info = lens.GetLensInfo();
    EXPECT_EQ(info.extender_kind, c.extender_kind) << c.tele << "/" << int{c.generation};
    EXPECT_EQ(info.entry_count, 1u);
    EXPECT_EQ(info.lens_id_data_code >> 16, 900u);
    EXPECT_STREQ(info.display_name, "Sample lens");
    EXPECT_EQ(info.wide_end_variant, c.wide);
  }
  TestLens lens;
  lens.SetHeader(900, 300, 100);
  ASSERT_TRUE(lens.Locate());
  // The id sits in the high 16 bits and the data code in the low 16: 900 is 0x384 and 1234 is
  // 0x4D2, giving 0x038404D2.
  EXPECT_EQ(lens.GetLensInfo().lens_id_data_code, (900u << 16) | 1234u);
  EXPECT_EQ(lens.GetLensInfo().flags, 0x10u);
}

TEST_F(LensData, DataCodeNeverSpillsIntoTheLensId) {
  TestLens lens;
  lens.SetHeader(901, 200, 200);
  ASSERT_TRUE(lens.Locate());
  // The code 0x12345 needs 17 bits; only the low 16 are kept, so the result is 0x03852345.
  EXPECT_EQ(lens.GetLensInfo().lens_id_data_code, (901u << 16) | 0x2345u);
}

TEST_F(LensData, VariantOfTheOneFixedLens) {
  TestLens lens;
  lens.SetHeader(static_cast<std::uint16_t>(quvax::catalogue::kVariantLensId), 200, 70);
  ASSERT_TRUE(lens.Locate());
  // Bit 16 marks the variant beside the wide end, 0x10046 for 70. The 1.4x entry of the same lens
  // below goes without the mark.
  EXPECT_EQ(lens.GetLensInfo().wide_end_variant, 0x10000u | 70u);
  TestLens extended;
  extended.SetHeader(static_cast<std::uint16_t>(quvax::catalogue::kVariantLensId), 280, 98);
  ASSERT_TRUE(extended.Locate());
  EXPECT_EQ(extended.GetLensInfo().wide_end_variant, 98u);
}

// Every row fits (available & mask) == on. The mask narrows only the available bits, so in the
// last row 2 & 1 gives 0, which differs from the 2 that is on, and the answer is false.
TEST_F(LensData, CorrectionOnTable) {
  const struct {
    std::uint8_t available, on;
    std::uint32_t mask;
    bool result;
  } cases[] = {{0x01, 0x01, 1, true},          {0x03, 0x02, 0xFFFFFFFF, false}, {0x03, 0x01, 0xFFFFFFFF, false},
               {0x00, 0x00, 0xFFFFFFFF, true}, {0x01, 0x00, 0, true},           {0x01, 0x00, 1, false},
               {0x02, 0x00, 1, true},          {0x02, 0x02, 1, false}};
  for (const auto& c : cases) {
    TestLens lens;
    lens.SetMasks(c.available, c.on);
    EXPECT_EQ(lens.IsCorrectionOn(c.mask), c.result) << int{c.available} << " " << int{c.on} << " " << c.mask;
  }
}

TEST_F(LensData, BuffersAreHonoured) {
  TestLens lens;
  lens.SetHeader(900, 300, 100);
  ASSERT_TRUE(lens.Locate());
  std::vector<char> buffer(100, 'x');
  // A buffer that is too small gives 100 and its first byte stays as it was.
  EXPECT_EQ(lens.GetPropertyData(0x1003, 0, 87, buffer.data()), 100u);
  EXPECT_EQ(buffer[0], 'x');
  std::uint8_t byte = 0;
  EXPECT_EQ(lens.GetPropertyData(0x2006, 0, 1, &byte), 100u);
  EXPECT_EQ(lens.GetPropertyData(0x200F, 0, 1, &byte), 0u);
  // The name has 11 characters and needs a twelfth byte for its terminator, which is why 11 fails
  // below.
  EXPECT_EQ(lens.GetPropertyData(0x40D, 0, 12, buffer.data()), 0u);
  EXPECT_STREQ(buffer.data(), "Sample lens");
  EXPECT_EQ(lens.GetPropertyData(0x40D, 0, 11, buffer.data()), 100u);
  EXPECT_EQ(lens.GetPropertyData(0x2006, 0, 2, nullptr), 96u);
  TestLens unlocated;
  EXPECT_EQ(unlocated.GetPropertyData(0x40D, 0, 64, buffer.data()), 2u);
}

TEST_F(LensData, FormatLensNameFits) {
  TestLens lens;
  const LensDictionaryRecord record = Record(1, 1, 1, 0, 0, "Twelve chars");
  char buffer[13];
  EXPECT_EQ(lens.FormatLensName(record, 13, buffer), 0u);
  EXPECT_STREQ(buffer, "Twelve chars");
  std::memset(buffer, 'x', sizeof buffer);
  // Called directly, a short buffer gives 96, the same code as a null one, while the property call
  // reports a short buffer as 100.
  EXPECT_EQ(lens.FormatLensName(record, 12, buffer), 96u);
  EXPECT_EQ(buffer[0], 'x');
  EXPECT_EQ(lens.FormatLensName(record, 13, nullptr), 96u);
}

// Uses plain TEST, since the fixture's records would keep the dictionary from being empty when the
// object is built.
TEST(LensDataFill, FirstObjectFillsTheDictionary) {
  quvax::testing::DataRoot root;
  LensDictionary().clear();
  { TestLens lens; }
  // The object is already destroyed here, so the records belong to the dictionary and not to the
  // object that loaded them.
  EXPECT_EQ(LensDictionary().size(), 308u);
  LensDictionary().clear();
}

}  // namespace
