#include "platform/file.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

#ifndef _WIN32
struct PathCase {
  const char* given;
  const char* mapped;
};

TEST(NativePath, DriveLettersMapUnderTheDataRoot) {
  setenv("QUVAX_ROOT", "/data/root", 1);
  const PathCase cases[] = {
      {"C:/ProgramData/Ostrel_Inc_QM/KAVU/.000L.bin", "/data/root/drive_c/ProgramData/Ostrel_Inc_QM/KAVU/.000L.bin"},
      {"c:\\Users\\Public\\x.txt", "/data/root/drive_c/Users/Public/x.txt"},
      {"D:relative", "/data/root/drive_d/relative"},
      {"Z:", "/data/root/drive_z"},
      {"/tmp/plain\\name", "/tmp/plain\\name"},
      {"relative/file", "relative/file"},
      // A drive's root has no parent: ".." there stays at the root, as on Windows.
      {"C:/../../x.ldt", "/data/root/drive_c/x.ldt"},
      {"c:\\..\\..\\..\\etc\\passwd", "/data/root/drive_c/etc/passwd"},
      {"C:/a/./b/../../../c", "/data/root/drive_c/c"},
      {"C:..", "/data/root/drive_c"},
      {"C:/a/b/..", "/data/root/drive_c/a"},
      {"C:/a//b/", "/data/root/drive_c/a/b/"},
      {"C:/.../x", "/data/root/drive_c/.../x"},
      {"../above", "../above"},
      {"1:/not/a/drive", "1:/not/a/drive"},
      {"", ""},
  };
  for (const PathCase& c : cases) EXPECT_EQ(quvax::platform::NativePath(c.given), c.mapped) << c.given;
  unsetenv("QUVAX_ROOT");
  setenv("HOME", "/home/user", 1);
  EXPECT_EQ(quvax::platform::NativePath("C:/a"), "/home/user/.quvax/drive_c/a");
}
#endif

TEST(WideToUtf8, EncodesEveryPlane) {
  const quvax::platform::WideChar text[] = {'a', 0xE9, 0x20AC, 0xD83D, 0xDE00, 0xDC00, 'z', 0};
  EXPECT_EQ(quvax::platform::WideToUtf8(text), "a\xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80\xEF\xBF\xBDz");
  EXPECT_EQ(quvax::platform::WideToUtf8(nullptr), "");
}

}  // namespace
