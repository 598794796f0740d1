#include "platform/file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

namespace platform = quvax::platform;
using platform::FileAccess;
using platform::FileDisposition;

bool WriteText(platform::FileHandle file, const std::string& text) {
  std::uint32_t done = 0;
  return platform::WriteFile(file, text.data(), static_cast<std::uint32_t>(text.size()), &done) && done == text.size();
}

TEST(AppendAccess, EveryWriteLandsAtTheEndWhateverThePosition) {
  quvax::testing::TempDir dir;
  const std::string path = dir.Write("log.txt", "abc");
  const platform::FileHandle first = platform::OpenFile(path.c_str(), FileAccess::Append, FileDisposition::OpenExisting);
  ASSERT_NE(first, platform::kInvalidFile);
  const platform::FileHandle second = platform::OpenFile(path.c_str(), FileAccess::Append, FileDisposition::OpenExisting);
#ifdef _WIN32
  // While a handle is open others may only read: a second writer is refused.
  EXPECT_EQ(second, platform::kInvalidFile);
#else
  ASSERT_NE(second, platform::kInvalidFile);
#endif
  ASSERT_TRUE(platform::SeekFile(first, 0, platform::SeekOrigin::Begin, nullptr));
  EXPECT_TRUE(WriteText(first, "1"));
  std::string expected = "abc1";
  if (second != platform::kInvalidFile) {
    // Opened when the file still ended at 3: it neither overwrites the 1 nor leaves a gap.
    EXPECT_TRUE(WriteText(second, "2"));
    expected += "2";
  }
  EXPECT_TRUE(WriteText(first, "3"));
  platform::CloseFile(first);
  platform::CloseFile(second);
  EXPECT_EQ(dir.Read("log.txt"), expected + "3");
}

TEST(AppendAccess, NeverCutsOrMakesAFileUnlessAsked) {
  quvax::testing::TempDir dir;
  const std::string path = dir.Write("log.txt", "kept");
  EXPECT_EQ(platform::OpenFile(path.c_str(), FileAccess::Append, FileDisposition::CreateAlways), platform::kInvalidFile);
  EXPECT_EQ(platform::OpenFile(path.c_str(), FileAccess::Append, FileDisposition::TruncateExisting),
            platform::kInvalidFile);
  EXPECT_EQ(dir.Read("log.txt"), "kept");
  const std::string missing = dir.File("missing.txt");
  EXPECT_EQ(platform::OpenFile(missing.c_str(), FileAccess::Append, FileDisposition::OpenExisting),
            platform::kInvalidFile);
  EXPECT_FALSE(std::filesystem::exists(missing));
  const platform::FileHandle made = platform::OpenFile(missing.c_str(), FileAccess::Append, FileDisposition::OpenAlways);
  ASSERT_NE(made, platform::kInvalidFile);
  EXPECT_TRUE(WriteText(made, "new"));
  platform::CloseFile(made);
  EXPECT_EQ(dir.Read("missing.txt"), "new");
}

}  // namespace
