/*
 * Checks how a camera's lens correction block is taken apart: a 48-byte header, a table of entries
 * in an 8-byte or 16-byte form, and an area of equally sized lens blocks behind the room reserved
 * for entries. The header decides the entry form and the block size; Read copies the image and
 * gives every entry either a pointer into that copy or null when its block does not fit. A refused
 * image leaves the container empty, even after an earlier good read. The entry and header classes
 * are also tested on their own for carrying bytes through unchanged.
 */
#include "lensdata/camera/lc_container.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "tests/support/camera_blocks.h"

namespace {

using quvax::testing::GenerationHeader;
using quvax::testing::MakeBlockImage;

TEST(LCContainer, TheThreeBlockSizes) {
  // The lens area begins after the 48 header bytes and the full entry capacity: 48 + 128 * 8 =
  // 1072, 48 + 128 * 16 = 2096 and 48 + 64 * 16 = 1072. The rest holds whole sets, as in 1072 + 40
  // * 880 = 36272 bytes for a 3500 block.
  struct Case {
    CameraGeneration generation;
    std::uint16_t version;
    std::uint32_t record, area, set, sets;
  } cases[] = {
      {CameraGeneration::k3500, 3900, 8, 1072, 880, 40},  // the built-in master data's version in a 3500 block
      {CameraGeneration::k3500, 3500, 8, 1072, 880, 40},
      {CameraGeneration::k3900, 3900, 16, 2096, 2704, 40},
      {CameraGeneration::k3900Ex, 3900, 16, 1072, 2704, 20},
      {CameraGeneration::k3900Narrow, 3900, 16, 1072, 2704, 20},
  };
  for (const Case& c : cases) {
    const std::uint32_t size = CameraLayoutOf(c.generation).block_size;
    const CameraBlockHeader header = GenerationHeader(c.generation, c.version);
    // The entry type is named because an empty list gives the compiler nothing to deduce it from.
    const std::vector<std::uint8_t> image = MakeBlockImage<CameraEntry3500>(header, {}, size);
    DaxAberrationCorrectionCamera container;
    ASSERT_EQ(container.Read(image.data(), size), 0u);
    ASSERT_TRUE(container.HasImage());
    EXPECT_EQ(CreateCollectListItem(container.GetHeader())->GetRecordSize(), c.record);
    // The list size comes from the capacity, not from the entries in use: there are none here, yet
    // the lens area keeps its place.
    EXPECT_EQ(kCameraBlockHeaderSize + GetCollectListSize(container.GetHeader()), c.area);
    EXPECT_EQ(container.GetLensBlockSize(), c.set);
    EXPECT_EQ(container.GetDataSetCount(), static_cast<std::int32_t>(c.sets));
    EXPECT_EQ(container.GetImageSize(), size);
    EXPECT_EQ(container.GetItemCount(), 0u);
  }
}

TEST(LCContainer, EntryFormFollowsTheHeader) {
  // The 16-byte form needs both version 3900 and a distortion part. Version 3900 without
  // distortion, or distortion with version 3800, stays with 8-byte entries.
  struct Case {
    std::uint16_t version, distortion;
    std::uint32_t record, format;
  } cases[] = {{3900, 224, 16, 3900}, {3900, 0, 8, 3500}, {3500, 224, 8, 3500}, {3800, 224, 8, 3500}};
  for (const Case& c : cases) {
    CCameraLCContainerHeader header;
    header.Fields().version = c.version;
    header.Fields().part_sizes[kCameraPartDistortion] = c.distortion;
    header.Fields().entry_capacity = 10;
    const auto item = CreateCollectListItem(header);
    EXPECT_EQ(item->GetRecordSize(), c.record) << c.version << "/" << c.distortion;
    EXPECT_EQ(item->GetFormatVersion(), c.format);
    EXPECT_EQ(GetCollectListSize(header), 10u * c.record);
    EXPECT_EQ(item->GetLensId(), 0u);
    EXPECT_EQ(item->GetOffset(), 0u);
  }
}

TEST(LCContainer, OneByteMoreThanWholeSetsCountsOneSetMore) {
  const CameraBlockHeader header = GenerationHeader(CameraGeneration::k3500, 3900);
  // That is 2833 bytes, 1761 of them behind the entry room. The set count is rounded up, (1761 +
  // 879) / 880 = 3, so the reported image size, 3712, is larger than the bytes that were read.
  const std::vector<std::uint8_t> image = MakeBlockImage<CameraEntry3500>(header, {}, 1072 + 2 * 880 + 1);
  DaxAberrationCorrectionCamera container;
  ASSERT_EQ(container.Read(image.data(), static_cast<std::uint32_t>(image.size())), 0u);
  EXPECT_EQ(container.GetDataSetCount(), 3);
  EXPECT_EQ(container.GetImageSize(), 1072u + 3 * 880);
}

TEST(LCContainer, LensIdsOfBothForms) {
  CCameraCollectListItem3900 large;
  large.SetLensId(0x00051234);
  EXPECT_EQ(large.GetLensId(), 0x00051234u);
  CCameraCollectListItem3500 small;
  small.SetLensId(0x00051234);
  // The 8-byte entry has 16 bits for the lens id, so the upper half, 0x0005, is dropped; callers
  // cannot expect the full id back from this form.
  EXPECT_EQ(small.GetLensId(), 0x1234u);
  // The small form has no room for either value. The setters are accepted without effect, and the
  // getters answer the fixed values 255 and 0.
  small.SetExtenderCode(1);
  small.SetFlag80(1);
  EXPECT_EQ(small.GetExtenderCode(), 255u);
  EXPECT_EQ(small.GetFlag80(), 0u);
  large.SetExtenderCode(2);
  large.SetFlag80(1);
  EXPECT_EQ(large.GetExtenderCode(), 2u);
  EXPECT_EQ(large.GetFlag80(), 1u);
}

TEST(LCContainer, ItemsCarryTheirBytesUnchanged) {
  std::uint8_t raw[16];
  for (int i = 0; i < 16; ++i) raw[i] = static_cast<std::uint8_t>(0xA0 + i);
  CCameraCollectListItem3900 large;
  ASSERT_EQ(large.Read(raw, sizeof raw), 0u);
  // The id is split in the 16-byte form: the low half lies in bytes 0 and 1, the high half in
  // bytes 8 and 9. The offset takes bytes 12 to 15.
  EXPECT_EQ(large.GetLensId(), 0xA9A8A1A0u);
  EXPECT_EQ(large.GetOffset(), 0xAFAEADACu);
  std::uint8_t back[16] = {};
  ASSERT_EQ(large.Write(back, sizeof back), 0u);
  EXPECT_EQ(std::memcmp(back, raw, sizeof raw), 0);  // the unread word at 10 included
  EXPECT_EQ(large.Write(back, 15), 100u);
  // A short read is refused before a field changes, so the id from the earlier read is still
  // there.
  EXPECT_EQ(large.Read(raw, 15), 100u);
  EXPECT_EQ(large.GetLensId(), 0xA9A8A1A0u);

  CCameraCollectListItem3500 small;
  ASSERT_EQ(small.Read(raw, 8), 0u);
  // The 8-byte form is packed differently: id in bytes 0 and 1, focal length in 2 and 3, offset in
  // 4 to 7.
  EXPECT_EQ(small.GetLensId(), 0xA1A0u);
  EXPECT_EQ(small.GetFocalLength(), 0xA3A2u);
  EXPECT_EQ(small.GetOffset(), 0xA7A6A5A4u);
  std::memset(back, 0, sizeof back);
  ASSERT_EQ(small.Write(back, 8), 0u);
  EXPECT_EQ(std::memcmp(back, raw, 8), 0);

  CCameraLCContainerHeader header;
  std::uint8_t bytes[48];
  // The largest value is 47 * 5 = 235, so nothing wraps and the 48 bytes all differ; two swapped
  // fields would be noticed.
  for (int i = 0; i < 48; ++i) bytes[i] = static_cast<std::uint8_t>(i * 5);
  ASSERT_EQ(header.Read(bytes, sizeof bytes), 0u);
  std::uint8_t out[48] = {};
  ASSERT_EQ(header.Write(out, sizeof out), 0u);
  EXPECT_EQ(std::memcmp(out, bytes, sizeof out), 0);
  EXPECT_EQ(header.GetSize(), 48u);
}

TEST(LCContainer, OneLensBlockPointerPerEntry) {
  // Entry 1 names a block beyond the image; entries 0 and 2 still meet their own blocks.
  CameraBlockHeader header = GenerationHeader(CameraGeneration::k3900Ex, 3900, 4);
  // Offsets count from the start of the lens area at 1072. Entry 1 points to 1072 + 20 * 2704 =
  // 55152, exactly the end of the image. The offset of entry 3 would wrap to 1056 if 1072 were
  // added in 32 bits and would then seem to lie inside.
  const std::vector<CameraEntry3900> entries = {
      {1, 0, 0xFF, 0, 0, 0, 0}, {2, 0, 0xFF, 0, 0, 0, 20 * 2704}, {3, 0, 0xFF, 0, 0, 0, 2704},
      {4, 0, 0xFF, 0, 0, 0, 0xFFFFFFF0u}};
  std::vector<std::uint8_t> image = MakeBlockImage(header, entries, 55152);
  // Marks the first byte of blocks 0 and 1, so a pointer is checked by what it points at and not
  // merely for being non-null.
  image[1072] = 0x11;
  image[1072 + 2704] = 0x33;
  DaxAberrationCorrectionCamera container;
  ASSERT_EQ(container.Read(image.data(), static_cast<std::uint32_t>(image.size())), 0u);
  ASSERT_EQ(container.GetItemCount(), 4u);
  ASSERT_NE(container.GetDataPointer(0), nullptr);
  EXPECT_EQ(*container.GetDataPointer(0), 0x11);
  EXPECT_EQ(container.GetDataPointer(1), nullptr);
  ASSERT_NE(container.GetDataPointer(2), nullptr);
  EXPECT_EQ(*container.GetDataPointer(2), 0x33);
  // Entries without a block keep their place, so the same index serves GetItem and GetDataPointer.
  EXPECT_EQ(container.GetItem(2).GetLensId(), 3u);
  EXPECT_EQ(container.GetDataPointer(3), nullptr);
  // The pointers lie in the object's own copy.
  EXPECT_EQ(container.GetDataPointer(0), container.GetImage().data() + 1072);

  // The last block, ending exactly at the end, is kept; one that would run
  // a byte past it is not, though it starts inside.
  const std::vector<std::uint8_t> cut(image.begin(), image.end() - 1);
  ASSERT_EQ(container.Read(cut.data(), static_cast<std::uint32_t>(cut.size())), 0u);
  EXPECT_NE(container.GetDataPointer(0), nullptr);
  // The area is now 54079 bytes, one less than 20 sets, and rounding up still counts 20; the count
  // alone does not show that the last block is whole.
  EXPECT_EQ(container.GetDataSetCount(), 20);
  header.entries_in_use = 1;
  // The last block starts at 1072 + 19 * 2704 = 52448 and ends at 55152, the image size.
  std::vector<CameraEntry3900> last = {{5, 0, 0xFF, 0, 0, 0, 19 * 2704}};
  const std::vector<std::uint8_t> full = MakeBlockImage(header, last, 55152);
  ASSERT_EQ(container.Read(full.data(), 55152), 0u);
  EXPECT_NE(container.GetDataPointer(0), nullptr);
  ASSERT_EQ(container.Read(full.data(), 55151), 0u);
  EXPECT_EQ(container.GetDataPointer(0), nullptr);
}

TEST(LCContainer, MalformedImagesLeaveNoContainer) {
  const CameraBlockHeader good = GenerationHeader(CameraGeneration::k3500, 3900, 1);
  struct Case {
    const char* what;
    CameraBlockHeader header;
    std::uint32_t size;
  };
  std::vector<Case> cases;
  cases.push_back({"shorter than the header", good, 47});
  CameraBlockHeader zero_sets = good;
  // With every part at 0 a lens block has no size, and the number of sets could not be worked out
  // by division.
  std::memset(zero_sets.part_sizes, 0, sizeof zero_sets.part_sizes);
  cases.push_back({"lens blocks of size 0", zero_sets, 36272});
  CameraBlockHeader far_area = good;
  // The entry room alone would end at 48 + 65535 * 8 = 524328, far behind the 36272 bytes of the
  // image.
  far_area.entry_capacity = 0xFFFF;
  cases.push_back({"lens area past the end", far_area, 36272});
  CameraBlockHeader long_table = good;
  long_table.entries_in_use = 200;
  long_table.entry_capacity = 200;
  // 200 entries of 8 bytes end at 1648, but the image stops at 1640, inside the reach of the last
  // entry.
  cases.push_back({"entries past the end", long_table, 48 + 199 * 8});
  CameraBlockHeader late_table = good;
  late_table.entry_table_offset = 0xFFFF;
  cases.push_back({"entry table starting past the end", late_table, 36272});

  for (const Case& c : cases) {
    // Read what the case states from an image of exactly that size, after
    // a good read, so a refusal must also forget the earlier image.
    const std::vector<std::uint8_t> image =
        MakeBlockImage<CameraEntry3500>(c.header, {{9, 0, 0}}, c.size < 48 ? 48 : c.size);
    // The builder is given at least 48 bytes to hold the header; the copy is then cut, so the
    // first case really has 47 bytes.
    const std::vector<std::uint8_t> copy(image.begin(), image.begin() + c.size);
    DaxAberrationCorrectionCamera container;
    const std::vector<std::uint8_t> first = MakeBlockImage<CameraEntry3500>(good, {{9, 0, 0}}, 36272);
    ASSERT_EQ(container.Read(first.data(), 36272), 0u);
    EXPECT_EQ(container.Read(copy.data(), c.size), 96u) << c.what;
    EXPECT_FALSE(container.HasImage()) << c.what;
    EXPECT_EQ(container.GetItemCount(), 0u);
    EXPECT_EQ(container.GetDataSetCount(), 0);
    EXPECT_EQ(container.GetImageSize(), 0u);
  }
  DaxAberrationCorrectionCamera container;
  EXPECT_EQ(container.Read(nullptr, 36272), 96u);
  EXPECT_FALSE(container.HasImage());
}

TEST(LCContainer, AreaAtTheVeryEndHoldsNoSets) {
  const CameraBlockHeader header = GenerationHeader(CameraGeneration::k3500, 3900, 1);
  // The image ends where the lens area begins. That is still a valid container with one entry, but
  // the entry's block has no bytes behind it and its pointer is null.
  const std::vector<std::uint8_t> image = MakeBlockImage<CameraEntry3500>(header, {{9, 0, 0}}, 1072);
  DaxAberrationCorrectionCamera container;
  ASSERT_EQ(container.Read(image.data(), 1072), 0u);
  EXPECT_EQ(container.GetDataSetCount(), 0);
  EXPECT_EQ(container.GetItemCount(), 1u);
  EXPECT_EQ(container.GetDataPointer(0), nullptr);
  EXPECT_EQ(container.GetImageSize(), 1072u);
}

TEST(LCContainer, LensDataHeaderCopiesItsBytes) {
  CCameraLensDataHeader header;
  for (int i = 0; i < 32; ++i) header.Bytes()[i] = static_cast<std::uint8_t>(i);
  std::uint8_t out[32] = {};
  EXPECT_EQ(header.Write(out, 31), 100u);
  // A refused write leaves the target untouched: a partial copy would have put 5 here.
  EXPECT_EQ(out[5], 0u);
  ASSERT_EQ(header.Write(out, 32), 0u);
  EXPECT_EQ(std::memcmp(out, header.Bytes(), 32), 0);
  EXPECT_EQ(header.GetSize(), 32u);
}

}  // namespace
