// Where the test programs that load the library at run time find the one
// just built. Their targets define QUVAX_LIBRARY_FILE and QUVAX_TEST_BIN_DIR.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tools/host/quvax_api.h"

namespace quvax::testing {

inline std::string BuiltLibraryPath() {
#ifdef _WIN32
  return QUVAX_LIBRARY_FILE;  // found in the test's own folder
#else
  return std::string(QUVAX_TEST_BIN_DIR) + "/" + QUVAX_LIBRARY_FILE;
#endif
}

// The library just built, loaded and its functions resolved as a host does;
// the library left uninitialised.
inline ::testing::AssertionResult LoadBuiltLibrary(quvax::host::LibraryLoader* library, quvax::host::QuvaxApi* api) {
  if (!library->Open(BuiltLibraryPath())) return ::testing::AssertionFailure() << library->error();
  std::string missing;
  if (!quvax::host::ResolveApi(*library, api, &missing)) return ::testing::AssertionFailure() << "no " << missing;
  api->Terminate();
  return ::testing::AssertionSuccess();
}

}  // namespace quvax::testing
