/*
 * Checks how lens dictionary lists are ordered, thinned, searched and loaded. A caller fills a
 * list with the built-in table and then loads the store file over it: a file that opens replaces
 * the contents, while a missing one leaves the records in place with names fixed and sorted. A
 * combined call gives the same result from a sorted built-in table that is kept between calls. The
 * keep_all argument decides whether records with a data code of 0 stay.
 */
#include "lensdata/dictionary/lens_list_store.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "lensdata/store/store_paths.h"
#include "tests/support/data_root.h"
#include "tests/support/fixtures.h"
#include "lensdata/store/store_file.h"

namespace {

// Takes wide before tele, unlike the dictionary's other test helper. The default code of 1 keeps a
// record through the data code filter; pass 0 to have it dropped.
LensDictionaryRecord Lens(std::uint32_t id, std::uint32_t category, std::uint32_t wide, std::uint32_t tele,
                          const char* name, double f = 4.0, std::uint32_t extra_flags = 0, std::uint32_t code = 1) {
  LensDictionaryRecord r{};
  r.lens_id = id;
  r.flags = category | extra_flags;
  r.wide_end = wide;
  r.tele_end = tele;
  r.open_fnumber = f;
  // The record was zeroed above and the last byte is never copied over, so a name that is too long
  // is cut but still terminated.
  std::strncpy(r.name, name, sizeof r.name - 1);
  r.data_code = code;
  r.data_version = 10;
  return r;
}

// Lists are compared by lens id alone, so records that a test needs to tell apart must carry
// different ids.
std::vector<std::uint32_t> Ids(const LensRecordList& list) {
  std::vector<std::uint32_t> ids;
  for (const auto& r : list) ids.push_back(r.lens_id);
  return ids;
}

// Category decides first, which puts the 10 mm lens of category 0x2 after the 800 mm one of 0x1.
// Focal lengths are compared with the extender divided out: 560 / 1.4 and 800 / 2 are both 400, so
// records 5 to 8 tie there and go on to name and F-number. Records 10 and 11 both come to 600 and
// share name and F-number, which leaves the factor to decide.
TEST(LensListOrder, HandPickedRecordsInTheirOrder) {
  // Listed in the order they must come out.
  const LensRecordList expected{
      Lens(1, 0x1, 24, 24, "Wide 24"),
      Lens(2, 0x1, 50, 50, "Prime 50"),
      Lens(3, 0x1, 70, 200, "Zoom 70-200 B"),
      Lens(4, 0x1, 70, 300, "Zoom 70-300"),  // same base wide: base tele decides
      Lens(5, 0x1, 400, 400, "Tele 400"),
      Lens(6, 0x1, 560, 560, "Tele 400", 5.6, kLensFlagExtender14x),  // base 400, same name: F-number
      Lens(7, 0x1, 800, 800, "Tele 400", 8.0, kLensFlagExtender2x),
      Lens(8, 0x1, 560, 560, "Tele 400 +KRV", 5.6),  // factor 14 from its name
      Lens(9, 0x2, 10, 10, "Other category"),
      // One name in the newer mount's category: factor 14 before 20, whatever the focal lengths.
      Lens(10, 0x200, 840, 840, "Mount N Tele", 5.6, kLensFlagExtender14x),
      Lens(11, 0x200, 1200, 1200, "Mount N Tele", 5.6, kLensFlagExtender2x),
  };
  LensRecordList shuffled = expected;
  // The fixed seed repeats the same shuffles on each run, so a failure can be reproduced.
  std::mt19937 random(7);
  for (int round = 0; round < 20; ++round) {
    std::shuffle(shuffled.begin(), shuffled.end(), random);
    SortLensList(&shuffled);
    EXPECT_EQ(Ids(shuffled), Ids(expected));
  }
}

// With equal lens ids the differing tele ends of 300 and 400 are not looked at, and the two
// records count as equivalent in both directions.
TEST(LensListOrder, SameLensIdSkipsTheTeleEnd) {
  const LensDictionaryRecord a = Lens(7, 0x1, 100, 300, "Same");
  const LensDictionaryRecord b = Lens(7, 0x1, 100, 400, "Same");
  EXPECT_FALSE(LessLensDictionaryRecord(a, b));
  EXPECT_FALSE(LessLensDictionaryRecord(b, a));
  // Its name sorts ahead of "Same", so comparing names first would give the opposite answer.
  const LensDictionaryRecord c = Lens(8, 0x1, 100, 400, "A name first");
  EXPECT_TRUE(LessLensDictionaryRecord(a, c));  // base tele before the name
}

TEST(LensListOrder, ExtenderFactors) {
  // Factors are in tenths, so 14 means 1.4x and 10 means no extender. When both flags are set the
  // 1.4x flag wins.
  EXPECT_EQ(ExtenderFactor(Lens(1, 1, 1, 1, "x", 4, kLensFlagExtender14x | kLensFlagExtender2x)), 14u);
  EXPECT_EQ(ExtenderFactor(Lens(1, 1, 1, 1, "x", 4, kLensFlagExtender2x)), 20u);
  EXPECT_EQ(ExtenderFactor(Lens(1, 1, 1, 1, "lens +KRV", 4)), 14u);
  EXPECT_EQ(ExtenderFactor(Lens(1, 1, 1, 1, "lens", 4)), 10u);
}

TEST(LensListOrder, InconsistentNewerMountDataSortsSafely) {
  // One name in the newer mount's category with differing base wide ends:
  // the order is cyclic there, and the sort must still end in bounds with
  // every record kept.
  LensRecordList list;
  std::mt19937 random(11);
  for (std::uint32_t i = 0; i < 600; ++i) {
    // Cycles through the three factors, giving 200 records of each.
    const std::uint32_t flag = i % 3 == 0 ? kLensFlagExtender14x : (i % 3 == 1 ? kLensFlagExtender2x : 0);
    list.push_back(Lens(i, 0x200, 100 + random() % 900, 1000, "Cyclic", 4.0, flag));
  }
  SortLensList(&list);
  // No particular order can be expected from a cyclic comparison, so only the set of ids is
  // checked: once sorted they must read 0 to 599, with none lost or doubled.
  std::vector<std::uint32_t> ids = Ids(list);
  std::sort(ids.begin(), ids.end());
  for (std::uint32_t i = 0; i < 600; ++i) ASSERT_EQ(ids[i], i);
}

// Category and data code together form the group. The second 7001 goes although its name and focal
// length differ, and 7002 goes although its id differs; 7003 has another code and 7004 another
// category, so both stay.
TEST(LensListDuplicates, FirstOfAGroupStays) {
  LensRecordList list{Lens(7001, 1, 50, 50, "A", 4, 0, 3), Lens(7001, 1, 85, 85, "B", 4, 0, 3),
                      Lens(7002, 1, 50, 50, "A", 4, 0, 3), Lens(7003, 1, 50, 50, "A", 4, 0, 4),
                      Lens(7004, 2, 50, 50, "A", 4, 0, 3)};
  // The return value is a status and not the number removed: two records go and it is still 0.
  EXPECT_EQ(RemoveDuplicateLensRecords(&list), 0u);
  EXPECT_EQ(Ids(list), (std::vector<std::uint32_t>{7001, 7003, 7004}));
}

TEST(LensListLookup, AllThreeValuesMustMatch) {
  const LensRecordList list{Lens(5, 1, 70, 200, "Zoom"), Lens(5, 1, 98, 280, "Zoom", 5.6, kLensFlagExtender14x)};
  // The result points into the list itself, so it must not be used after the list is changed.
  EXPECT_EQ(FindLensRecord(list, 5, 98, 280), &list[1]);
  EXPECT_EQ(FindLensRecord(list, 5, 71, 200), nullptr);
  EXPECT_EQ(FindLensRecord(list, 6, 70, 200), nullptr);
}

class LensListFile : public ::testing::Test {
 protected:
  // A new fixture, and with it a new data root, is made for each test. The tests that expect no
  // store file depend on that.
  quvax::testing::DataRoot root_;
};

TEST_F(LensListFile, FilterVersionWordAndOrder) {
  LensRecordList records{Lens(1, 1, 85, 85, "b", 4, 0, 0), Lens(2, 1, 50, 50, "a", 4, 0, 7),
                         Lens(3, 1, 24, 24, "c", 4, 0, 9)};
  // On loading, 0x01000000 comes back as 1, while 0x02000000 passes through unchanged.
  records[1].data_version = 0x01000000;
  records[2].data_version = 0x02000000;
  root_.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(records));
  LensRecordList list;
  // The list starts out full, so finding only the file's records afterwards shows that loading
  // replaces and does not append.
  CopyBuiltinLensTable(&list, false);
  EXPECT_EQ(LoadLensListFile(kLensDictionaryStorePath, &list, false), 0u);
  // Record 1 is dropped for its data code of 0, and the other two come out by wide end, 24 before
  // 50.
  ASSERT_EQ(Ids(list), (std::vector<std::uint32_t>{3, 2}));
  EXPECT_EQ(list[0].data_version, 0x02000000u);
  EXPECT_EQ(list[1].data_version, 1u);
  LoadLensListFile(kLensDictionaryStorePath, &list, true);
  EXPECT_EQ(list.size(), 3u);
}

// The built-in lists as the '.AUM' kind (every record) and the '.TOV' kind
// (those with a data code) hold them without a store file, against an order
// worked out outside the library (tests/fixtures/builtin_lens_order.txt).
TEST_F(LensListFile, BuiltinRecordsInTheFixturesOrder) {
  const std::vector<quvax::testing::OrderedLens> every = quvax::testing::BuiltinLensOrder();
  ASSERT_EQ(every.size(), 308u);
  for (const bool keep_all : {true, false}) {
    SCOPED_TRACE(keep_all ? "every record" : "records with a data code");
    LensRecordList list;
    CopyBuiltinLensTable(&list, keep_all);
    ASSERT_EQ(LoadLensListFile(kLensDictionaryStorePath, &list, keep_all), 0u);  // no file
    std::vector<quvax::testing::OrderedLens> got;
    for (const LensDictionaryRecord& record : list) got.push_back(quvax::testing::OrderedLensOf(record));
    // Filtering the full fixture keeps its relative order, so one fixture serves both kinds.
    const auto expected = keep_all ? every : quvax::testing::WithDataCode(every);
    const long out_of_order = quvax::testing::FirstPlaceOutOfOrder(expected, got);
    EXPECT_EQ(out_of_order, -1) << (out_of_order >= 0 && static_cast<std::size_t>(out_of_order) < got.size()
                                         ? "there: " + got[static_cast<std::size_t>(out_of_order)].name + ", expected " +
                                               expected[static_cast<std::size_t>(out_of_order)].name
                                         : std::string("a list of another length"));
  }
}

// The built-in table sorted once and copied answers byte for byte what
// copying and sorting it answers: made, taken from what was made, made
// again after it was dropped; a reload without the file changes it no
// more than a sort does; and a store file that opens replaces it.
TEST_F(LensListFile, BuiltinTableSortedOnceAnswersAsSortedEachTime) {
  const LensRecordList store{Lens(1, 1, 85, 85, "b", 4, 0, 0), Lens(2, 1, 50, 50, "a", 4, 0, 7)};
  for (const bool keep_all : {true, false}) {
    SCOPED_TRACE(keep_all ? "every record" : "records with a data code");
    // This is the reference: copy the table, then load without a file, which sorts it.
    LensRecordList sorted;
    CopyBuiltinLensTable(&sorted, keep_all);
    ASSERT_EQ(LoadLensListFile(kLensDictionaryStorePath, &sorted, keep_all), 0u);  // no file
    // Sorting again may move records that compare equal, so a reload is held against a list sorted
    // twice. Names are fixed first because the sort reads them.
    LensRecordList resorted = sorted;
    FixDictionaryNames(&resorted);
    SortLensList(&resorted);
    for (const char* when : {"first made", "made before", "made again"}) {
      SCOPED_TRACE(when);
      // Dropping the kept tables forces the last pass to build them again.
      if (std::strcmp(when, "made again") == 0) ForgetSortedBuiltinLensTables();
      LensRecordList list;
      ASSERT_EQ(LoadLensListFileOrBuiltin(kLensDictionaryStorePath, &list, keep_all), 0u);
      EXPECT_TRUE(SameLensRecords(list, sorted));
      EXPECT_TRUE(SameLensRecords(SortedBuiltinLensTable(keep_all), sorted));
      // Reloads into the caller's copy. The next pass compares the kept table again and would show
      // if this had altered it.
      ASSERT_EQ(LoadLensListFile(kLensDictionaryStorePath, &list, keep_all), 0u);
      EXPECT_TRUE(SameLensRecords(list, resorted));
    }
    root_.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(store));
    LensRecordList from_file, list;
    CopyBuiltinLensTable(&from_file, keep_all);
    LoadLensListFile(kLensDictionaryStorePath, &from_file, keep_all);
    ASSERT_EQ(LoadLensListFileOrBuiltin(kLensDictionaryStorePath, &list, keep_all), 0u);
    EXPECT_TRUE(SameLensRecords(list, from_file));
    // One of the two stored records has a data code of 0, so only one is left when not everything
    // is kept.
    EXPECT_EQ(list.size(), keep_all ? 2u : 1u);
    // The second round of the outer loop again starts from the case without a file.
    std::filesystem::remove(root_.Native(kLensDictionaryStorePath));
  }
}

TEST_F(LensListFile, HeaderOnlyFileEmptiesAListMissingFileSortsIt) {
  LensRecordList builtin;
  CopyBuiltinLensTable(&builtin, true);
  LensRecordList list = builtin;
  EXPECT_EQ(LoadLensListFile(kLensDictionaryStorePath, &list, true), 0u);  // no file
  ASSERT_EQ(list.size(), builtin.size());
  EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), LessLensDictionaryRecord));
  root_.Write(kLensDictionaryStorePath, std::string(16, '\0'));
  LoadLensListFile(kLensDictionaryStorePath, &list, true);
  EXPECT_TRUE(list.empty());
  // The list is filled again because the previous step emptied it, and an empty list would prove
  // nothing about the shorter file.
  list = builtin;
  root_.Write(kLensDictionaryStorePath, std::string(9, '\0'));  // shorter than its header
  LoadLensListFile(kLensDictionaryStorePath, &list, true);
  EXPECT_TRUE(list.empty());
}

}  // namespace
