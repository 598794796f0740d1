// Version data: the running system's version record and the strings of a
// module file's version resource. The native build answers the latter for
// the library's own file, from the version data its Windows build carries.
#pragma once

#include <cstdint>
#include <string>

namespace quvax::platform {

inline constexpr std::uint32_t kPlatformWin32s = 0;
inline constexpr std::uint32_t kPlatformConsumer = 1;  // the 95/98/Me family
inline constexpr std::uint32_t kPlatformNt = 2;

struct OsVersion {
  std::uint32_t major = 0;
  std::uint32_t minor = 0;
  std::uint32_t platform = 0;
};

// False where the platform keeps no Windows version record (natively).
bool QueryOsVersion(OsVersion* out);

// The string at a version-resource query such as
// "\StringFileInfo\041104b0\ProductVersion" in the file at path; false when
// the file, its version data or the value is missing.
bool ReadFileVersionString(const char* path, const char* query, std::string* text);

}  // namespace quvax::platform
