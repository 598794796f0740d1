#include "tools/host/host_output.h"

#include <cstdio>

namespace quvax::host {

std::uint32_t CallTable::Row(const std::string& call, std::uint32_t answer) {
  std::printf("  %-46s %10u\n", call.c_str(), answer);
  return answer;
}

void CallTable::Header(const char* title) { std::printf("%s\n  %-46s %10s\n", title, "call", "answer"); }

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

int LibraryFailed(const std::string& call, std::uint32_t code) {
  std::fflush(stdout);  // after what the command printed so far
  std::fprintf(stderr, "quvax-host: %s answered %u: %s\n", call.c_str(), code, ResultMeaning(code));
  return 1;
}

int HostFailed(const std::string& what) {
  std::fflush(stdout);
  std::fprintf(stderr, "quvax-host: %s\n", what.c_str());
  return 1;
}

int UsageFailed(const std::string& what) {
  std::fflush(stdout);
  std::fprintf(stderr, "quvax-host: %s\n", what.c_str());
  return 2;
}

const char* ResultMeaning(std::uint32_t code) {
  switch (code) {
    case 0: return "success";
    case 2: return "not initialised or already initialised, no parser, or not found";
    case 3: return "allocation failed, no lens master data, or no room in an image";
    case 6: return "lens id not in the dictionary";
    case 7: return "property or operation not supported, record not found, or table of the wrong size";
    case 10: return "master record without a dictionary entry";
    case 34: return "file not found";
    case 43: return "file already exists";
    case 44: return "reference kind or file extension not recognised";
    case 80: return "property not available";
    case 81: return "lens id not found";
    case 83: return "no camera container";
    case 96: return "invalid parameter";
    case 97: return "child loading not provided";
    case 99: return "list index out of range";
    case 100: return "buffer too small";
    case 101: return "stream callback missing";
    case 161: return "stream not open";
    case 163: return "open failed";
    case 165: return "seek failed";
    case 166: return "position query failed";
    case 167: return "read failed";
    case 168: return "write failed";
    case 171: return "bad access or disposition code";
    case 172: return "seek beyond the end";
    case 0xFFFFFFFFu: return "retain or release of a handle that is not a reference";
    default: return "unknown code";
  }
}

}  // namespace quvax::host
