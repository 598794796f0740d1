/*
 * Tests the 16-byte items of a ZTA list, the two ways of reading such a list, and the codes that
 * stand for extenders in it. The list class takes its count from the second word of a 16-byte
 * header and refuses a short list whole, while the free function counts by the first word and
 * keeps the items before the one that is cut off. The last test derives the camera's and the
 * list's extender codes from the same lens record and shows where they part.
 */
#include "lensdata/camera/zta_list.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/byte_order.h"
#include "lensdata/camera/extender_codes.h"
#include "lensdata/dictionary/lens_data.h"

namespace {

// The three items have different ids, and the first id needs more than 16 bits, so a list read out
// of step or with half an id fails the comparisons.
const std::vector<ZtaListItem> kItems = {MakeZtaListItem(0x00021234, 0, 1, 7, 501),
                                         MakeZtaListItem(0x0456, 85, 0, 3, 502),
                                         MakeZtaListItem(0x0789, 0, 4, 15, 503)};

TEST(ZtaList, ItemFieldsAtTheirOffsets) {
  ZtaListItem item = MakeZtaListItem(0xABCD1234, 85, 3, 0x0F0E, 0x0D0C);
  // These four bytes have no getter, but they must survive reading and writing, so they get values
  // of their own.
  std::memcpy(item.unread, "\x01\x02\x03\x04", 4);
  std::uint8_t bytes[16];
  SpanWriter out(bytes, sizeof bytes);
  WriteZtaListItem(item, &out);
  // The id is split: its low half 0x1234 comes first and its high half 0xABCD only at bytes 10 and
  // 11, with the other words between them, low byte first.
  const std::uint8_t expected[] = {0x34, 0x12, 85, 0, 3, 0, 0x0E, 0x0F, 0x0C, 0x0D, 0xCD, 0xAB, 1, 2, 3, 4};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);

  CCameraAsymmetryUMListItem um;
  ASSERT_EQ(um.Read(bytes, sizeof bytes), 0u);
  EXPECT_EQ(um.GetLensId(), 0xABCD1234u);
  EXPECT_EQ(um.GetFocalLength(), 85u);
  EXPECT_EQ(um.GetVersion(), 0x0F0Eu);
  EXPECT_EQ(um.GetFileId(), 0x0D0Cu);
  std::uint8_t back[16] = {};
  EXPECT_EQ(um.Write(back, 15), 100u);
  ASSERT_EQ(um.Write(back, sizeof back), 0u);
  EXPECT_EQ(std::memcmp(back, bytes, sizeof bytes), 0);
}

TEST(ZtaList, UMExtenderCodeMap) {
  // Indexed by the list's code: 1 and 2 both become camera code 0, 3 becomes 1 and 4 becomes 2.
  // Code 0 and codes from 5 up have no camera counterpart and give 255.
  const std::uint16_t expected[] = {255, 0, 0, 1, 2, 255, 255};
  for (std::uint16_t code = 0; code < 7; ++code) {
    CCameraAsymmetryUMListItem um;
    std::vector<std::uint8_t> bytes(16);
    SpanWriter out(bytes.data(), bytes.size());
    WriteZtaListItem(MakeZtaListItem(1, 0, code, 0, 0), &out);
    um.Read(bytes.data(), 16);
    EXPECT_EQ(um.GetExtenderCode(), expected[code]) << code;
  }
  EXPECT_EQ(CameraExtenderCodeFromZta(0xFFFF), 255u);
}

TEST(ZtaList, UMListSizes) {
  const std::vector<std::uint8_t> image = MakeZtaListImage(kItems);
  ASSERT_EQ(image.size(), 16u + 3 * 16);
  struct Case {
    // The size needed is 16 + count * 16, so three items fit in 64 bytes and not in 63. Bytes
    // beyond that are accepted.
    std::uint16_t count;
    std::uint32_t size;
    DaxResult result;
  } cases[] = {{0, 16, 0}, {0, 15, 100}, {3, 64, 0}, {3, 63, 100}, {2, 48, 0}, {3, 100, 0}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> data = image;
    // Enlarged so that the case that states 100 bytes stays inside the buffer.
    data.resize(100);
    data[2] = static_cast<std::uint8_t>(c.count);
    DaxAsymmetryUMCamera list;
    // A good list of three is read first; only then can a refusal be seen to keep the earlier
    // items and header.
    ASSERT_EQ(list.Read(image.data(), static_cast<std::uint32_t>(image.size())), 0u);
    EXPECT_EQ(list.Read(data.data(), c.size), c.result) << c.count << " in " << c.size;
    // A refused list leaves the object as it was.
    const std::size_t expected = c.result == 0 ? c.count : 3;
    ASSERT_EQ(list.GetItemCount(), expected);
    EXPECT_EQ(list.GetHeader().GetItemCount(), c.result == 0 ? c.count : 3);
    if (expected > 1) {
      EXPECT_EQ(list.GetItem(1).GetLensId(), 0x0456u);
    }
  }
  DaxAsymmetryUMCamera list;
  EXPECT_EQ(list.Read(nullptr, 16), 96u);
  EXPECT_EQ(list.GetItemCount(), 0u);
  EXPECT_EQ(list.GetHeader().GetSize(), 16u);
}

TEST(ZtaList, FirstWordCountKeepsTheItemsBeforeAShortOne) {
  std::vector<std::uint8_t> image = MakeZtaListImage(kItems);
  // Two bytes are enough when the first word is 0, since no item follows. Three items in 63 bytes
  // give 96 but deliver the first two, as the third would end at 64.
  struct Case {
    std::uint16_t count;
    std::size_t size;
    DaxResult result;
    std::size_t items;
  } cases[] = {{0, 16, 0, 0}, {0, 2, 0, 0}, {0, 1, 96, 0}, {3, 64, 0, 3}, {3, 63, 96, 2},
               {1, 31, 96, 0}, {2, 64, 0, 2}, {1, 8, 96, 0}};
  for (const Case& c : cases) {
    std::vector<std::uint8_t> data = image;
    data[0] = static_cast<std::uint8_t>(c.count);
    std::vector<ZtaListItem> items;
    EXPECT_EQ(ReadZtaListFromFirstWord(data.data(), static_cast<std::uint32_t>(c.size), &items), c.result)
        << c.count << " in " << c.size;
    ASSERT_EQ(items.size(), c.items);
    for (std::size_t i = 0; i < items.size(); ++i) EXPECT_EQ(std::memcmp(&items[i], &kItems[i], 16), 0);
  }
  std::vector<ZtaListItem> items;
  EXPECT_EQ(ReadZtaListFromFirstWord(nullptr, 64, &items), 96u);
}

TEST(ZtaList, TheTwoCountWordsAreReadApart) {
  // A list whose words 0 and 1 differ: each reader takes its own.
  std::vector<std::uint8_t> image = MakeZtaListImage(kItems);
  // Word 1 still holds 3, so a reader that took the other count word would answer 3 instead of 1,
  // or the reverse.
  image[0] = 1;
  std::vector<ZtaListItem> items;
  ASSERT_EQ(ReadZtaListFromFirstWord(image.data(), static_cast<std::uint32_t>(image.size()), &items), 0u);
  EXPECT_EQ(items.size(), 1u);
  DaxAsymmetryUMCamera list;
  ASSERT_EQ(list.Read(image.data(), static_cast<std::uint32_t>(image.size())), 0u);
  EXPECT_EQ(list.GetItemCount(), 3u);
}

TEST(ExtenderCodes, ByKindAndFlags) {
  constexpr std::uint32_t k14 = kLensFlagExtender14x;
  constexpr std::uint32_t k2 = kLensFlagExtender2x;
  // Kind 1 gives camera code 0 whatever the flags, while the list code still tells 1.4x (1) from
  // 2x (2). Kind 2 gives 1 or 2 for the camera and 3 or 4 for the list. Other kinds give 255 and
  // 0.
  struct Case {
    std::uint32_t kind, flags;
    std::uint16_t camera, zta;
  } cases[] = {
      {0, 0, 255, 0}, {0, k14, 255, 0}, {0, k2, 255, 0}, {0, k14 | k2, 255, 0},
      {1, 0, 0, 0},   {1, k14, 0, 1},   {1, k2, 0, 2},   {1, k14 | k2, 0, 2},
      {2, 0, 255, 0}, {2, k14, 1, 3},   {2, k2, 2, 4},   {2, k14 | k2, 1, 4},  // 1.4x first, then 2x first
      {3, k14, 255, 0}, {3, k2, 255, 0},
  };
  for (const Case& c : cases) {
    LensInfoRecord record{};
    record.extender_kind = c.kind;
    // The additional bit 0x10 has no part in either code and must not disturb the tests of the
    // extender flags.
    record.flags = c.flags | 0x10;
    EXPECT_EQ(CameraExtenderCode(record), c.camera) << c.kind << "/" << std::hex << c.flags;
    EXPECT_EQ(ZtaExtenderCode(record), c.zta) << c.kind << "/" << std::hex << c.flags;
  }
}

}  // namespace
