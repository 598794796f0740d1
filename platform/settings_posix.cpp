// POSIX backend of the settings: the registry values of the log key stand as
// QUVAX_LOG_* environment variables; numbers in C notation (decimal or 0x hex).
#include "platform/settings.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace quvax::platform {
namespace {

std::string VariableName(const char* value) {
  if (std::strcmp(value, "destination") == 0) return "QUVAX_LOG_DESTINATION";
  if (std::strcmp(value, "level") == 0) return "QUVAX_LOG_LEVEL";
  if (std::strcmp(value, "LogPath") == 0) return "QUVAX_LOG_PATH";
  std::string name = "QUVAX_";
  for (const char* p = value; *p != '\0'; ++p) name += static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
  return name;
}

}  // namespace

bool ReadSettingNumber(const char*, const char* value, std::uint32_t* out) {
  if (value == nullptr || out == nullptr) return false;
  const char* text = std::getenv(VariableName(value).c_str());
  if (text == nullptr || *text == '\0') return false;
  char* end = nullptr;
  errno = 0;
  unsigned long long number = std::strtoull(text, &end, 0);
  if (end == text || *end != '\0' || errno != 0 || number > 0xFFFFFFFFull || text[0] == '-') return false;
  *out = static_cast<std::uint32_t>(number);
  return true;
}

bool ReadSettingText(const char*, const char* value, std::string* out) {
  if (value == nullptr || out == nullptr) return false;
  const char* text = std::getenv(VariableName(value).c_str());
  if (text == nullptr) return false;
  *out = text;
  return true;
}

}  // namespace quvax::platform
