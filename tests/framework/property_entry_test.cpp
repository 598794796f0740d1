/*
 * Checks the property catalogue and the entries built from it. An id is looked up in the catalogue
 * for its type and flags, the type may supply a fixed size, and the entry then keeps its own copy
 * of the caller's bytes. Later writes go through SetData, which can grow the buffer, and reads go
 * through CopyData. The last tests cover lists of entries, where raw pointers are found by id and
 * parameter or removed by flags.
 */
#include "framework/property_entry.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace {

using EntryPtr = std::unique_ptr<DaxPropertyEntry>;

std::vector<DaxPropertyCatalogueEntry> Catalogue() {
  std::uint32_t count = 0;
  const DaxPropertyCatalogueEntry* rows = PropertyCatalogue(&count);
  return std::vector<DaxPropertyCatalogueEntry>(rows, rows + count);
}

// The flag counts add up to the row total: 115 + 24 + 11 + 8 + 4 = 162. A change to the
// catalogue's rows means updating both here.
TEST(PropertyCatalogue, RowAndFlagCounts) {
  const auto rows = Catalogue();
  ASSERT_EQ(rows.size(), 162u);
  std::map<std::uint32_t, int> flags;
  for (const auto& row : rows) ++flags[row.flags];
  const std::map<std::uint32_t, int> expected = {{1, 115}, {7, 24}, {4, 11}, {5, 8}, {3, 4}};
  EXPECT_EQ(flags, expected);
  // First and last rows pin the order of the transcription.
  EXPECT_EQ(rows.front().id, 0x1000001u);
  EXPECT_EQ(rows.front().type, 9u);
  EXPECT_EQ(rows.front().flags, 5u);
  EXPECT_EQ(rows.back().id, 0x100050Fu);
}

// Row numbers count from 1, so row 51 is rows[50] and row 104 is rows[103]. For 0x40D these carry
// flags 4 and 1, and the lookup answers 4, so the earlier row is the one used. An id without a row
// answers 0.
TEST(PropertyCatalogue, OnlyTwoIdsStandTwiceAndTheFirstRowWins) {
  const auto rows = Catalogue();
  std::map<std::uint32_t, std::vector<std::size_t>> where;  // 1-based row numbers
  for (std::size_t i = 0; i < rows.size(); ++i) where[rows[i].id].push_back(i + 1);
  std::map<std::uint32_t, std::vector<std::size_t>> twice;
  for (const auto& [id, at] : where) {
    if (at.size() > 1) twice[id] = at;
  }
  const std::map<std::uint32_t, std::vector<std::size_t>> expected = {{0x40D, {51, 104}}, {0xF000000, {114, 118}}};
  EXPECT_EQ(twice, expected);
  EXPECT_EQ(rows[50].flags, 4u);
  EXPECT_EQ(rows[103].flags, 1u);
  EXPECT_EQ(GetCataloguePropertyFlags(0x40D), 4u);
  EXPECT_EQ(GetCataloguePropertyFlags(0xF000000), 1u);
  EXPECT_EQ(GetCataloguePropertyFlags(0x12345), 0u);
  EntryPtr name(CreatePropertyEntry(0x40D, "lens", 5, 0));
  ASSERT_NE(name, nullptr);
  EXPECT_EQ(name->type, kPropertyTypeText);
  EXPECT_EQ(name->flags, 4u);
}

struct TypeSizeCase {
  std::uint32_t type;
  std::uint32_t size;
};

TEST(PropertyCatalogue, FixedSizesOfTypes) {
  const TypeSizeCase cases[] = {{1, 4},   {8, 4},   {9, 4},   {12, 4},   {3, 1},    {6, 1},  {4, 2},
                                {7, 2},   {10, 8},  {11, 8},  {13, 8},   {20, 8},   {21, 8}, {22, 16},
                                {23, 28}, {101, 4120}, {102, 24}, {0, 0}, {2, 0}, {14, 0}, {33, 0},
                                {35, 0},  {36, 0},  {37, 0},  {103, 0},  {0xFFFFFFFF, 0}};
  for (const auto& c : cases) EXPECT_EQ(GetPropertyTypeSize(c.type), c.size) << "type " << c.type;
}

// Here size is what the caller asks for and entry_size what the entry ends up with. Where made is
// false, the last three fields are not compared, because the test returns early.
struct CreateCase {
  const char* name;
  std::uint32_t id;
  std::uint32_t size;
  bool made;
  std::uint32_t type;
  std::uint32_t flags;
  std::uint32_t entry_size;
};

class CreateEntry : public ::testing::TestWithParam<CreateCase> {};

TEST_P(CreateEntry, TakesTypeAndFlagsFromTheFirstCatalogueRow) {
  const CreateCase& c = GetParam();
  // As many bytes as the largest fixed size: the caller's data must hold the size asked for.
  std::vector<unsigned char> data(4120);
  // Starts with non-zero bytes, so a buffer that was merely zeroed cannot pass the comparison
  // below.
  for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<unsigned char>(i + 1);
  EntryPtr entry(CreatePropertyEntry(c.id, data.data(), c.size, 0x1122334455667788ull));
  ASSERT_EQ(entry != nullptr, c.made);
  if (!c.made) return;
  EXPECT_EQ(entry->id, c.id);
  EXPECT_EQ(entry->type, c.type);
  EXPECT_EQ(entry->flags, c.flags);
  EXPECT_EQ(entry->size, c.entry_size);
  EXPECT_EQ(entry->parameter, 0x1122334455667788ull);
  // An entry of size 0 may have no buffer, and a text may differ from the caller's bytes because a
  // terminator is put in.
  if (c.entry_size != 0 && c.type != kPropertyTypeText) {
    ASSERT_NE(entry->data, nullptr);
    EXPECT_EQ(std::memcmp(entry->data, data.data(), c.entry_size), 0);
  }
}

// The type of 0x103 has no fixed size, so asking for that size makes an entry of 0 bytes. The
// unlisted 0x7777 has no catalogue type to take a size from and is refused, yet with 12 bytes
// given it is made as type 14 with flags 0.
INSTANTIATE_TEST_SUITE_P(
    PropertyEntry, CreateEntry,
    ::testing::Values(CreateCase{"FixedSizeOfItsType", 0x8, kPropertySizeOfType, true, 8, 1, 4},
                      CreateCase{"GivenSize", 0x8, 12, true, 8, 1, 12},
                      CreateCase{"LensBlock", 0x104, kPropertySizeOfType, true, 101, 5, 4120},
                      CreateCase{"TypeWithoutFixedSize", 0x103, kPropertySizeOfType, true, 14, 4, 0},
                      CreateCase{"UnlistedWithFixedSizeIsRefused", 0x7777, kPropertySizeOfType, false, 0, 0, 0},
                      CreateCase{"UnlistedBecomesABlock", 0x7777, 12, true, 14, 0, 12}),
    [](const ::testing::TestParamInfo<CreateCase>& info) { return std::string(info.param.name); });

TEST(PropertyEntry, NullDataGivesAZeroedBuffer) {
  EntryPtr entry(CreatePropertyEntry(0x8, nullptr, 8, 0));
  ASSERT_NE(entry->data, nullptr);
  const unsigned char zero[8] = {};
  EXPECT_EQ(std::memcmp(entry->data, zero, 8), 0);
}

struct TextCase {
  const char* name;
  std::uint32_t entry_size;   // the buffer made by the constructor
  std::string text;           // the caller's bytes (may hold no NUL)
  std::uint32_t given_size;   // what the caller says it passed
  bool through_set_data;
  std::string stored;         // the buffer's text up to its NUL
};

class TextEntries : public ::testing::TestWithParam<TextCase> {};

// Texts never run past the entry's buffer nor past the caller's bytes, and
// the buffer always holds a terminated text.
TEST_P(TextEntries, AreBoundedAndTerminated) {
  const TextCase& c = GetParam();
  // The caller's bytes, followed by bytes that must never be read.
  std::vector<char> caller(c.text.begin(), c.text.end());
  caller.resize(c.text.size() + 8, 'X');
  EntryPtr entry;
  if (c.through_set_data) {
    entry.reset(CreatePropertyEntry(0x40D, "", c.entry_size, 0));
    ASSERT_EQ(entry->SetData(caller.data(), c.given_size), 1u);
  } else {
    entry.reset(CreatePropertyEntry(0x40D, caller.data(), c.given_size, 0));
  }
  ASSERT_NE(entry->data, nullptr);
  const std::uint32_t capacity = entry->size;
  const auto* bytes = reinterpret_cast<const char*>(entry->data);
  // Bounded by the buffer, so a missing NUL gives a length equal to capacity and fails the next
  // check instead of reading on.
  const std::size_t length = strnlen(bytes, capacity);
  ASSERT_LT(length, capacity) << "no terminator inside the buffer";
  EXPECT_EQ(std::string(bytes, length), c.stored);
}

// On creation the buffer has given_size bytes and the last is needed for the NUL, so telephoto
// with 4 gives tel. SetData grows a buffer that is too small: panorama with 6 into a buffer of 4
// makes it 6 and stores panor. In a buffer of 16 there is room for the NUL, so fisheye with 3
// keeps all of fis.
INSTANTIATE_TEST_SUITE_P(
    PropertyEntry, TextEntries,
    ::testing::Values(TextCase{"FitsWithItsNul", 0, std::string("lens\0", 5), 5, false, "lens"},
                      TextCase{"LongerThanItsSizeIsCut", 0, "telephoto", 4, false, "tel"},
                      TextCase{"NoNulAtAll", 0, "wide", 4, false, "wid"},
                      TextCase{"SetIntoALargerBuffer", 16, std::string("macro\0", 6), 6, true, "macro"},
                      TextCase{"SetReadsNoFurtherThanItsSize", 16, "fisheye", 3, true, "fis"},
                      TextCase{"SetLongerThanTheBuffer", 8, std::string("ultra wide zoom\0", 16), 16, true,
                               "ultra wide zoom"},
                      TextCase{"SetCutAtTheGrownBuffer", 4, "panorama", 6, true, "panor"}),
    [](const ::testing::TestParamInfo<TextCase>& info) { return std::string(info.param.name); });

// Writing 8 bytes into an entry of 16 replaces the front and leaves bytes 9 to 16 as they were. So
// size tells how large the buffer is, not how much was written last.
TEST(PropertyEntry, SmallerSetKeepsTheSizeAndTheTail) {
  const unsigned char first[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const unsigned char second[8] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7};
  EntryPtr entry(CreatePropertyEntry(0x7777, first, 16, 0));
  ASSERT_EQ(entry->SetData(second, 8), 1u);
  EXPECT_EQ(entry->size, 16u);
  EXPECT_EQ(std::memcmp(entry->data, second, 8), 0);
  EXPECT_EQ(std::memcmp(entry->data + 8, first + 8, 8), 0);
  // Larger: the buffer grows to the new size.
  const unsigned char third[20] = {0xB0};
  ASSERT_EQ(entry->SetData(third, 20), 1u);
  EXPECT_EQ(entry->size, 20u);
  EXPECT_EQ(entry->data[0], 0xB0);
  // The fixed size of the entry's type (14 has none) stores nothing.
  ASSERT_EQ(entry->SetData(first, kPropertySizeOfType), 1u);
  EXPECT_EQ(entry->data[0], 0xB0);
}

// The answer is the smaller of the two sizes: asking for 4 of 8 bytes leaves out[4] untouched, and
// asking for 16 gives 8. A null target, a size of 0 or freed data gives 0.
TEST(PropertyEntry, CopyDataGivesTheSmallerSize) {
  const unsigned char data[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  EntryPtr entry(CreatePropertyEntry(0x7777, data, 8, 0));
  unsigned char out[16] = {};
  EXPECT_EQ(entry->CopyData(out, 4), 4u);
  EXPECT_EQ(out[3], 4);
  EXPECT_EQ(out[4], 0);
  EXPECT_EQ(entry->CopyData(out, sizeof out), 8u);
  EXPECT_EQ(entry->CopyData(nullptr, 8), 0u);
  EXPECT_EQ(entry->CopyData(out, 0), 0u);
  entry->FreeData();
  EXPECT_EQ(entry->CopyData(out, sizeof out), 0u);
}

// The list holds raw pointers made with new, and the test using it empties it with mask 0. The
// third constructor argument is the parameter, the fourth the flags.
DaxPropertyList ListWithFlags(const std::vector<std::uint32_t>& flags) {
  DaxPropertyList list;
  std::uint32_t id = 1;
  for (std::uint32_t f : flags) list.push_back(new DaxPropertyEntry(id++, 9, 0, f, nullptr, 4));
  return list;
}

std::vector<std::uint32_t> FlagsOf(const DaxPropertyList& list) {
  std::vector<std::uint32_t> flags;
  for (const DaxPropertyEntry* entry : list) flags.push_back(entry->flags);
  return flags;
}

// Mask 5 is the bits 1 and 4. Flags 5 and 7 have both and go, while 1, 3 and 4 lack one and stay.
// Mask 0 asks for no bit, so it matches whatever is left.
TEST(PropertyEntry, RemoveByFlagsNeedsEveryBitOfTheMask) {
  DaxPropertyList list = ListWithFlags({1, 5, 3, 7, 4, 5});
  RemovePropertyEntriesByFlags(&list, 5);
  EXPECT_EQ(FlagsOf(list), (std::vector<std::uint32_t>{1, 3, 4}));
  RemovePropertyEntriesByFlags(&list, 0);
  EXPECT_TRUE(list.empty());
  RemovePropertyEntriesByFlags(nullptr, 0);
}

// With a last argument of 0 the parameter must match exactly, and a parameter of all ones is a
// value like any other. With 1 the parameter is ignored and the first entry of the id is returned,
// so 6 finds list[0].
TEST(PropertyEntry, FindByIdAndParameter) {
  DaxPropertyList list;
  list.push_back(new DaxPropertyEntry(0x8, 8, 5, 1, nullptr, 4));
  list.push_back(new DaxPropertyEntry(0x8, 8, 0xFFFFFFFFFFFFFFFFull, 1, nullptr, 4));
  list.push_back(new DaxPropertyEntry(0x9, 9, 5, 5, nullptr, 4));
  EXPECT_EQ(FindPropertyEntry(&list, 0x8, 5, 0), list[0]);
  EXPECT_EQ(FindPropertyEntry(&list, 0x8, 0xFFFFFFFFFFFFFFFFull, 0), list[1]);
  EXPECT_EQ(FindPropertyEntry(&list, 0x8, 6, 0), nullptr);
  EXPECT_EQ(FindPropertyEntry(&list, 0x8, 6, 1), list[0]);
  EXPECT_EQ(FindPropertyEntry(&list, 0x9, 5, 0), list[2]);
  EXPECT_EQ(FindPropertyEntry(nullptr, 0x8, 5, 1), nullptr);
  RemovePropertyEntriesByFlags(&list, 0);
}

}  // namespace
