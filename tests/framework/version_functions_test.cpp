#include "framework/version_functions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>

#include "platform/module.h"
#include "platform/version_info.h"
#include "resources/catalogue.h"
#include "resources/version.h"
#include "tests/support/temp_dir.h"

namespace {

namespace platform = quvax::platform;
namespace fs = std::filesystem;

// This test program: it carries the library's version data as every module
// of the build does (a version resource on Windows, a section natively).
std::string OwnFile() {
  std::string path;
  EXPECT_TRUE(platform::GetModuleFilePath(nullptr, &path));
  return path;
}

TEST(WindowsVersion, CodesOfTheVersionRecord) {
  const struct {
    std::uint32_t major, minor, family, code;
  } cases[] = {{3, 51, platform::kPlatformNt, 1},     {4, 0, platform::kPlatformConsumer, 2},
               {4, 0, platform::kPlatformNt, 6},      {4, 0, platform::kPlatformWin32s, 0},
               {4, 10, platform::kPlatformConsumer, 3}, {4, 90, platform::kPlatformConsumer, 5},
               {5, 0, platform::kPlatformNt, 7},      {5, 1, platform::kPlatformNt, 8},
               {5, 2, platform::kPlatformNt, 8},      {5, 3, platform::kPlatformNt, 0},
               {6, 0, platform::kPlatformNt, 9},      {6, 3, platform::kPlatformNt, 9},
               {10, 0, platform::kPlatformNt, 0},     {3, 10, platform::kPlatformWin32s, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(WindowsVersionCode(c.major, c.minor, c.family), c.code) << c.major << "." << c.minor << "/" << c.family;
  }
}

TEST(WindowsVersion, RunningSystemGivesAKnownCode) {
  const std::uint32_t code = GetWindowsVersionCode();
  EXPECT_NE(code, 4u);
  EXPECT_LE(code, 9u);
  platform::OsVersion version;
  if (!platform::QueryOsVersion(&version)) {
    EXPECT_EQ(code, 0u);  // no Windows record natively
  }
}

TEST(ProductVersion, TextFieldsAreHexadecimal) {
  const struct {
    const char* text;
    std::uint32_t packed;
  } cases[] = {{"2, 11, 1, 0", kDefaultSdkVersion},
               {"2,11,1,0", 0x21101000u},
               {"0x2, 0x11, 0x1, 0x0", 0x21101000u},
               {"1, 0, 0, 0", 0x10000000u},
               {"1.0.0.0", 0x10000000u},            // one field: the rest count 0
               {"3, 4", 0x30400000u},
               {"", 0u},
               {nullptr, 0u},
               {"f, ff, ff, fff", 0xFFFFFFFFu},
               {"12, 123, 1, 1234", 0x22301234u},   // each field kept to its width
               {" 2 ,11, beta, 5", 0x211BE005u},    // "%x" reads what it can
               {"2, 11, x, 5", 0x21100005u},
               {"2, 11, 1, 0, 9", 0x21101000u}};
  for (const auto& c : cases) {
    EXPECT_EQ(PackProductVersion(c.text), c.packed) << (c.text != nullptr ? c.text : "(null)");
  }
}

TEST(ProductVersion, ReadFromTheModulesOwnVersionData) {
  const std::string own = OwnFile();
  std::uint32_t packed = 0;
  ASSERT_EQ(GetFileProductVersion(own.c_str(), &packed), 1u);
  EXPECT_EQ(packed, PackProductVersion(QUVAX_PRODUCT_VERSION_TEXT));
  EXPECT_EQ(packed >> 28, static_cast<std::uint32_t>(QUVAX_VERSION_MAJOR));
  EXPECT_EQ(GetFileProductVersion(own.c_str(), nullptr), 1u);
  // The library the build makes carries the same data.
  const std::string library = std::string(QUVAX_TEST_BIN_DIR) + "/" + QUVAX_LIBRARY_FILE;
  std::uint32_t library_packed = 0;
  ASSERT_EQ(GetFileProductVersion(library.c_str(), &library_packed), 1u);
  EXPECT_EQ(library_packed, packed);
  std::string name;
  ASSERT_TRUE(platform::ReadFileVersionString(own.c_str(), QUVAX_VERSION_QUERY("ProductName"), &name));
  EXPECT_EQ(name, "Quvax");
}

TEST(ProductVersion, FilesWithoutVersionDataAnswer0) {
  quvax::testing::TempDir dir;
  // The head of a real module: its tables point past the end of the file.
  std::ifstream in(OwnFile(), std::ios::binary);
  std::string head(4096, '\0');
  in.read(&head[0], static_cast<std::streamsize>(head.size()));
  const std::string files[] = {
      dir.Write("text.txt", "2, 11, 1, 0"),
      dir.Write("empty.bin", ""),
      dir.Write("magic.bin", std::string("\x7f" "ELF\x02\x01\x01", 7)),
      dir.Write("head.bin", head),
      dir.Write("marked.bin", std::string(QUVAX_VERSION_MARKER) + '\0' + QUVAX_VERSION_QUERY("ProductVersion")),
      dir.File("missing.bin"),
  };
  for (const std::string& file : files) {
    std::uint32_t packed = 0xDEAD;
    EXPECT_EQ(GetFileProductVersion(file.c_str(), &packed), 0u) << file;
    EXPECT_EQ(packed, 0xDEADu) << file;
  }
  EXPECT_EQ(GetFileProductVersion(nullptr, nullptr), 0u);
}

TEST(SiblingModules, PathsBesideTheModule) {
  const std::string own = OwnFile();
  const std::string folder = own.substr(0, own.find_last_of("/\\") + 1);
  char* image = GetSiblingModulePath(kSiblingImageLibrary);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(std::string(image), folder + quvax::catalogue::kImageLibraryFile);
  char* property_set = GetSiblingModulePath(kSiblingPropertySetLibrary);
  ASSERT_NE(property_set, nullptr);
  EXPECT_NE(property_set, image);  // a slot of its own
  EXPECT_EQ(std::string(property_set), folder + quvax::catalogue::kPropertySetLibraryFile);
  EXPECT_EQ(std::string(image), folder + quvax::catalogue::kImageLibraryFile);
  EXPECT_EQ(GetSiblingModulePath(1), nullptr);
  EXPECT_EQ(GetSiblingModulePath(2), nullptr);
  EXPECT_EQ(GetSiblingModulePath(4), nullptr);
}

TEST(SiblingModules, SdkVersionFromTheLibraryBesideTheModule) {
  const std::string own = OwnFile();
  const fs::path sdk = fs::path(own).parent_path() / quvax::catalogue::kCameraSdkLibraryFile;
  fs::remove(sdk);
  EXPECT_EQ(GetSiblingSdkVersion(), kDefaultSdkVersion);
  // Any module with version data will do: a copy of this program.
  fs::copy_file(own, sdk);
  const std::uint32_t version = GetSiblingSdkVersion();
  fs::remove(sdk);
  EXPECT_EQ(version, PackProductVersion(QUVAX_PRODUCT_VERSION_TEXT));
}

struct JoinCase {
  const char* name;
  std::string module_path;
  std::size_t out_size;
  bool joined;
  std::string expected;
};

class JoinSibling : public ::testing::TestWithParam<JoinCase> {};

TEST_P(JoinSibling, IsBoundedByBothPaths) {
  const JoinCase& c = GetParam();
  std::string out(300, '#');
  EXPECT_EQ(JoinSiblingPath(c.module_path.c_str(), "Sdk.dll", &out[0], c.out_size), c.joined);
  if (c.joined) {
    EXPECT_EQ(std::string(out.c_str()), c.expected);
  } else {
    EXPECT_EQ(out, std::string(300, '#'));  // untouched
  }
}

INSTANTIATE_TEST_SUITE_P(
    SiblingModules, JoinSibling,
    ::testing::Values(
        JoinCase{"DriveAndFolder", "C:\\Program Files\\Host\\Host.exe", 260, true, "C:\\Program Files\\Host\\Sdk.dll"},
        JoinCase{"ForwardSlashes", "/opt/host/bin/host", 260, true, "/opt/host/bin/Sdk.dll"},
        JoinCase{"DriveOnly", "D:Host.exe", 260, true, "D:Sdk.dll"},
        JoinCase{"BareName", "Host.exe", 260, true, "Sdk.dll"},
        // File name and extension far past eight characters each.
        JoinCase{"LongNameAndExtension", "C:\\x\\" + std::string(200, 'n') + "." + std::string(40, 'e'), 260, true,
                 "C:\\x\\Sdk.dll"},
        // 259 characters, the most a module path may have; 260 is not found.
        JoinCase{"ModulePathOf259", "C:\\" + std::string(240, 'f') + "\\host-module.exe", 260, true,
                 "C:\\" + std::string(240, 'f') + "\\Sdk.dll"},
        JoinCase{"ModulePathOf260IsNotFound", "C:\\" + std::string(241, 'f') + "\\host-module.exe", 300, false, ""},
        JoinCase{"OverlongModulePathIsNotFound", "C:\\" + std::string(4000, 'f') + "\\a.exe", 300, false, ""},
        JoinCase{"ResultFitsExactly", "C:\\" + std::string(248, 'f') + "\\a", 260, true,
                 "C:\\" + std::string(248, 'f') + "\\Sdk.dll"},
        JoinCase{"ResultDoesNotFit", "C:\\" + std::string(249, 'f') + "\\a", 260, false, ""}),
    [](const ::testing::TestParamInfo<JoinCase>& info) { return std::string(info.param.name); });

TEST(SiblingModules, JoinRefusesMissingTexts) {
  char out[16] = "untouched";
  EXPECT_FALSE(JoinSiblingPath(nullptr, "a", out, sizeof out));
  EXPECT_FALSE(JoinSiblingPath("C:\\a", nullptr, out, sizeof out));
  EXPECT_FALSE(JoinSiblingPath("C:\\a", "a", nullptr, sizeof out));
  EXPECT_STREQ(out, "untouched");
}

}  // namespace
