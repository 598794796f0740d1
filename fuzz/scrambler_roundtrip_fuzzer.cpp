// Fuzz target: the scrambler's round trip. Scrambling XORs byte i of an
// n-byte buffer with table byte (n + i) mod 200, whatever wide lanes the
// implementation takes; done twice with the same length it gives the input back.
#include <cstring>
#include <limits>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "lensdata/builtin_tables.h"
#include "lensdata/store/scrambler.h"

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  SeedList seeds;
  // Lengths around the table's 200 bytes, the 16-byte lanes and their 800-byte span.
  for (std::size_t length : {1u, 15u, 17u, 199u, 201u, 801u}) {
    std::vector<std::uint8_t> bytes(length);
    for (std::size_t i = 0; i < length; ++i) bytes[i] = static_cast<std::uint8_t>(i * 7);
    seeds.push_back({"length-" + std::to_string(length), bytes});
  }
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max())) return 0;
  const auto length = static_cast<std::int32_t>(size);
  // An exact copy on the heap: a lane that reaches past the end is caught.
  std::vector<std::uint8_t> buffer(data, data + size);
  CScrambler scrambler;
  scrambler.Scramble(buffer.data(), length);
  for (std::size_t i = 0; i < size; ++i) {
    QUVAX_FUZZ_CHECK(buffer[i] == (data[i] ^ quvax::catalogue::kScrambleTable[(size + i) % 200]));
  }
  scrambler.Scramble(buffer.data(), length);
  QUVAX_FUZZ_CHECK(size == 0 || std::memcmp(buffer.data(), data, size) == 0);
  // Lengths of 0 or less leave the buffer alone.
  scrambler.Scramble(buffer.data(), -length);
  scrambler.Scramble(nullptr, length);
  QUVAX_FUZZ_CHECK(size == 0 || std::memcmp(buffer.data(), data, size) == 0);
  return 0;
}
