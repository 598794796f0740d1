// CScrambler: the scrambling of the data folder's store files, a byte-wise
// XOR with a fixed 200-byte table whose position depends on the length of
// the whole buffer. Its own inverse; a buffer must be processed whole.
#pragma once

#include <cstdint>

class CScrambler {
 public:
  CScrambler() = default;
  ~CScrambler();
  // Nothing happens for a length of 0 or less.
  void Scramble(std::uint8_t* buffer, std::int32_t length);
};
