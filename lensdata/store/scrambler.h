// CScrambler: the scrambling of the data folder's store files, a byte-wise
// XOR with a fixed 200-byte table whose position depends on the length of
// the whole buffer. Its own inverse; a buffer is processed with its whole
// length, at once or piece by piece at the pieces' places in it.
#pragma once

#include <cstdint>

class CScrambler {
 public:
  CScrambler() = default;
  ~CScrambler();
  // Nothing happens for a length of 0 or less.
  void Scramble(std::uint8_t* buffer, std::int32_t length);
  // The bytes [offset, offset + size) of a buffer of whole_length bytes, as
  // Scramble over the whole buffer changes them: a file is unscrambled as it
  // is read, a piece at a time, without being held whole.
  void ScramblePart(std::uint8_t* part, std::uint32_t size, std::uint32_t whole_length, std::uint32_t offset);
};
