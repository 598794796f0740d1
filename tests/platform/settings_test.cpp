#include "platform/settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

namespace {

constexpr char kLogKey[] = "Software\\Ostrel\\DAXKIT";

// The value is put in place by the test run: a registry write under Wine,
// an environment variable natively.
TEST(Settings, ReadsTheLogKey) {
  const char* expected = std::getenv("QUVAX_TEST_EXPECT_LEVEL");
  if (expected == nullptr) GTEST_SKIP() << "run by CTest with the value set";
  std::uint32_t level = 0;
  ASSERT_TRUE(quvax::platform::ReadSettingNumber(kLogKey, "level", &level));
  EXPECT_EQ(level, static_cast<std::uint32_t>(std::stoul(expected)));
}

TEST(Settings, MissingValuesAreReported) {
  std::uint32_t number = 7;
  std::string text = "kept";
  EXPECT_FALSE(quvax::platform::ReadSettingNumber(kLogKey, "noSuchValue", &number));
  EXPECT_FALSE(quvax::platform::ReadSettingText(kLogKey, "noSuchValue", &text));
  EXPECT_FALSE(quvax::platform::ReadSettingNumber("Software\\NoSuchKey", "level", &number));
  EXPECT_EQ(number, 7u);
  EXPECT_EQ(text, "kept");
}

#ifndef _WIN32
TEST(Settings, NumbersInCNotation) {
  struct Case {
    const char* text;
    bool ok;
    std::uint32_t value;
  };
  const Case cases[] = {{"5", true, 5},        {"0x1F", true, 31},    {"0X100", true, 256},
                        {"4294967295", true, 0xFFFFFFFF}, {"4294967296", false, 0}, {"-1", false, 0},
                        {"12abc", false, 0},   {"", false, 0},        {" ", false, 0}};
  for (const Case& c : cases) {
    setenv("QUVAX_LOG_DESTINATION", c.text, 1);
    std::uint32_t value = 0;
    EXPECT_EQ(quvax::platform::ReadSettingNumber(kLogKey, "destination", &value), c.ok) << c.text;
    if (c.ok) {
      EXPECT_EQ(value, c.value) << c.text;
    }
  }
  unsetenv("QUVAX_LOG_DESTINATION");
  setenv("QUVAX_LOG_PATH", "C:/logs/quvax.log", 1);
  std::string path;
  EXPECT_TRUE(quvax::platform::ReadSettingText(kLogKey, "LogPath", &path));
  EXPECT_EQ(path, "C:/logs/quvax.log");
  unsetenv("QUVAX_LOG_PATH");
}
#endif

}  // namespace
