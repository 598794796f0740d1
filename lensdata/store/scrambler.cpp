#include "lensdata/store/scrambler.h"

#include <cstring>

#include "lensdata/builtin_tables.h"

namespace {

constexpr std::uint32_t kTableSize = 200;
// Every 200-byte block of a buffer meets the same rotation of the table,
// starting at (length mod 200). The table repeated five times holds every
// rotation as 800 contiguous bytes (a span that 16-byte lanes divide), so
// the XOR runs in wide lanes with one division per call, not per byte.
constexpr std::uint32_t kSpan = 4 * kTableSize;
using Lane = std::uint8_t __attribute__((vector_size(16)));

struct RepeatedTable {
  RepeatedTable() {
    for (std::uint32_t i = 0; i < sizeof bytes; ++i) bytes[i] = quvax::catalogue::kScrambleTable[i % kTableSize];
  }
  std::uint8_t bytes[kTableSize + kSpan];
};

}  // namespace

CScrambler::~CScrambler() = default;

void CScrambler::Scramble(std::uint8_t* buffer, std::int32_t length) {
  if (length <= 0) return;
  ScramblePart(buffer, static_cast<std::uint32_t>(length), static_cast<std::uint32_t>(length), 0);
}

void CScrambler::ScramblePart(std::uint8_t* part, std::uint32_t size, std::uint32_t whole_length,
                              std::uint32_t offset) {
  if (part == nullptr || size == 0) return;
  static const RepeatedTable repeated;
  // (length + i) mod 200 for the piece's first byte, without a sum that could wrap.
  const std::uint8_t* key = repeated.bytes + (whole_length % kTableSize + offset % kTableSize) % kTableSize;
  std::uint32_t position = 0;
  while (position < size) {
    const std::uint32_t span = size - position < kSpan ? size - position : kSpan;
    std::uint8_t* block = part + position;
    std::uint32_t j = 0;
    for (; span - j >= sizeof(Lane); j += sizeof(Lane)) {
      Lane data;
      Lane mask;
      std::memcpy(&data, block + j, sizeof data);
      std::memcpy(&mask, key + j, sizeof mask);
      data ^= mask;
      std::memcpy(block + j, &data, sizeof data);
    }
    for (; j < span; ++j) block[j] ^= key[j];
    position += span;
  }
}
