// Character classes of the text readers (version texts, the lens
// dictionary's text form), as the C locale has them and the same in every
// build, whatever locale the host has set.
#pragma once

namespace quvax::text {

inline bool IsSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// 0-15 for a hexadecimal digit, -1 for any other character.
inline int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace quvax::text
