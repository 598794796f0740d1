#include "lensdata/zta/collect_table.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "lensdata/builtin_tables.h"
#include "lensdata/store/store_paths.h"
#include "tests/support/data_root.h"
#include "lensdata/store/store_file.h"

namespace {

std::string Line(std::int32_t lens_id, std::int32_t extender, std::int32_t second, std::int32_t variant,
                 std::int32_t source, std::int32_t camera_id) {
  CollectRecord row{};
  for (int field = 0; field < kCollectFieldCount; ++field) row.fields[field] = field * 10;
  row.fields[kCollectLensId] = lens_id;
  row.fields[kCollectExtenderCode] = extender;
  row.fields[kCollectSecondEntry] = second;
  row.fields[kCollectVariant] = variant;
  row.fields[kCollectSourceId] = source;
  row.fields[kCollectCameraLensId] = camera_id;
  return FormatCollectLine(row);
}

class Collect : public ::testing::Test {
 protected:
  void SetUp() override { CollectTable().clear(); }
  void TearDown() override { CollectTable().clear(); }
  void WriteStore(const std::string& text) const {
    std::vector<std::uint8_t> bytes(text.begin(), text.end());
    quvax::store::ScrambleWhole(&bytes);
    root_.Write(kCollectStorePath, bytes);
  }
  quvax::testing::DataRoot root_;
};

TEST_F(Collect, BuiltinRowsWithoutAFile) {
  LoadCollectTable();
  ASSERT_EQ(CollectTable().size(), 240u);
  EXPECT_EQ(std::memcmp(CollectTable().data(), quvax::catalogue::kBuiltinCollectRows, 240 * sizeof(CollectRecord)), 0);
}

TEST_F(Collect, FileRowsAfterTheHeading) {
  WriteStore("heading\n" + Line(900, 0, 0, 0, 1234, 77) + "\r\n" + Line(901, 1, 0, 0, 1235, 78) + "\n" +
             Line(902, 2, 0, 1, 1236, 79));
  LoadCollectTable();
  ASSERT_EQ(CollectTable().size(), 3u);
  EXPECT_EQ(CollectTable()[0].fields[kCollectLensId], 900);
  EXPECT_EQ(CollectTable()[0].fields[20], 200);  // the "\r" is not part of the number
  EXPECT_EQ(CollectTable()[2].fields[kCollectVariant], 1);  // the last line has no line end
  LoadCollectTable();
  EXPECT_EQ(CollectTable().size(), 3u);  // replaced, never appended to
}

TEST_F(Collect, HeadingOnlyFallsBackToTheBuiltinRows) {
  // The line outlives the loop: a pointer into a temporary would dangle.
  const std::string one_line = Line(900, 0, 0, 0, 1, 2);
  for (const char* text : {"heading", "heading\n", "", one_line.c_str()}) {
    WriteStore(text);
    LoadCollectTable();
    EXPECT_EQ(CollectTable().size(), 240u) << text;
  }
}

TEST_F(Collect, ShortLinesAreSkippedWithoutReadingPastThem) {
  WriteStore("heading\n1,2,3\n\n" + Line(903, 0, 0, 0, 5, 6) + "\n7,8,9,10,11");
  LoadCollectTable();
  ASSERT_EQ(CollectTable().size(), 1u);
  EXPECT_EQ(CollectTable()[0].fields[kCollectLensId], 903);
}

TEST(CollectLine, LeadingIntegers) {
  const std::string text = " -12abc, +5 ,,0x10,\t7\r" + std::string(",1", 1) + ",2,3,4,5,6,7,8,9,10,11,12,13,14,15,99999999999";
  CollectRecord row;
  ASSERT_TRUE(ParseCollectLine(text.data(), text.size(), &row));
  EXPECT_EQ(row.fields[0], -12);
  EXPECT_EQ(row.fields[1], 5);
  EXPECT_EQ(row.fields[2], 0);
  EXPECT_EQ(row.fields[3], 0);  // "0x10" reads as 0
  EXPECT_EQ(row.fields[4], 7);
  EXPECT_EQ(row.fields[20], static_cast<std::int32_t>(99999999999ll & 0xFFFFFFFF));
  EXPECT_FALSE(ParseCollectLine(text.data(), 10, &row));
}

TEST(CollectLine, WrittenLinesReadBack) {
  for (const CollectRecord* row = quvax::catalogue::kBuiltinCollectRows; row->fields[kCollectLensId] != -1; ++row) {
    const std::string line = FormatCollectLine(*row);
    CollectRecord read;
    ASSERT_TRUE(ParseCollectLine(line.data(), line.size(), &read)) << line;
    EXPECT_EQ(std::memcmp(&read, row, sizeof read), 0) << line;
  }
}

TEST(CollectLookup, WildcardsAndFirstMatch) {
  CollectTable() = {};
  for (const std::string& line : {Line(900, 0, 0, 0, 1234, 1), Line(901, 0, 0, 0, 1234, 2), Line(900, 1, 0, 0, 1234, 3),
                                  Line(900, 0, 1, 0, 1234, 4), Line(900, 0, 0, 1, 1234, 5), Line(900, 0, 0, 0, 0x2345, 6)}) {
    CollectRecord row;
    ASSERT_TRUE(ParseCollectLine(line.data(), line.size(), &row));
    CollectTable().push_back(row);
  }
  const struct {
    CollectQuery query;
    std::int32_t camera_id;  // 0: none
  } cases[] = {
      {{900, 1234, 0, 0, 0}, 1},      {{901, 1234, 0, 0, 0}, 2},      {{-1, 1234, 0, 0, -1}, 1},
      {{900, 1234, 1, 0, 0}, 3},      {{900, 1234, 0, 1, 0}, 4},      {{900, 1234, 0, 0, 1}, 5},
      {{900, 0x12345, 0, 0, 0}, 6},   {{902, 1234, 0, 0, 0}, 0},      {{900, 1234, 2, 0, -1}, 0},
  };
  for (const auto& c : cases) {
    const CollectRecord* row = FindCollectRecord(c.query);
    EXPECT_EQ(row != nullptr ? row->fields[kCollectCameraLensId] : 0, c.camera_id) << c.query.lens_id;
  }
  CollectTable().clear();
}

}  // namespace
