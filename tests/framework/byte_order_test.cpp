#include "framework/byte_order.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

const std::uint8_t kBytes[] = {0x01, 0x02, 0x03, 0x04, 0x05, 0x06, 0x07, 0x08};

TEST(ByteReaderSlice, LiesWhollyInsideOrFails) {
  constexpr std::uint64_t kHuge = std::numeric_limits<std::uint64_t>::max();
  struct Case {
    std::uint64_t offset, count;
    bool ok;
  } cases[] = {
      {0, 8, true},   {2, 4, true},      {8, 0, true},     {7, 1, true}, {7, 2, false},
      {9, 0, false},  {1, kHuge, false}, {kHuge, 1, false}, {kHuge, kHuge, false},
  };
  const ByteReader whole(kBytes, sizeof kBytes);
  for (const Case& c : cases) {
    ByteReader part = whole.Slice(c.offset, c.count);
    EXPECT_EQ(part.ok(), c.ok) << c.offset << "+" << c.count;
    EXPECT_EQ(part.size(), c.ok ? c.count : 0u);
    if (!c.ok) {
      EXPECT_EQ(part.U8(), 0u);
    }
  }
  EXPECT_EQ(whole.position(), 0u);
}

TEST(ByteReaderSlice, KeepsTheOrderAndStopsAtItsEnd) {
  const ByteReader big(kBytes, sizeof kBytes, kBigEndian);
  ByteReader part = big.Slice(2, 3);
  EXPECT_EQ(part.U16(), 0x0304u);
  EXPECT_EQ(part.U16(), 0u);  // only one byte of the slice is left, though the data goes on
  EXPECT_FALSE(part.ok());

  ByteReader little = ByteReader(kBytes, sizeof kBytes).Slice(4, 4);
  EXPECT_EQ(little.U32(), 0x08070605u);
}

TEST(ByteReaderSplit, MovesPastTheSliceOrFails) {
  ByteReader reader(kBytes, sizeof kBytes);
  reader.Skip(1);
  ByteReader head = reader.Split(3);
  EXPECT_EQ(reader.position(), 4u);
  EXPECT_EQ(head.U8(), 0x02u);
  EXPECT_EQ(head.size(), 3u);
  ByteReader rest = reader.Split(5);
  EXPECT_FALSE(rest.ok());
  EXPECT_FALSE(reader.ok());
}

TEST(ByteReaderRuns, ConvertOrZeroWhenShort) {
  std::uint16_t words[3];
  ByteReader big(kBytes, sizeof kBytes, kBigEndian);
  ASSERT_TRUE(big.U16s(words, 3));
  EXPECT_EQ(words[0], 0x0102u);
  EXPECT_EQ(words[2], 0x0506u);
  std::uint32_t longs[2] = {7, 7};
  EXPECT_FALSE(big.U32s(longs, 1));  // two bytes left
  EXPECT_EQ(longs[0], 0u);
  EXPECT_EQ(longs[1], 7u);

  ByteReader little(kBytes, sizeof kBytes);
  ASSERT_TRUE(little.U32s(longs, 2));
  EXPECT_EQ(longs[0], 0x04030201u);
  EXPECT_EQ(longs[1], 0x08070605u);
}

TEST(ByteWriterReserve, PatchesAfterTheBody) {
  std::vector<std::uint8_t> out;
  ByteWriter writer(&out, kBigEndian);
  writer.U8(0xAA);
  const ByteWriter::Reserved length = writer.ReserveU32();
  const ByteWriter::Reserved count = writer.ReserveU16();
  writer.Bytes("abc", 3);
  writer.PatchLength(length);
  writer.Patch(count, 0x12345);  // cut to its two bytes
  const std::vector<std::uint8_t> expected = {0xAA, 0, 0, 0, 5, 0x23, 0x45, 'a', 'b', 'c'};
  EXPECT_EQ(out, expected);
  EXPECT_EQ(writer.size(), out.size());
}

TEST(ByteWriterRuns, MatchOneByOne) {
  const std::uint16_t words[] = {0x0102, 0xA0B0};
  for (std::uint32_t order : {kBigEndian, kLittleEndian}) {
    std::vector<std::uint8_t> runs, single;
    ByteWriter(&runs, order).U16s(words, 2);
    ByteWriter one(&single, order);
    for (std::uint16_t w : words) one.U16(w);
    EXPECT_EQ(runs, single) << order;
  }
}

TEST(SpanWriter, WritesAtAnOffsetAndNeverPastTheEnd) {
  std::uint8_t buffer[8];
  std::memset(buffer, 0xEE, sizeof buffer);
  SpanWriter writer(buffer, sizeof buffer);
  ASSERT_TRUE(writer.Seek(2));
  writer.U16(0x1234);
  writer.U32(0xA1B2C3D4);
  EXPECT_TRUE(writer.ok());
  EXPECT_EQ(writer.position(), 8u);
  const std::uint8_t expected[] = {0xEE, 0xEE, 0x34, 0x12, 0xD4, 0xC3, 0xB2, 0xA1};
  EXPECT_EQ(std::memcmp(buffer, expected, sizeof buffer), 0);

  writer.Seek(6);
  writer.U32(0);  // two bytes would fit: none is written
  EXPECT_FALSE(writer.ok());
  writer.Seek(0);
  writer.U8(0);  // a failed writer stays failed
  EXPECT_EQ(std::memcmp(buffer, expected, sizeof buffer), 0);
  EXPECT_FALSE(SpanWriter(buffer, sizeof buffer).Seek(9));
}

TEST(SpanWriter, SlicesAndRunsStayInside) {
  std::uint8_t buffer[8] = {};
  const SpanWriter whole(buffer, sizeof buffer, kBigEndian);
  SpanWriter part = whole.Slice(4, 4);
  const std::uint16_t words[] = {0x0102, 0x0304, 0x0506};
  part.U16s(words, 3);  // six bytes into four: nothing
  EXPECT_FALSE(part.ok());
  EXPECT_EQ(buffer[4], 0u);
  part = whole.Slice(4, 4);
  part.U16s(words, 2);
  EXPECT_TRUE(part.ok());
  const std::uint8_t expected[] = {0, 0, 0, 0, 1, 2, 3, 4};
  EXPECT_EQ(std::memcmp(buffer, expected, sizeof buffer), 0);
  EXPECT_FALSE(whole.Slice(5, 4).ok());
  EXPECT_FALSE(whole.Slice(std::numeric_limits<std::uint64_t>::max(), 2).ok());
  SpanWriter zeros = whole.Slice(0, 8);
  zeros.Skip(6);
  zeros.Zeros(2);
  EXPECT_EQ(buffer[6], 0u);
  EXPECT_EQ(buffer[7], 0u);
  EXPECT_FALSE(zeros.Skip(1));
}

}  // namespace
