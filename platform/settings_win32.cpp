// Windows backend of the settings: values under HKEY_LOCAL_MACHINE, read
// only. A number may also be stored as text in C notation, as the POSIX
// backend reads its environment variables, so either way of writing it works.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/settings.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace quvax::platform {
namespace {

// The value's type and bytes; false when the key or the value is missing.
bool QueryValue(const char* key, const char* value, DWORD* type, std::vector<char>* data) {
  if (key == nullptr || value == nullptr) return false;
  HKEY handle = nullptr;
  if (::RegOpenKeyExA(HKEY_LOCAL_MACHINE, key, 0, KEY_READ, &handle) != ERROR_SUCCESS) return false;
  bool ok = false;
  DWORD size = 0;
  LONG status = ::RegQueryValueExA(handle, value, nullptr, type, nullptr, &size);
  // Another writer may grow the value between asking its size and reading
  // it; a few retries cover that without looping forever.
  for (int attempt = 0; attempt < 4 && status == ERROR_SUCCESS; ++attempt) {
    // One spare byte stays zero, so a string stored without its terminator
    // still ends.
    data->assign(static_cast<std::size_t>(size) + 1, '\0');
    DWORD read = size;
    status = ::RegQueryValueExA(handle, value, nullptr, type, reinterpret_cast<BYTE*>(data->data()), &read);
    if (status == ERROR_SUCCESS) {
      // The size asked first may be larger than what is copied (text is
      // converted to the narrow code page): keep only what was read.
      data->resize(read);
      ok = true;
      break;
    }
    if (status == ERROR_MORE_DATA) {
      size = read;
      status = ERROR_SUCCESS;
    }
  }
  ::RegCloseKey(handle);
  return ok;
}

bool IsText(DWORD type) { return type == REG_SZ || type == REG_EXPAND_SZ; }

std::string TextOf(const std::vector<char>& data) {
  std::string text(data.begin(), data.end());
  if (!text.empty() && text.back() == '\0') text.pop_back();
  return text;
}

bool ParseNumber(const std::string& text, std::uint32_t* out) {
  // strtoul would wrap a minus sign into a large number; an embedded zero
  // would hide whatever follows it. unsigned long is 32-bit here, so a
  // larger number shows as ERANGE.
  if (text.empty() || text.find('-') != std::string::npos || std::strlen(text.c_str()) != text.size()) return false;
  const char* begin = text.c_str();
  char* end = nullptr;
  errno = 0;
  const unsigned long number = std::strtoul(begin, &end, 0);
  if (end == begin || *end != '\0' || errno != 0) return false;
  *out = static_cast<std::uint32_t>(number);
  return true;
}

}  // namespace

bool ReadSettingNumber(const char* key, const char* value, std::uint32_t* out) {
  if (out == nullptr) return false;
  DWORD type = REG_NONE;
  std::vector<char> data;
  if (!QueryValue(key, value, &type, &data)) return false;
  if (type == REG_DWORD) {
    if (data.size() != sizeof(std::uint32_t)) return false;
    std::memcpy(out, data.data(), sizeof(std::uint32_t));
    return true;
  }
  if (type == REG_SZ) return ParseNumber(TextOf(data), out);
  return false;
}

bool ReadSettingText(const char* key, const char* value, std::string* out) {
  if (out == nullptr) return false;
  DWORD type = REG_NONE;
  std::vector<char> data;
  if (!QueryValue(key, value, &type, &data) || !IsText(type)) return false;
  *out = TextOf(data);
  return true;
}

}  // namespace quvax::platform
