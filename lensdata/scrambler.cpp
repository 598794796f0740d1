#include "lensdata/scrambler.h"

#include <cstring>

#include "lensdata/builtin_tables.h"

namespace {
constexpr std::uint32_t kTableSize = 200;
}

CScrambler::~CScrambler() = default;

void CScrambler::Scramble(std::uint8_t* buffer, std::int32_t length) {
  if (buffer == nullptr || length <= 0) return;
  const auto size = static_cast<std::uint32_t>(length);
  // Byte i takes table[(length + i) mod 200], so every 200-byte block of the
  // buffer meets the same rotation of the table: build it once and XOR whole
  // words, with one division per call instead of one per byte.
  alignas(8) std::uint8_t key[kTableSize];
  const std::uint32_t start = size % kTableSize;
  std::memcpy(key, quvax::catalogue::kScrambleTable + start, kTableSize - start);
  std::memcpy(key + (kTableSize - start), quvax::catalogue::kScrambleTable, start);

  std::uint32_t position = 0;
  for (; size - position >= kTableSize; position += kTableSize) {
    std::uint8_t* block = buffer + position;
    for (std::uint32_t w = 0; w < kTableSize; w += 8) {
      std::uint64_t data;
      std::uint64_t mask;
      std::memcpy(&data, block + w, 8);
      std::memcpy(&mask, key + w, 8);
      data ^= mask;
      std::memcpy(block + w, &data, 8);
    }
  }
  for (std::uint32_t j = 0; position < size; ++position, ++j) buffer[position] ^= key[j];
}
