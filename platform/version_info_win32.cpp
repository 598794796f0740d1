// Windows backend of the version data: the system's version record and the
// version resource of a file, read through the version library.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/version_info.h"

#include <cstring>
#include <vector>

namespace quvax::platform {

bool QueryOsVersion(OsVersion* out) {
  if (out == nullptr) return false;
  // The basic record first; a system that refuses it may take the extended one.
  OSVERSIONINFOEXA info;
  std::memset(&info, 0, sizeof(info));
  info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOA);
  if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) {
    std::memset(&info, 0, sizeof(info));
    info.dwOSVersionInfoSize = sizeof(OSVERSIONINFOEXA);
    if (!::GetVersionExA(reinterpret_cast<OSVERSIONINFOA*>(&info))) return false;
  }
  out->major = info.dwMajorVersion;
  out->minor = info.dwMinorVersion;
  out->platform = info.dwPlatformId;
  return true;
}

bool ReadFileVersionString(const char* path, const char* query, std::string* text) {
  if (path == nullptr || query == nullptr || text == nullptr) return false;
  DWORD ignored = 0;
  const DWORD size = ::GetFileVersionInfoSizeA(path, &ignored);
  if (size == 0) return false;
  std::vector<char> data(size);
  if (!::GetFileVersionInfoA(path, 0, size, data.data())) return false;
  void* value = nullptr;
  UINT length = 0;
  if (!::VerQueryValueA(data.data(), query, &value, &length) || value == nullptr || length == 0) return false;
  // The value lies in the block read from the file: take it no further than
  // its stated length, the block's end or its terminator, whichever is first.
  const char* begin = static_cast<const char*>(value);
  const char* end = data.data() + data.size();
  if (begin < data.data() || begin >= end) return false;
  std::size_t limit = static_cast<std::size_t>(end - begin);
  if (length < limit) limit = length;
  std::size_t n = 0;
  while (n < limit && begin[n] != '\0') ++n;
  text->assign(begin, n);
  return true;
}

}  // namespace quvax::platform
