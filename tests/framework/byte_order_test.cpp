#include "framework/byte_order.h"

#include <gtest/gtest.h>

#include <algorithm>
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


// The value of width bytes at p in an order, assembled byte by byte.
std::uint32_t Assembled(const std::uint8_t* p, int width, bool big) {
  std::uint32_t value = 0;
  for (int i = 0; i < width; ++i) value |= std::uint32_t{p[i]} << (big ? 8 * (width - 1 - i) : 8 * i);
  return value;
}

std::vector<std::uint8_t> Pattern(std::size_t size) {
  std::vector<std::uint8_t> bytes(size);
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<std::uint8_t>(i * 151 + 13);
  return bytes;
}

// Runs of every length around the widths the readers take at once (a
// vector, two, and the numbers left over), from every misalignment, in
// both orders, number for number as single reads give them.
template <typename T>
void CheckRuns(bool (ByteReader::*run)(T*, std::size_t), T (ByteReader::*single)(),
               void (ByteWriter::*write_run)(const T*, std::size_t)) {
  constexpr int width = sizeof(T);
  const std::vector<std::uint8_t> bytes = Pattern(80 * width + 3);
  for (const std::uint32_t order : {kBigEndian, kLittleEndian}) {
    for (std::size_t skew = 0; skew < 4; ++skew) {
      for (std::size_t count = 0; count <= 70; ++count) {
        std::vector<T> values(count + 1, T(0x5A5A5A5Au));
        ByteReader reader(bytes.data() + skew, count * width, order);
        ASSERT_TRUE((reader.*run)(values.data(), count)) << count;
        EXPECT_EQ(reader.position(), count * width);
        ByteReader one_by_one(bytes.data() + skew, count * width, order);
        for (std::size_t k = 0; k < count; ++k) {
          ASSERT_EQ(values[k], Assembled(bytes.data() + skew + k * width, width, order == kBigEndian))
              << "order " << order << " skew " << skew << " count " << count << " at " << k;
          ASSERT_EQ(values[k], (one_by_one.*single)());
        }
        EXPECT_EQ(values[count], T(0x5A5A5A5Au)) << "nothing written past the run";

        // The writer gives the bytes back.
        std::vector<std::uint8_t> written = {0xEE};
        ByteWriter writer(&written, order);
        (writer.*write_run)(values.data(), count);
        ASSERT_EQ(written.size(), 1 + count * width);
        EXPECT_EQ(written[0], 0xEE);
        EXPECT_TRUE(std::equal(written.begin() + 1, written.end(), bytes.begin() + static_cast<std::ptrdiff_t>(skew)))
            << "order " << order << " count " << count;
      }
    }
  }
}

TEST(ByteReader, RunsOfSixteenBitNumbers) { CheckRuns(&ByteReader::U16s, &ByteReader::U16, &ByteWriter::U16s); }

TEST(ByteReader, RunsOfThirtyTwoBitNumbers) { CheckRuns(&ByteReader::U32s, &ByteReader::U32, &ByteWriter::U32s); }

TEST(ByteReader, ShortRunsFailWholeAndLeaveZeros) {
  const std::vector<std::uint8_t> bytes = Pattern(64);
  struct Case {
    std::uint64_t size, skip;
    std::size_t count;
  } cases[] = {{63, 0, 32}, {64, 2, 32}, {0, 0, 1}, {64, 64, 1}};
  for (const Case& c : cases) {
    ByteReader reader(bytes.data(), c.size, kBigEndian);
    reader.Skip(c.skip);
    std::vector<std::uint16_t> values(c.count + 1, 0x7777);
    EXPECT_FALSE(reader.U16s(values.data(), c.count)) << c.size << " " << c.skip;
    EXPECT_FALSE(reader.ok());
    EXPECT_EQ(values, [&] {
      std::vector<std::uint16_t> zeros(c.count, 0);
      zeros.push_back(0x7777);
      return zeros;
    }());
    EXPECT_EQ(reader.U16(), 0u);  // stays failed
  }
  ByteReader reader(bytes.data(), bytes.size(), kBigEndian);
  std::uint32_t none = 0x1234;
  EXPECT_TRUE(reader.U32s(&none, 0));
  EXPECT_EQ(none, 0x1234u);
}

}  // namespace
