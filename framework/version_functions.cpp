/*
 * Turns Windows version records into small codes, packs product version texts into 32 bits, and
 * finds libraries that sit in the folder of the framework's module. Paths start in
 * FrameworkModuleFolderPath, which takes the module's path from the platform and has
 * JoinSiblingPath swap the file name. GetSiblingModulePath keeps the result in process-wide
 * storage, while GetSiblingSdkVersion uses a local buffer and reads the version of the file it
 * names.
 */
#include "framework/version_functions.h"

#include <cstring>
#include <string>

#include "framework/text_chars.h"
#include "platform/version_info.h"
#include "resources/catalogue.h"
#include "resources/version.h"

namespace catalogue = quvax::catalogue;
namespace platform = quvax::platform;
using quvax::text::HexDigit;
using quvax::text::IsSpace;

quvax::platform::ModuleHandle g_FrameworkModule = nullptr;

namespace {

constexpr char kProductVersionQuery[] = QUVAX_VERSION_QUERY("ProductVersion");

// Backs the pointers GetSiblingModulePath returns: callers do not free them, and a later call for
// the same kind writes into the same buffer.
struct SiblingPaths {
  char image[kModulePathChars];
  char property_set[kModulePathChars];
};
SiblingPaths g_SiblingPaths;

// One field as "%x" reads it: blanks, a sign, an optional 0x, hexadecimal
// digits up to the first other character, in u32 arithmetic; 0 when no
// digit comes.
std::uint32_t ReadHexField(const char* field, const char* end) {
  const char* p = field;
  while (p < end && IsSpace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == '+' || *p == '-')) negative = *p++ == '-';
  // The prefix is skipped only when a hexadecimal digit follows it, so 0x1F reads 31 while 0xg
  // stops at the x and reads 0.
  if (end - p >= 3 && p[0] == '0' && (p[1] == 'x' || p[1] == 'X') && HexDigit(p[2]) >= 0) p += 2;
  std::uint32_t value = 0;
  for (; p < end && HexDigit(*p) >= 0; ++p) value = value * 16u + static_cast<std::uint32_t>(HexDigit(*p));
  return negative ? 0u - value : value;
}

bool FrameworkModuleFolderPath(const char* file_name, char* out, std::size_t out_size) {
  std::string module_path;
  if (!platform::GetModuleFilePath(g_FrameworkModule, &module_path)) return false;
  return JoinSiblingPath(module_path.c_str(), file_name, out, out_size);
}

}  // namespace

std::uint32_t WindowsVersionCode(std::uint32_t major, std::uint32_t minor, std::uint32_t platform_family) {
  if (major == 3 && minor == 51) return 1;
  // Both 4.0 families share major and minor, so this is the one case where the family decides; an
  // unknown family gives 0.
  if (major == 4 && minor == 0) {
    if (platform_family == platform::kPlatformConsumer) return 2;
    if (platform_family == platform::kPlatformNt) return 6;
    return 0;
  }
  if (major == 4 && minor == 10) return 3;
  if (major == 4 && minor == 90) return 5;
  if (major == 5 && minor == 0) return 7;
  if (major == 5 && (minor == 1 || minor == 2)) return 8;
  if (major == 6) return 9;
  return 0;
}

std::uint32_t GetWindowsVersionCode() {
  platform::OsVersion version;
  if (!platform::QueryOsVersion(&version)) return 0;
  return WindowsVersionCode(version.major, version.minor, version.platform);
}

std::uint32_t PackProductVersion(const char* text) {
  std::uint32_t fields[4] = {0, 0, 0, 0};
  if (text != nullptr) {
    const char* p = text;
    for (int i = 0; i < 4; ++i) {
      const char* comma = std::strchr(p, ',');
      const char* end = comma != nullptr ? comma : p + std::strlen(p);
      fields[i] = ReadHexField(p, end);
      if (comma == nullptr) break;
      p = comma + 1;
    }
  }
  // The text 2,11,1,0 gives 0x20000000 | 0x01100000 | 0x1000 = 0x21101000, since 11 is read as
  // 0x11. The first field needs no mask because the shift drops all but its low four bits.
  return (fields[0] << 28) | ((fields[1] & 0xFFu) << 20) | ((fields[2] & 0xFFu) << 12) | (fields[3] & 0xFFFu);
}

std::uint32_t GetFileProductVersion(const char* path, std::uint32_t* packed) {
  std::string text;
  if (!platform::ReadFileVersionString(path, kProductVersionQuery, &text)) return 0;
  if (packed != nullptr) *packed = PackProductVersion(text.c_str());
  return 1;
}

bool JoinSiblingPath(const char* module_path, const char* file_name, char* out, std::size_t out_size) {
  if (module_path == nullptr || file_name == nullptr || out == nullptr) return false;
  const std::size_t length = std::strlen(module_path);
  if (length >= kModulePathChars) return false;
  // Drive and folder: everything up to the last separator (a drive letter's
  // colon counts as one), the file name and extension dropped.
  std::size_t folder_end = 0;
  // With no separator folder_end stays 0 and the result is the bare file name; C:x.dll keeps the
  // two characters C:.
  for (std::size_t i = 0; i < length; ++i) {
    const char c = module_path[i];
    if (c == '/' || c == '\\' || (i == 1 && c == ':')) folder_end = i + 1;
  }
  const std::size_t name_length = std::strlen(file_name);
  // The sum leaves out the terminator, so equality is already too long: 260 bytes hold at most 259
  // characters.
  if (folder_end + name_length >= out_size) return false;
  std::memcpy(out, module_path, folder_end);
  std::memcpy(out + folder_end, file_name, name_length + 1);
  return true;
}

char* GetSiblingModulePath(std::uint32_t kind) {
  char* slot = nullptr;
  const char* file_name = nullptr;
  if (kind == kSiblingImageLibrary) {
    slot = g_SiblingPaths.image;
    file_name = catalogue::kImageLibraryFile;
  } else if (kind == kSiblingPropertySetLibrary) {
    slot = g_SiblingPaths.property_set;
    file_name = catalogue::kPropertySetLibraryFile;
  } else {
    return nullptr;
  }
  return FrameworkModuleFolderPath(file_name, slot, kModulePathChars) ? slot : nullptr;
}

std::uint32_t GetSiblingSdkVersion() {
  char path[kModulePathChars];
  std::uint32_t packed = 0;
  if (FrameworkModuleFolderPath(catalogue::kCameraSdkLibraryFile, path, sizeof(path)) &&
      GetFileProductVersion(path, &packed) != 0) {
    return packed;
  }
  return kDefaultSdkVersion;
}
