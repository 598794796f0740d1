#include "framework/byte_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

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
