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

// A call the library refused: "quvax-host: CALL answered N: MEANING" on
// stderr. Answers 1, the exit code of a failed command.
int LibraryFailed(const std::string& call, std::uint32_t code);
// A failure of the host itself (a file, an argument): "quvax-host: WHAT".
int HostFailed(const std::string& what);
// A command line the host cannot take: "quvax-host: WHAT"; answers 2.
int UsageFailed(const std::string& what);

}  // namespace quvax::host
