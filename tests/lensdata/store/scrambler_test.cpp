#include "lensdata/store/scrambler.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "lensdata/builtin_tables.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
const std::uint8_t* kTable = quvax::catalogue::kScrambleTable;

Bytes Counting(std::size_t n) {
  Bytes bytes(n);
  std::iota(bytes.begin(), bytes.end(), 0);
  return bytes;
}

TEST(Scrambler, RoundTripRestoresTheBytes) {
  for (std::size_t n : {1u, 7u, 199u, 200u, 201u, 1000u, 4099u}) {
    Bytes bytes = Counting(n);
    CScrambler().Scramble(bytes.data(), static_cast<std::int32_t>(n));
    EXPECT_NE(bytes, Counting(n)) << n;
    CScrambler().Scramble(bytes.data(), static_cast<std::int32_t>(n));
    EXPECT_EQ(bytes, Counting(n)) << n;
  }
}

TEST(Scrambler, EveryByteTakesTheTableAtLengthPlusPosition) {
  for (std::size_t n : {1u, 13u, 200u, 399u, 1000u, 1601u}) {
    Bytes zeros(n, 0);
    CScrambler().Scramble(zeros.data(), static_cast<std::int32_t>(n));
    for (std::size_t i = 0; i < n; ++i) ASSERT_EQ(zeros[i], kTable[(n + i) % 200]) << "length " << n << " at " << i;
  }
}

TEST(Scrambler, NothingForEmptyOrNegativeLengths) {
  Bytes bytes = Counting(10);
  CScrambler().Scramble(bytes.data(), 0);
  CScrambler().Scramble(bytes.data(), -5);
  CScrambler().Scramble(nullptr, 10);
  EXPECT_EQ(bytes, Counting(10));
}

TEST(Scrambler, PiecesDifferFromTheWhole) {
  Bytes whole = Counting(300);
  Bytes pieces = Counting(300);
  CScrambler().Scramble(whole.data(), 300);
  CScrambler().Scramble(pieces.data(), 120);
  CScrambler().Scramble(pieces.data() + 120, 180);
  EXPECT_NE(whole, pieces);
}

// A file unscrambled as it is read: the pieces at their places in the whole
// buffer give what the whole does, wherever the cuts fall.
TEST(Scrambler, PiecesAtTheirPlacesGiveTheWhole) {
  const struct {
    std::uint32_t length;
    std::vector<std::uint32_t> cuts;
  } cases[] = {
      {300, {120}},
      {1000, {1, 199, 200, 201, 799, 800, 999}},
      {4099, {17, 1600, 1617, 4098}},
      {114688 * 2 + 40, {114688, 229376}},
  };
  for (const auto& c : cases) {
    Bytes whole = Counting(c.length);
    CScrambler().Scramble(whole.data(), static_cast<std::int32_t>(c.length));
    Bytes pieces = Counting(c.length);
    std::uint32_t start = 0;
    std::vector<std::uint32_t> ends = c.cuts;
    ends.push_back(c.length);
    for (const std::uint32_t end : ends) {
      CScrambler().ScramblePart(pieces.data() + start, end - start, c.length, start);
      start = end;
    }
    EXPECT_EQ(pieces, whole) << "length " << c.length;
  }
}

}  // namespace
