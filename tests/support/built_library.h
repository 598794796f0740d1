// Where the test programs that load the library at run time find the one
// just built. Their targets define QUVAX_LIBRARY_FILE and QUVAX_TEST_BIN_DIR.
#pragma once

#include <string>

namespace quvax::testing {

inline std::string BuiltLibraryPath() {
#ifdef _WIN32
  return QUVAX_LIBRARY_FILE;  // found in the test's own folder
#else
  return std::string(QUVAX_TEST_BIN_DIR) + "/" + QUVAX_LIBRARY_FILE;
#endif
}

}  // namespace quvax::testing
