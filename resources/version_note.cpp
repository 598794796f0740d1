// The version strings of a native module, in a section of their own: what
// the Windows build's version resource carries, for the native version
// reader. Linked into each module, as the resource object is on Windows.
#include "resources/version.h"

namespace {

// Marker, then query and value texts, each NUL-terminated.
__attribute__((section(QUVAX_VERSION_SECTION), used)) const char kVersionData[] =
    QUVAX_VERSION_MARKER "\0"
    QUVAX_VERSION_QUERY("ProductName") "\0" "Quvax\0"
    QUVAX_VERSION_QUERY("ProductVersion") "\0" QUVAX_PRODUCT_VERSION_TEXT;

}  // namespace
