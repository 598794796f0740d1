// What every quvax-host command prints: the library's calls with the code
// each answered, numbers in hex, and the meaning of a result code.
#pragma once

#include <cstdint>
#include <string>

namespace quvax::host {

class CallTable {
 public:
  // Prints one call and its answer; gives the answer back.
  std::uint32_t Row(const std::string& call, std::uint32_t answer);
  void Header(const char* title);
};

std::string Hex(std::uint32_t value);

// The library's result codes in words ("success" for 0).
const char* ResultMeaning(std::uint32_t code);

}  // namespace quvax::host
