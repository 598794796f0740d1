/*
 * Gives the host's commands one shape for their output: calls and answers go to stdout in aligned
 * columns, failures to stderr behind a "quvax-host: " prefix. The failure functions return the
 * exit status, so a command can end in a single return statement: 1 for a refused call or a
 * failure of the host, 2 for a bad command line. They flush stdout first, so buffered rows come
 * out before the message when both streams share a terminal.
 */
#include "tools/host/host_output.h"

#include <cstdio>

#include "interface/quvax.h"

namespace quvax::host {

// The widths 46 and 10 match those in Header and change together with them. A longer call text is
// not cut, it only pushes its answer to the right.
std::uint32_t CallTable::Row(const std::string& call, std::uint32_t answer) {
  std::printf("  %-46s %10u\n", call.c_str(), answer);
  return answer;
}

void CallTable::Header(const char* title) { std::printf("%s\n  %-46s %10s\n", title, "call", "answer"); }

// Needs at most 11 of the 16 bytes: "0x", eight digits and the terminator. Nothing is padded, so 0
// gives "0x0".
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

// Returns string literals, so the pointer stays valid for the whole run and is not freed.
const char* ResultMeaning(std::uint32_t code) {
  switch (code) {
    case QUVAX_OK: return "success";
    case QUVAX_ERR_NOT_READY: return "not initialised or already initialised, no parser, or not found";
    case QUVAX_ERR_NO_MEMORY: return "allocation failed, no lens master data, or no room in an image";
    case QUVAX_ERR_LENS_NOT_IN_DICTIONARY: return "lens id not in the dictionary";
    case QUVAX_ERR_NOT_SUPPORTED: return "property or operation not supported, record not found, or table of the wrong size";
    case QUVAX_ERR_NO_DICTIONARY_ENTRY: return "master record without a dictionary entry";
    case QUVAX_ERR_FILE_NOT_FOUND: return "file not found";
    case QUVAX_ERR_FILE_EXISTS: return "file already exists";
    case QUVAX_ERR_UNKNOWN_KIND: return "reference kind or file extension not recognised";
    case QUVAX_ERR_PROPERTY_NOT_AVAILABLE: return "property not available";
    case QUVAX_ERR_LENS_NOT_FOUND: return "lens id not found";
    case QUVAX_ERR_NO_CONTAINER: return "no camera container";
    case QUVAX_ERR_INVALID_PARAMETER: return "invalid parameter";
    case QUVAX_ERR_NO_CHILD_LOADING: return "child loading not provided";
    case QUVAX_ERR_LIST_INDEX: return "list index out of range";
    case QUVAX_ERR_BUFFER_TOO_SMALL: return "buffer too small";
    case QUVAX_ERR_NO_CALLBACK: return "stream callback missing";
    case QUVAX_ERR_STREAM_NOT_OPEN: return "stream not open";
    case QUVAX_ERR_OPEN_FAILED: return "open failed";
    case QUVAX_ERR_SEEK_FAILED: return "seek failed";
    case QUVAX_ERR_POSITION_FAILED: return "position query failed";
    case QUVAX_ERR_READ_FAILED: return "read failed";
    case QUVAX_ERR_WRITE_FAILED: return "write failed";
    case QUVAX_ERR_BAD_OPEN_CODE: return "bad access or disposition code";
    case QUVAX_ERR_SEEK_BEYOND_END: return "seek beyond the end";
    case QUVAX_ERR_NOT_REFERENCE: return "retain or release of a handle that is not a reference";
    default: return "unknown code";
  }
}

}  // namespace quvax::host
