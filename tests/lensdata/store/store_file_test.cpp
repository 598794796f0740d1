// The store files' names and places, and the on-disk format pinned by a
// golden file whose bytes were made outside the library.
#include "lensdata/store/store_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "lensdata/dictionary/lens_list_store.h"
#include "platform/file.h"
#include "lensdata/store/store_paths.h"
#include "tests/support/data_root.h"
#include "tests/support/fixtures.h"
#include "tests/support/lens_records.h"

namespace {

using quvax::testing::MakeLens;

TEST(StorePaths, EachStoreFileInTheDataFolder) {
  const std::pair<const char*, const char*> cases[] = {
      {kLensDictionaryStorePath, "C:/ProgramData/Ostrel_Inc_QM/KAVU/.000L.bin"},
      {kLensDictionaryBackupPath, "C:/ProgramData/Ostrel_Inc_QM/KAVU/.000LBK.bin"},
      {kCollectStorePath, "C:/ProgramData/Ostrel_Inc_QM/KAVU/.000C.bin"},
      {kStoreFileDPath, "C:/ProgramData/Ostrel_Inc_QM/KAVU/.000D.bin"},
      {kLensMasterStorePath, "C:/ProgramData/Ostrel_Inc_QM/KAVU/.000E.bin"},
      {kStoreFileOPath, "C:/ProgramData/Ostrel_Inc_QM/KAVU/.000O.bin"},
  };
  for (const auto& [path, expected] : cases) EXPECT_STREQ(path, expected);
}

// tests/fixtures/golden_lens_store.bin: its records in file order, as
// make_fixtures.py wrote them (the F-numbers are exact in binary).
LensRecordList GoldenRecords() {
  return {MakeLens(0x1A2B, 100, 300, "Golden Zoom 100-300mm f4.5-5.6", 0x08000001, 4321, 10, 4.5),
          MakeLens(0x0C0D, 50, 50, "Golden Prime 50mm f1.4", 0x00000004, 0, 15, 1.4),
          MakeLens(0x7FEE, 560, 560, "Golden Tele 400mm", 0x04000200, 9876, 0x01000000, 5.6),
          MakeLens(0xBEEF, 24, 24, "Golden Wide 24mm", 0x00000010, 65535, 1, 2.8)};
}

// Record by record, every byte: the F-number and the reserved bytes too.
void ExpectRecords(const LensRecordList& got, const LensRecordList& expected) {
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_STREQ(got[i].name, expected[i].name) << i;
    EXPECT_EQ(std::make_tuple(got[i].lens_id, got[i].tele_end, got[i].wide_end, got[i].flags, got[i].data_code,
                              got[i].data_version),
              std::make_tuple(expected[i].lens_id, expected[i].tele_end, expected[i].wide_end, expected[i].flags,
                              expected[i].data_code, expected[i].data_version))
        << i;
    EXPECT_EQ(std::memcmp(&got[i], &expected[i], sizeof expected[i]), 0) << i;
  }
}

class GoldenStore : public ::testing::Test {
 protected:
  void SetUp() override {
    golden_ = quvax::testing::ReadFixture("golden_lens_store.bin");
    ASSERT_EQ(golden_.size(), 16u + 4 * 112 + 40);
  }
  std::vector<std::uint8_t> golden_;
  quvax::testing::DataRoot root_;
};

TEST_F(GoldenStore, ReadsBackToItsRecords) {
  LensRecordList records;
  ASSERT_TRUE(quvax::store::ReadLensStore(golden_, &records));
  ExpectRecords(records, GoldenRecords());  // the 40-byte rest is no record
}

TEST_F(GoldenStore, FillsTheDictionaryAndTheLensLists) {
  root_.Write(kLensDictionaryStorePath, golden_);
  LensDictionary().clear();
  EnsureLensDictionary();
  ExpectRecords(LensDictionary(), GoldenRecords());  // in file order, versions as stored
  LensDictionary().clear();

  LensRecordList list;
  ASSERT_EQ(LoadLensListFile(kLensDictionaryStorePath, &list, false), 0u);
  LensRecordList expected = GoldenRecords();
  expected[2].data_version = 1;  // version one in the other byte order
  // The data-code records, sorted: category 0x1 before 0x10 before 0x200.
  ExpectRecords(list, {expected[0], expected[3], expected[2]});
}

// Read from the file a piece at a time, the records are those of the whole
// file's bytes: the golden file, and one of several pieces with a rest.
TEST_F(GoldenStore, ReadFromTheFileInPiecesAsFromItsWholeBytes) {
  LensRecordList many;
  for (std::uint32_t i = 0; i < 2500; ++i) {
    LensDictionaryRecord r = GoldenRecords()[i % 4];
    r.lens_id = i;
    r.data_version = i * 7;
    many.push_back(r);
  }
  std::vector<std::uint8_t> long_file = quvax::store::MakeLensStore(many);
  long_file.insert(long_file.end(), 40, 0x5A);
  for (const std::vector<std::uint8_t>* file : {&golden_, &long_file}) {
    root_.Write(kLensDictionaryStorePath, *file);
    LensRecordList expected, got{GoldenRecords()[0]};
    ASSERT_TRUE(quvax::store::ReadLensStore(*file, &expected));
    ASSERT_EQ(ReadLensStoreFile(kLensDictionaryStorePath, &got), 0u);
    ASSERT_EQ(got.size(), expected.size() + 1);
    got.erase(got.begin());  // appended behind what the list held
    ExpectRecords(got, expected);
  }
}

TEST_F(GoldenStore, FileReadStopsWhereTheReadStops) {
  root_.Write(kLensDictionaryStorePath, std::string(9, '\0'));  // shorter than its header
  LensRecordList got;
  EXPECT_EQ(ReadLensStoreFile(kLensDictionaryStorePath, &got), 0u);
  EXPECT_TRUE(got.empty());
  EXPECT_EQ(ReadLensStoreFile(kLensDictionaryBackupPath, &got), 34u);  // not there
  EXPECT_TRUE(got.empty());
  // Three pieces' worth: the header's read, then the first piece's; the
  // second piece's read fails, and the records of the first stay.
  LensRecordList many(2500, GoldenRecords()[1]);
  root_.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(many));
  quvax::platform::FailReadForTesting(3);
  const DaxResult read = ReadLensStoreFile(kLensDictionaryStorePath, &got);
  quvax::platform::FailReadForTesting(0);
  EXPECT_EQ(read, 0u);
  ASSERT_EQ(got.size(), 1024u);
  ExpectRecords({got.front(), got.back()}, {GoldenRecords()[1], GoldenRecords()[1]});
}

}  // namespace
