/*
 * Pins down the binary form of a camera block from the front: the 48-byte header, the entry table
 * and the lens blocks behind it. Headers and entries are written through a SpanWriter, looked at
 * word by word and read back through a ByteReader, which has to return the same values. For the
 * bounds tests a header is turned into a shape, and the shape decides which offsets and sizes lie
 * inside. The tests share no state.
 */
#include "lensdata/camera/camera_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "framework/byte_order.h"
#include "tests/support/camera_blocks.h"

namespace {

using quvax::testing::GenerationHeader;
using quvax::testing::MakeBlockImage;

// Takes the low byte first, so the bytes 34 12 read as 0x1234. Nothing checks the bounds: at + 1
// must lie inside the vector.
std::uint16_t WordAt(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

// The numbers of a row depend on each other: area = 48 + entries * entry, and block = area +
// lens_blocks * lens_block. For k3500 that is 48 + 128 * 8 = 1072 and 1072 + 40 * 880 = 36272.
TEST(CameraGenerations, FixedShapes) {
  struct Case {
    CameraGeneration generation;
    std::uint32_t block, entry, entries, area, lens_block, lens_blocks;
  } cases[] = {
      {CameraGeneration::k3500, 36272, 8, 128, 1072, 880, 40},
      {CameraGeneration::k3900, 110256, 16, 128, 2096, 2704, 40},
      {CameraGeneration::k3900Ex, 55152, 16, 64, 1072, 2704, 20},
      {CameraGeneration::k3900Narrow, 55152, 16, 64, 1072, 2704, 20},
  };
  for (const Case& c : cases) {
    const CameraGenerationLayout& layout = CameraLayoutOf(c.generation);
    EXPECT_EQ(layout.generation, c.generation);
    EXPECT_EQ(layout.block_size, c.block);
    EXPECT_EQ(layout.entry_size, c.entry);
    EXPECT_EQ(layout.entry_capacity, c.entries);
    EXPECT_EQ(layout.lens_area_start, c.area);
    EXPECT_EQ(layout.lens_block_size, c.lens_block);
    EXPECT_EQ(layout.lens_block_capacity, c.lens_blocks);
    // The header of the generation's writer names the same lens-block size.
    EXPECT_EQ(CameraLensBlockSizeOf(GenerationHeader(c.generation, 3900)), c.lens_block);
  }
}

TEST(CameraBlockHeader, BytesAtTheirOffsets) {
  CameraBlockHeader header = GenerationHeader(CameraGeneration::k3900, 0x0F3C, 0x0102);
  // The reserved bytes start at 8, so index 7 is byte 15, the last one before the part sizes at
  // 16. It must be carried through, not cleared.
  header.reserved[7] = 0xAB;
  std::vector<std::uint8_t> bytes(kCameraBlockHeaderSize);
  SpanWriter out(bytes.data(), bytes.size());
  WriteCameraBlockHeader(header, &out);
  ASSERT_TRUE(out.ok());
  EXPECT_EQ(out.position(), 48u);
  // The part sizes from 16 on add up to the lens block size: 32 + 832 + 16 + 224 + 1600 = 2704.
  // The word at 46 is the last of the sixteen.
  const struct {
    std::size_t at;
    std::uint16_t value;
  } words[] = {{0, 0x0F3C}, {2, 0x0102}, {4, 48}, {6, 128}, {16, 32}, {18, 832}, {20, 16}, {22, 224}, {24, 1600},
               {26, 0},     {46, 0}};
  for (const auto& w : words) EXPECT_EQ(WordAt(bytes, w.at), w.value) << w.at;
  EXPECT_EQ(bytes[15], 0xAB);

  ByteReader in(bytes.data(), bytes.size());
  CameraBlockHeader back;
  ASSERT_TRUE(ReadCameraBlockHeader(&in, &back));
  EXPECT_EQ(std::memcmp(&back, &header, sizeof header), 0);

  // The 3500 writer's header leaves the 3900 tables' words at 0.
  const CameraBlockHeader small = GenerationHeader(CameraGeneration::k3500, 3501);
  // Without these two, 224 and 1600, the sum falls from 2704 to 880, the lens block size of k3500.
  EXPECT_EQ(small.part_sizes[kCameraPartDistortion], 0u);
  EXPECT_EQ(small.part_sizes[4], 0u);
}

TEST(CameraBlockHeader, ShortDataReadsNothing) {
  std::vector<std::uint8_t> bytes(47, 0x11);
  ByteReader in(bytes.data(), bytes.size());
  CameraBlockHeader header;
  EXPECT_FALSE(ReadCameraBlockHeader(&in, &header));
  // Had the 0x11 bytes been stored before the data was found too short, these fields would hold
  // 0x1111.
  EXPECT_EQ(header.version, 0u);
  EXPECT_EQ(header.entries_in_use, 0u);
}

TEST(CameraEntries, BothFormsAtTheirOffsets) {
  const CameraEntry3500 small{0x1234, 50, 880 * 3};
  const CameraEntry3900 large{0x1234, 0, 2, 1, 0x0007, 0xBEEF, 2704 * 5};
  std::vector<std::uint8_t> bytes(24);
  SpanWriter out(bytes.data(), bytes.size());
  WriteCameraEntry(small, &out);
  WriteCameraEntry(large, &out);
  EXPECT_EQ(WordAt(bytes, 0), 0x1234);
  EXPECT_EQ(WordAt(bytes, 2), 50);
  // WordAt sees only the low half of the 32-bit offset, which is enough for 2640 here and 13520
  // below; the round trip compares the whole field.
  EXPECT_EQ(WordAt(bytes, 4), 880 * 3);
  EXPECT_EQ(WordAt(bytes, 8 + 4), 2);
  EXPECT_EQ(WordAt(bytes, 8 + 6), 1);
  EXPECT_EQ(WordAt(bytes, 8 + 8), 0x0007);
  EXPECT_EQ(WordAt(bytes, 8 + 10), 0xBEEF);
  EXPECT_EQ(WordAt(bytes, 8 + 12), 2704 * 5 & 0xFFFF);

  ByteReader in(bytes.data(), bytes.size());
  CameraEntry3500 small_back;
  CameraEntry3900 large_back;
  ASSERT_TRUE(ReadCameraEntry(&in, &small_back));
  ASSERT_TRUE(ReadCameraEntry(&in, &large_back));
  EXPECT_EQ(std::memcmp(&small_back, &small, sizeof small), 0);
  EXPECT_EQ(std::memcmp(&large_back, &large, sizeof large), 0);
  EXPECT_FALSE(ReadCameraEntry(&in, &small_back));
}

// Entries of 16 bytes need both version 3900 and a distortion word other than 0. The pairs 3900/0
// and 4000/224 each miss one of the two and get 8.
TEST(CameraEntrySize, FollowsVersionAndDistortionWord) {
  struct Case {
    std::uint16_t version, distortion;
    std::uint32_t entry_size;
  } cases[] = {{3900, 224, 16}, {3900, 1, 16}, {3900, 0, 8}, {3500, 224, 8}, {3501, 0, 8}, {4000, 224, 8}};
  for (const Case& c : cases) {
    CameraBlockHeader header{};
    header.version = c.version;
    header.part_sizes[kCameraPartDistortion] = c.distortion;
    EXPECT_EQ(CameraEntrySizeOf(header), c.entry_size) << c.version << "/" << c.distortion;
  }
  CameraBlockHeader header{};
  for (std::uint16_t& size : header.part_sizes) size = 0xFFFF;
  EXPECT_EQ(CameraLensBlockSizeOf(header), 16u * 0xFFFF);  // every word counts, none wraps
}

TEST(CameraLensBlockLocator, WholeBlocksInsideOnly) {
  const CameraBlockHeader header = GenerationHeader(CameraGeneration::k3500, 3900, 1);
  const CameraBlockShape shape = CameraBlockShapeOf(header, kCameraEntrySize3500, kCameraLensBlockSize3500);
  EXPECT_EQ(shape.lens_area_start, 1072u);
  // In the first row 1072 + 39 * 880 + 880 = 36272, exactly the size. In 32 bits 1072 + 0xFFFFFFFF
  // would come out as 1071 and seem to lie inside, so the sum has to be formed in 64.
  struct Case {
    std::uint32_t offset;
    std::uint64_t size;
    bool inside;
  } cases[] = {
      {39 * 880, 36272, true},         // the last block ends exactly at the end
      {39 * 880 + 1, 36272, false},    // one byte too far
      {0, 1072 + 879, false},          // its header inside, its tables not
      {0, 1072 + 880, true},
      {0xFFFFFFFFu, 36272, false},     // a huge offset does not wrap round
      {0xFFFFFFFFu, 0x1FFFFFFFFull, true},
  };
  for (const Case& c : cases) {
    // A marker value: a refused offset must leave the output as it was, still 7.
    std::uint64_t start = 7;
    EXPECT_EQ(LocateCameraLensBlock(shape, c.offset, c.size, &start), c.inside) << c.offset << " in " << c.size;
    EXPECT_EQ(start, c.inside ? std::uint64_t{1072} + c.offset : 7u);
  }
}

TEST(CameraEntryTable, InUseEntriesMustLieInside) {
  CameraBlockHeader header = GenerationHeader(CameraGeneration::k3900, 3900, 128);
  CameraBlockShape shape = CameraBlockShapeOf(header, kCameraEntrySize3900, kCameraLensBlockSize3900);
  EXPECT_TRUE(CameraEntriesInside(shape, 48 + 128 * 16));
  EXPECT_FALSE(CameraEntriesInside(shape, 48 + 128 * 16 - 1));
  header.entries_in_use = 0xFFFF;
  header.entry_table_offset = 0xFFFF;
  // The shape has to be built again after the header changes. The table now ends at 65535 + 65535
  // * 16 = 1114095, far beyond what 16 bits hold.
  shape = CameraBlockShapeOf(header, kCameraEntrySize3900, kCameraLensBlockSize3900);
  EXPECT_FALSE(CameraEntriesInside(shape, 0xFFFFull + 0xFFFFull * 16 - 1));
  EXPECT_TRUE(CameraEntriesInside(shape, 0xFFFFull + 0xFFFFull * 16));
  // A capacity word other than the generation's moves the lens area of a reader.
  header.entry_capacity = 100;
  header.entry_table_offset = 48;
  EXPECT_EQ(CameraBlockShapeOf(header, 16, 2704).lens_area_start, 48u + 1600);
}

TEST(CameraBlockImage, HeaderAndEntriesLandWhereTheReaderLooks) {
  CameraBlockHeader header = GenerationHeader(CameraGeneration::k3500, 3900, 2);
  const std::vector<CameraEntry3500> entries = {{10, 0, 0}, {11, 35, 880}};
  const std::vector<std::uint8_t> image = MakeBlockImage(header, entries, CameraLayoutOf(CameraGeneration::k3500).block_size);
  ByteReader in(image.data(), image.size());
  CameraBlockHeader back;
  ASSERT_TRUE(ReadCameraBlockHeader(&in, &back));
  EXPECT_EQ(back.entries_in_use, 2u);
  // The position comes from the header just read: 48 + 8 = 56, the start of the second entry.
  in.Seek(back.entry_table_offset + kCameraEntrySize3500);
  CameraEntry3500 second;
  ASSERT_TRUE(ReadCameraEntry(&in, &second));
  EXPECT_EQ(second.lens_id, 11u);
  EXPECT_EQ(second.block_offset, 880u);
}

}  // namespace
