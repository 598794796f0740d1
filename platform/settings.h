// Machine-wide settings of the library: registry values under
// HKEY_LOCAL_MACHINE on Windows, QUVAX_* environment variables on POSIX.
#pragma once

#include <cstdint>
#include <string>

namespace quvax::platform {

// A number from the settings key; false when the value is missing or not a number.
bool ReadSettingNumber(const char* key, const char* value, std::uint32_t* out);
// A text from the settings key, always terminated; false when missing.
bool ReadSettingText(const char* key, const char* value, std::string* out);

}  // namespace quvax::platform
