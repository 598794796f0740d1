// The '.AUM' parser's lens list and master loading: the lookup of each
// record's lens, the display-name suffixes, the newer mount's names, the
// lenses the image lacks, and a load that stops at a lens the list lacks.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "resources/catalogue.h"
#include "tests/interface/aum/aum_fixture.h"
#include "tests/support/captured_log.h"

namespace {

namespace names = quvax::catalogue;
using quvax::testing::AumParserTest;
using quvax::testing::CapturedLog;
using quvax::testing::MakeLens;
using quvax::testing::MasterRecordOf;

using AumMasterLoading = AumParserTest;

TEST_F(AumMasterLoading, EachRecordFindsItsLensByIdAndFocalLengths) {
  // One focal length stored as wide 0; a lens id with a high half; a zoom tele first.
  ASSERT_EQ(Load({MakeLens(65541, 50, 50, "High half", 0x1, 11), MakeLens(7, 70, 200, "Zoom", 0x1, 12),
                  MakeLens(7, 70, 300, "Other tele", 0x1, 0)},
                 {MasterRecordOf(65541, 50, 0), MasterRecordOf(7, 200, 70)}),
            0u);
  ASSERT_EQ(parser_->Master().records.size(), 2u);
  EXPECT_EQ(Named("High half")->dictionary.data_code, 11u);
  EXPECT_EQ(Named("Zoom")->dictionary.lens_id, 7u);
  EXPECT_EQ(Named("Zoom")->HeaderLensId(), 7u);
}

TEST_F(AumMasterLoading, ALensTheListLacksStopsTheLoadWithItsLogLine) {
  struct Case {
    MasterRecordData record;
    const char* line;
  };
  const Case cases[] = {
      // The two focal words are taken in their stored order: 70 then 200 is no zoom of the list.
      {MasterRecordOf(7, 70, 200), " ID:7 Tele:70 Wide:200\n"},
      // The wide end as stored: 0 for one focal length.
      {MasterRecordOf(9, 50, 0), " ID:9 Tele:50 Wide:0\n"},
  };
  for (const Case& c : cases) {
    CapturedLog log;
    EXPECT_EQ(Load({MakeLens(1, 24, 24, "First", 0x1, 21), MakeLens(7, 70, 200, "Zoom", 0x1, 12)},
                   {MasterRecordOf(1, 24, 0), c.record, MasterRecordOf(1, 24, 0)}),
              10u);
    EXPECT_EQ(log.text_, std::string("ERROR!! 000L") + names::kUndefinedLensLogWords + c.line);
    // File order, named up to the record that failed, nothing added or sorted.
    const auto& records = parser_->Master().records;
    ASSERT_EQ(records.size(), 3u);
    EXPECT_EQ(records[0].DisplayName(), "First");
    EXPECT_EQ(records[1].dictionary.lens_id, 0u);
    EXPECT_EQ(records[2].dictionary.lens_id, 0u);
  }
}

TEST_F(AumMasterLoading, DisplayNameSuffixes) {
  struct Case {
    std::uint32_t flags;
    std::uint8_t generation;
    const char* name;
  };
  const Case cases[] = {
      {0x1 | kLensFlagExtender14x, 0, "L1 +1.4x"},
      {0x1 | kLensFlagExtender14x, 1, "L2 +1.4x III"},
      {0x1 | kLensFlagExtender2x, 0, "L3 +2x"},
      {0x1 | kLensFlagExtender2x, 2, "L4 +2x III"},
      {0x1 | kLensFlagExtender14x | kLensFlagExtender2x, 1, "L5 +1.4x III"},
      {0x1, 1, "L6"},
  };
  LensRecordList lenses;
  std::vector<MasterRecordData> records;
  for (std::uint32_t i = 0; i < std::size(cases); ++i) {
    const std::string name = "L" + std::to_string(i + 1);
    lenses.push_back(MakeLens(100 + i, 10 * (i + 1), 10 * (i + 1), name.c_str(), cases[i].flags, 0));
    records.push_back(MasterRecordOf(100 + i, static_cast<std::uint16_t>(10 * (i + 1)), 0, cases[i].generation));
  }
  ASSERT_EQ(Load(lenses, records), 0u);
  for (const Case& c : cases) EXPECT_NE(Named(c.name), nullptr) << c.name;
}

TEST_F(AumMasterLoading, NamesAreCutToTheirField) {
  const std::string long_name(60, 'n');
  ASSERT_EQ(Load({MakeLens(5, 50, 50, long_name.c_str(), 0x1 | kLensFlagExtender14x, 0)}, {MasterRecordOf(5, 50, 0, 1)}), 0u);
  EXPECT_EQ(parser_->Master().records[0].DisplayName(), (long_name + " +1.4x III").substr(0, 63));
}

TEST_F(AumMasterLoading, NewerMountNamesAndTheLensesTheImageLacks) {
  const std::string with_2x = std::string("N + ") + names::kNewerMountExtender2x;
  const std::string with_both = std::string("B + ") + names::kNewerMountExtender14x + " + " + names::kNewerMountExtender2x;
  ASSERT_EQ(Load({MakeLens(1, 400, 400, "N", 0x200 | kLensFlagExtender2x, 20),
                  MakeLens(2, 500, 500, "B", 0x200 | kLensFlagExtender14x | kLensFlagExtender2x, 0),
                  MakeLens(3, 24, 24, "No code", 0x1, 0), MakeLens(4, 35, 35, "Twice", 0x1, 40),
                  MakeLens(5, 35, 35, "Twice", 0x1, 41), MakeLens(6, 85, 85, "In image", 0x1, 60)},
                 {MasterRecordOf(1, 400, 0), MasterRecordOf(6, 85, 0)}),
            0u);
  // The image's record is named before the list takes the newer mount's
  // suffixes; the list's longer name then shows no record, and gets one.
  EXPECT_NE(Named("N +2x"), nullptr);
  ASSERT_NE(Named(with_2x), nullptr);
  EXPECT_EQ(Named(with_2x)->dictionary.data_code, 20u);
  EXPECT_EQ(Named(with_2x)->HeaderLensId(), 0u);  // no correction data of its own
  EXPECT_EQ(Named("Twice")->dictionary.data_code, 40u);
  const std::vector<std::string> got = MasterNames();
  EXPECT_EQ(std::count(got.begin(), got.end(), "Twice"), 1);
  EXPECT_EQ(std::count(got.begin(), got.end(), "No code"), 0);
  EXPECT_EQ(got.size(), 4u);
  bool listed = false;
  for (const LensDictionaryRecord& lens : parser_->LensList()) listed |= lens.name == with_both;
  EXPECT_TRUE(listed);
}

TEST_F(AumMasterLoading, SortedWithTheRepeatsMarked) {
  const std::uint32_t fixed = names::kAlwaysDuplicateLensIds[0];
  ASSERT_EQ(Load({MakeLens(1, 85, 85, "Same", 0x1, 1), MakeLens(2, 24, 24, "Same", 0x1, 0),
                  MakeLens(3, 50, 50, "Adapter", 0x80, 0), MakeLens(fixed, 35, 35, "Fixed", 0x2, 0)},
                 {MasterRecordOf(3, 50, 0), MasterRecordOf(1, 85, 0), MasterRecordOf(2, 24, 0), MasterRecordOf(fixed, 35, 0)}),
            0u);
  EXPECT_EQ(MasterNames(), (std::vector<std::string>{"Same", "Same", "Fixed", "Adapter"}));
  std::vector<int> marks;
  for (const auto& record : parser_->Master().records) marks.push_back(record.duplicate);
  EXPECT_EQ(marks, (std::vector<int>{0, 1, 1, 0}));
}

TEST_F(AumMasterLoading, TheLensListKeepsEveryRecordWithTheAlias) {
  ASSERT_EQ(Load({MakeLens(1, 24, 24, "No code", 0x1, 0), MakeLens(2, 35, 35, "Old code", 0x1, names::kDataCodeAliasFrom)}, {}),
            0u);
  ASSERT_EQ(parser_->LensList().size(), 2u);
  for (const LensDictionaryRecord& lens : parser_->LensList()) {
    if (lens.lens_id == 2) {
      EXPECT_EQ(lens.data_code, names::kDataCodeAliasTo);
    }
  }
  // Without a store file, every built-in record.
  std::filesystem::remove(root_.Native(kLensDictionaryStorePath));
  DaxAsymmetryUMParser parser;
  EXPECT_EQ(parser.LoadLensList(), 0u);
  EXPECT_EQ(parser.LensList().size(), names::kBuiltinLensCount);
}

}  // namespace

namespace {

TEST_F(AumMasterLoading, TheBuiltInImageAndTheStoreFile) {
  CapturedLog log;
  DaxAsymmetryUMParser builtin;
  EXPECT_EQ(builtin.Initialize(0x12345678), 0u);
  EXPECT_EQ(log.text_, "");
  ASSERT_NE(builtin.CameraModel(), nullptr);
  EXPECT_EQ(builtin.CameraModel()->GetModelId(), 0x12345678u);
  std::size_t from_image = 0;
  for (const auto& record : builtin.Master().records) {
    EXPECT_NE(record.DisplayName(), "");
    from_image += record.HeaderLensId() != 0;
  }
  EXPECT_EQ(from_image, 262u);

  // A store file takes the built-in image's place, unscrambled.
  const LensDictionaryRecord lens = MakeLens(1, 24, 24, "Stored", 0x1, 21);
  root_.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore({lens}));
  std::vector<std::uint8_t> image = quvax::testing::MasterImageOf({MasterRecordOf(1, 24, 0)});
  quvax::store::ScrambleWhole(&image);
  root_.Write(DataFolderPath(".000E.bin"), image);
  DaxAsymmetryUMParser stored;
  EXPECT_EQ(stored.Initialize(7), 0u);
  ASSERT_EQ(stored.Master().records.size(), 1u);
  EXPECT_EQ(stored.Master().records[0].DisplayName(), "Stored");
  EXPECT_NE(stored.CameraModel(), nullptr);

  // An image the lens list cannot name: the reference still answers its list's loading, without a camera model.
  root_.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore({MakeLens(2, 35, 35, "Other", 0x1, 22)}));
  DaxAsymmetryUMParser unnamed;
  EXPECT_EQ(unnamed.Initialize(7), 0u);
  EXPECT_EQ(unnamed.CameraModel(), nullptr);
  EXPECT_NE(log.text_.find(" ID:1 Tele:24 Wide:0\n"), std::string::npos);
}

}  // namespace
