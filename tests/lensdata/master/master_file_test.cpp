/*
 * Checks the byte layout of the master file: the 48-byte file header, the 32-byte record header,
 * the arithmetic that places records, and the functions that read and write whole images. Expected
 * offsets and sizes are mostly written out as numbers or read through the small BigEndian helpers,
 * so that an error shared by writer and reader does not cancel out. A file header yields a
 * MasterRecordLayout, whose stride says where records start and whose extent says how far reading
 * one reaches; the image reader depends on both.
 */
#include "lensdata/master/master_file.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "tests/support/master_records.h"

namespace {

using quvax::testing::MakeMasterImage;
using quvax::testing::MakeMasterRecord;
using quvax::testing::MasterLens;

// Works without the reader under test. There is no bounds check: the caller must keep at + 1
// inside the vector.
std::uint16_t BigEndian16(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

std::uint32_t BigEndian32(const std::vector<std::uint8_t>& bytes, std::size_t at) {
  // The high half is widened before the shift. As a 16-bit value it would be promoted to int, and
  // 0x8000 or more shifted by 16 would not fit there.
  return std::uint32_t{BigEndian16(bytes, at)} << 16 | BigEndian16(bytes, at + 2);
}

// Compares every byte of the two objects, the reserved header bytes included, so a reader has to
// fill or zero the whole record.
bool SameRecord(const MasterRecordData& a, const MasterRecordData& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(MasterFileHeader, BigEndianWordsAndTheBuiltinLayout) {
  const MasterFileHeader header = StandardMasterHeader(3900, 262);
  std::vector<std::uint8_t> bytes;
  WriteMasterFileHeader(header, &bytes);
  ASSERT_EQ(bytes.size(), 48u);
  // Words 8 to 13 are the sizes of the record header and the five parts, and their sum is the
  // stride: 32 + 832 + 16 + 224 + 1600 + 48 = 2752. The ten words not listed are zero-initialised
  // and so are required to be zero in the file.
  const std::uint16_t expected[24] = {3900, 262, 48, 0, 0, 0, 0, 0, 32, 832, 16, 224, 1600, 48};
  for (std::size_t word = 0; word < 24; ++word) EXPECT_EQ(BigEndian16(bytes, 2 * word), expected[word]) << word;
  EXPECT_EQ(header.Stride(), 2752u);
  EXPECT_TRUE(header.HasFixedPartSizes());

  MasterFileHeader read{};
  ASSERT_TRUE(ReadMasterFileHeader(bytes.data(), bytes.size(), &read));
  EXPECT_EQ(std::memcmp(&read, &header, sizeof read), 0);
  EXPECT_FALSE(ReadMasterFileHeader(bytes.data(), 47, &read));
  // The structure still held 3900 from the successful read, so a zero here proves that a failed
  // read clears it.
  EXPECT_EQ(read.version(), 0u);  // nothing half-read is left
  EXPECT_FALSE(ReadMasterFileHeader(nullptr, 48, &read));
}

TEST(MasterFileHeader, OnlyTheFivePartSizesAreFixed) {
  MasterFileHeader header = StandardMasterHeader(3900, 1);
  header.words[kMasterWordHeaderSize] = 7;  // word 8 is never compared
  EXPECT_TRUE(header.HasFixedPartSizes());
  for (std::size_t part = 0; part < kMasterPartCount; ++part) {
    // Changing a fresh copy on each pass leaves exactly one size wrong, so each part is shown to
    // be compared by itself.
    MasterFileHeader changed = header;
    changed.words[kMasterWordPartSizes + part] = 0;
    EXPECT_FALSE(changed.HasFixedPartSizes()) << part;
  }
}

// Where records lie and which of them fit, for data of the built-in size,
// shorter data and headers whose words make the reads reach further than the
// stride.
TEST(MasterRecordLayout, BoundsInSixtyFourBits) {
  struct Case {
    // The stride is the distance between two records, the extent the reach of the reads from the
    // start of one. They differ when a part is declared missing: with a distortion size of 0 the
    // stride falls by 224 to 2528, but the later parts are still read up to byte 2752. Two such
    // records need 48 + 2528 + 2752 = 5328 bytes, and 48 + 2 * 2528 = 5104 hold only one.
    const char* what;
    std::uint16_t count, first, header_size, distortion_size;
    std::uint64_t size;
    std::uint64_t stride, extent;
    bool all_fit;
    std::uint32_t fitting;
  };
  const Case cases[] = {
      {"built-in size", 262, 48, 32, 224, 721072, 2752, 2752, true, 262},
      {"one byte short", 262, 48, 32, 224, 721071, 2752, 2752, false, 261},
      {"no records", 0, 48, 32, 224, 48, 2752, 2752, true, 0},
      {"first record past the end", 1, 4000, 32, 224, 4000 + 2751, 2752, 2752, false, 0},
      // Word 8 below 32: the header is read whole all the same, the parts begin earlier.
      {"small header part", 2, 48, 4, 224, 48 + 2 * 2724, 2724, 2724, true, 2},
      // A distortion size of 0 shortens the stride, not where the later parts are read.
      {"part missing", 2, 48, 32, 0, 48 + 2528 + 2752, 2528, 2752, true, 2},
      {"part missing, last short", 2, 48, 32, 0, 48 + 2 * 2528, 2528, 2752, false, 1},
  };
  for (const Case& c : cases) {
    MasterFileHeader header = StandardMasterHeader(3900, c.count);
    header.words[kMasterWordFirstRecord] = c.first;
    header.words[kMasterWordHeaderSize] = c.header_size;
    header.words[kMasterWordPartSizes + kPartDistortion] = c.distortion_size;
    const MasterRecordLayout layout = MasterRecordLayout::Of(header);
    EXPECT_EQ(layout.stride, c.stride) << c.what;
    EXPECT_EQ(layout.extent, c.extent) << c.what;
    // With no records declared everything fits, so a true result does not mean that there is a
    // record to read.
    EXPECT_EQ(layout.AllFit(c.size), c.all_fit) << c.what;
    EXPECT_EQ(layout.FittingCount(c.size), c.fitting) << c.what;
  }
}

TEST(MasterRecordLayout, HugeWordsDoNotWrap) {
  MasterFileHeader header{};
  for (std::uint16_t& word : header.words) word = 0xFFFF;
  const MasterRecordLayout layout = MasterRecordLayout::Of(header);
  EXPECT_EQ(layout.stride, 6u * 0xFFFF);
  // 65,535 x 393,210 is beyond 32 bits; truncated to them it would fit.
  EXPECT_EQ(layout.RecordOffset(0xFFFE), 0xFFFFu + 0xFFFEull * 393210);
  EXPECT_FALSE(layout.AllFit(0xFFFFFFFFull));
  // One full reach is taken off for the last record, the rest is divided into strides, and one is
  // added for record 0. This gives 10,922, far below the 65,535 declared.
  EXPECT_EQ(layout.FittingCount(0xFFFFFFFFull), (0xFFFFFFFFull - 0xFFFF - 393210) / 393210 + 1);
  // A stride of 0: every record is the same 32 bytes.
  MasterFileHeader flat{};
  flat.words[kMasterWordRecordCount] = 0xFFFF;
  flat.words[kMasterWordFirstRecord] = 48;
  const MasterRecordLayout same = MasterRecordLayout::Of(flat);
  // The count cannot come from a division by the stride here. Either the first record fits, 48 +
  // 32 = 80 bytes, and with it all that are declared, or none does.
  EXPECT_EQ(same.FittingCount(80), 0xFFFFu);
  EXPECT_EQ(same.FittingCount(79), 0u);
}

TEST(LensDataHeader, FieldsAtTheirOffsetsInEitherByteOrder) {
  // The fields get values that differ wherever the bytes are looked at, so two exchanged fields
  // would be noticed. The last reserved byte, index 10 from offset 21, lands at offset 31 and
  // closes the 32 bytes.
  LensDataHeaderFields header{};
  header.lens_id = 0x1234;
  header.data_version = 15;
  header.first_focal = 400;
  header.second_focal = 100;
  header.word4 = 0xA0B0;
  header.word5 = 5;
  header.lens_id_high = 0x0007;
  header.word7 = 0x0708;
  header.byte16 = 0x16;
  header.byte17 = 0x17;
  header.correction_available = 0x03;
  header.correction_on = 0x01;
  header.extender_generation = 1;
  header.reserved[10] = 0xEE;

  for (const std::uint32_t order : {kBigEndian, kLittleEndian}) {
    std::vector<std::uint8_t> bytes;
    ByteWriter writer(&bytes, order);
    WriteLensDataHeader(&writer, header);
    ASSERT_EQ(bytes.size(), 32u);
    const bool big = order == kBigEndian;
    EXPECT_EQ(bytes[big ? 1 : 0], 0x34);
    // 400 is 0x0190, so its high byte 0x01 stands at offset 4 in big-endian order and at 5 in
    // little-endian order.
    EXPECT_EQ(bytes[big ? 4 : 5], 400 >> 8);
    EXPECT_EQ(bytes[big ? 13 : 12], 0x07);  // lens id, high half
    const std::uint8_t tail[16] = {0x16, 0x17, 0x03, 0x01, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xEE};
    EXPECT_EQ(std::memcmp(bytes.data() + 16, tail, 16), 0);  // bytes, whatever the order

    ByteReader reader(bytes.data(), bytes.size(), order);
    LensDataHeaderFields read{};
    ASSERT_TRUE(ReadLensDataHeader(&reader, &read));
    EXPECT_EQ(std::memcmp(&read, &header, sizeof read), 0);
    ByteReader short_reader(bytes.data(), 31, order);
    EXPECT_FALSE(ReadLensDataHeader(&short_reader, &read));
    // The same structure held 0x1234 before the short read, so zero shows that it was cleared and
    // not just left alone.
    EXPECT_EQ(read.lens_id, 0u);
  }
}

TEST(LensDataHeader, SelectorsAndFocalEnds) {
  EXPECT_EQ(SelectorByteOrder(0x4D4D), kBigEndian);
  EXPECT_EQ(SelectorByteOrder(0x4949), kLittleEndian);
  EXPECT_EQ(SelectorByteOrder(0), kLittleEndian);  // as stored: the library's own order
  EXPECT_EQ(SelectorByteOrder(0x1234), kBigEndian);

  struct Case {
    std::uint16_t first, second, tele, wide;
  };
  // The larger value is the tele end whichever comes first. A single zero means a fixed focal
  // length, and the other value serves as both ends; two zeros stay zero.
  const Case cases[] = {{400, 80, 400, 80}, {80, 400, 400, 80}, {400, 0, 400, 400},
                        {0, 400, 400, 400}, {50, 50, 50, 50},  {0, 0, 0, 0}};
  for (const Case& c : cases) {
    LensDataHeaderFields header{};
    header.first_focal = c.first;
    header.second_focal = c.second;
    const FocalEnds ends = FocalEndsOf(header);
    EXPECT_EQ(ends.tele, c.tele) << c.first << "/" << c.second;
    EXPECT_EQ(ends.wide, c.wide) << c.first << "/" << c.second;
  }
  LensDataHeaderFields camera{};
  // FocalEnds lists tele before wide, while kWideFirst stores the wide end in first_focal. Master
  // records use the opposite order, so the order must be named when writing.
  SetFocalEnds(&camera, FocalEnds{300, 70}, FocalOrder::kWideFirst);
  EXPECT_EQ(camera.first_focal, 70u);
  EXPECT_EQ(camera.second_focal, 300u);
}

// The parts of record 1 of an image, found at the offsets of the layout
// independently of the reader.
TEST(MasterImage, PartsAtTheirOffsets) {
  const std::vector<std::uint8_t> image = MakeMasterImage({{0x1111, 50, 0}, {0x2222, 200, 70, 0x03, 0x01, 1, 15}});
  ASSERT_EQ(image.size(), 48u + 2 * 2752);
  // The second argument numbers the records from 1, so the second record of an image is rebuilt
  // with 2; another number would not match the tables.
  const MasterRecordData expected = MakeMasterRecord({0x2222, 200, 70, 0x03, 0x01, 1, 15}, 2);
  const std::size_t at = 48 + 2752;
  EXPECT_EQ(BigEndian16(image, at + 0), 0x2222);
  EXPECT_EQ(BigEndian16(image, at + 2), 15);
  EXPECT_EQ(BigEndian16(image, at + 4), 200);  // the tele end first
  EXPECT_EQ(BigEndian16(image, at + 6), 70);
  EXPECT_EQ(image[at + 18], 0x03);
  EXPECT_EQ(image[at + 19], 0x01);
  EXPECT_EQ(image[at + 20], 1);
  EXPECT_EQ(BigEndian16(image, at + 32), expected.tables.illumination[0]);
  EXPECT_EQ(BigEndian16(image, at + 32 + 2 * 415), expected.tables.illumination[415]);
  // Each offset is the sum of the sizes before it: 32 + 832 = 864, then + 16 = 880, + 224 = 1104
  // and + 1600 = 2704. The open F-numbers are 32 bits wide, unlike the 16-bit tables around them.
  EXPECT_EQ(BigEndian32(image, at + 864), expected.tables.open_fnumber[0]);
  EXPECT_EQ(BigEndian16(image, at + 880), expected.tables.distortion[0]);
  EXPECT_EQ(BigEndian16(image, at + 1104), expected.tables.chromatic[0]);
  EXPECT_EQ(BigEndian16(image, at + 1104 + 2 * 799), expected.tables.chromatic[799]);
  EXPECT_EQ(image[at + 2704], expected.tables.color_blur[0]);
  EXPECT_EQ(image[at + 2751], expected.tables.color_blur[47]);
}

TEST(MasterImage, RecordsReadBackAndShortDataIsRefused) {
  const std::vector<MasterLens> lenses = {{0x1111, 50, 0}, {0x2222, 200, 70}, {0x3333, 400, 0, 0, 0}};
  const std::vector<std::uint8_t> image = MakeMasterImage(lenses);
  MasterFileHeader header{};
  ASSERT_TRUE(ReadMasterFileHeader(image.data(), image.size(), &header));
  const MasterRecordLayout layout = MasterRecordLayout::Of(header);
  for (std::uint32_t i = 0; i < 3; ++i) {
    MasterRecordData read{};
    ASSERT_TRUE(ReadMasterImageRecord(image.data(), image.size(), layout, i, &read));
    EXPECT_TRUE(SameRecord(read, MakeMasterRecord(lenses[i], i + 1))) << i;
  }
  MasterRecordData read{};
  // Index 3 is refused because the header declares three records, 0 to 2. A byte missing at the
  // end costs only the last record; the one before it stays readable.
  EXPECT_FALSE(ReadMasterImageRecord(image.data(), image.size(), layout, 3, &read));  // not declared
  EXPECT_FALSE(ReadMasterImageRecord(image.data(), image.size() - 1, layout, 2, &read));
  EXPECT_TRUE(ReadMasterImageRecord(image.data(), image.size() - 1, layout, 1, &read));
}

TEST(MasterImage, RecordReaderZeroesWhatDoesNotFit) {
  const std::vector<std::uint8_t> image = MakeMasterImage({{0x1111, 50, 0}});
  // Only the header and part of the illumination table lie inside.
  ByteReader reader(image.data() + 48, 32 + 100, kBigEndian);
  // The target starts out filled with another record, so the zeros found below must have been
  // written by the failed read.
  MasterRecordData read = MakeMasterRecord({0x9999, 1, 1}, 9);
  EXPECT_FALSE(ReadMasterRecord(&reader, 32, &read));
  EXPECT_FALSE(reader.ok());
  EXPECT_EQ(read.header.lens_id, 0x1111u);
  // The first 100 of 832 bytes were available, yet even value 0 is zero: a part is taken whole or
  // not at all, while the header read before it is kept.
  EXPECT_EQ(read.tables.illumination[0], 0u);
  EXPECT_EQ(read.tables.chromatic[0], 0u);
  EXPECT_EQ(read.tables.color_blur[0], 0u);

  // Read little-endian (as a camera block stores its numbers), the same record.
  const MasterRecordData record = MakeMasterRecord({0x4444, 300, 0}, 4);
  std::vector<std::uint8_t> bytes;
  ByteWriter writer(&bytes, kLittleEndian);
  WriteLensDataHeader(&writer, record.header);
  // The part numbers follow the order of the file, so counting them up writes the parts one behind
  // the other as ReadMasterRecord expects them.
  for (std::size_t part = 0; part < kMasterPartCount; ++part) {
    WriteMasterPart(&writer, static_cast<MasterPart>(part), record.tables);
  }
  ASSERT_EQ(bytes.size(), 2752u);
  ByteReader little(bytes.data(), bytes.size(), kLittleEndian);
  ASSERT_TRUE(ReadMasterRecord(&little, 32, &read));
  EXPECT_TRUE(SameRecord(read, record));
  EXPECT_EQ(little.position(), 2752u);
}

TEST(MasterImage, WriterFollowsTheHeadersWords) {
  const MasterRecordData a = MakeMasterRecord({0x1111, 50, 0}, 1);
  const MasterRecordData b = MakeMasterRecord({0x2222, 85, 0}, 2);
  MasterFileHeader header = StandardMasterHeader(3500, 2);
  header.words[kMasterWordFirstRecord] = 64;
  header.words[kMasterWordPartSizes + kPartDistortion] = 0;  // distortion not stored
  const std::vector<std::uint8_t> image = WriteMasterImage(header, {a, b});
  const MasterRecordLayout layout = MasterRecordLayout::Of(header);
  ASSERT_EQ(layout.stride, 2528u);
  // The last record gets its full extent of 2752 bytes, not just the stride of 2528, because its
  // colour blur still lies at offset 2704. Records overlap here: the second starts at 2528 within
  // the chromatic table of the first, so only the second is compared.
  ASSERT_EQ(image.size(), 64u + 2528 + 2752);
  EXPECT_EQ(BigEndian16(image, 64 + 2528), 0x2222);
  EXPECT_EQ(BigEndian16(image, 64 + 2528 + 880), 0u);  // no distortion written ...
  EXPECT_EQ(image[64 + 2528 + 2704], b.tables.color_blur[0]);  // ... the colour blur at its fixed place
  MasterRecordData read{};
  ASSERT_TRUE(ReadMasterImageRecord(image.data(), image.size(), layout, 1, &read));
  EXPECT_EQ(read.tables.distortion[5], 0u);
  EXPECT_EQ(read.tables.chromatic[5], b.tables.chromatic[5]);

  // More declared records than written: the image still holds all of them, zero.
  header = StandardMasterHeader(3900, 3);
  EXPECT_EQ(WriteMasterImage(header, {a}).size(), 48u + 3 * 2752);
  // Nothing beyond 2 GiB is made.
  for (std::uint16_t& word : header.words) word = 0xFFFF;
  // 65,535 records of 393,210 bytes would take about 25 GB, so the writer returns an empty vector;
  // callers have to take that as a refusal.
  EXPECT_TRUE(WriteMasterImage(header, {a}).empty());
}

}  // namespace
