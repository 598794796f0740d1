// A running FNV-1a digest of a library's answers: each call's code (four
// bytes, low first) and the bytes it handed out. Tests over large inputs pin
// the digest of what the library answered before a faster path replaced a
// slower one, so the new path must answer the same, byte for byte.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace quvax::testing {

class AnswerDigest {
 public:
  void Add(std::uint32_t answer, const void* data, std::size_t size) {
    Byte(answer & 0xFF);
    Byte(answer >> 8 & 0xFF);
    Byte(answer >> 16 & 0xFF);
    Byte(answer >> 24);
    for (std::size_t i = 0; i < size; ++i) Byte(static_cast<const std::uint8_t*>(data)[i]);
  }
  void Add(std::uint32_t answer, const std::string& bytes) { Add(answer, bytes.data(), bytes.size()); }
  std::uint64_t value() const { return hash_; }

 private:
  void Byte(std::uint32_t byte) {
    hash_ ^= byte;
    hash_ *= 0x100000001B3ull;
  }
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

}  // namespace quvax::testing
