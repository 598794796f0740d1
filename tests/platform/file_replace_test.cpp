// Replacing a file by writing a new one beside it and renaming it over the
// old name: what a failure at each step leaves, links at the name, and the
// new files an interrupted save leaves behind.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/file.h"
#include "platform/file_replace.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_seams.h"

namespace {

namespace fs = std::filesystem;
namespace platform = quvax::platform;
using platform::ReplaceOutcome;

const std::string kOld = "[DetectLensFromCamera=1]\nold lens\n";
const std::string kNew = "[DetectLensFromCamera=0]\nfirst new lens\nsecond new lens\n";

ReplaceOutcome Replace(const std::string& path, const std::string& text,
                       platform::ExistingFile existing = platform::ExistingFile::Replace) {
  return platform::WriteFileByRename(path.c_str(), text.data(), text.size(), existing);
}

std::vector<std::string> Names(const quvax::testing::TempDir& dir) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(dir.path())) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(WriteByRename, AFailureAtAnyStepLeavesTheOldFileWhole) {
  struct Case {
    const char* step;
    std::function<void()> arm;
    ReplaceOutcome outcome;
  };
  std::vector<Case> cases = {
      {"the new file's creation", [] { platform::FailRenameStepForTesting(platform::RenameStep::Create); },
       ReplaceOutcome::NotCreated},
      {"every write", [] { platform::SetWriteFailureForTesting(true); }, ReplaceOutcome::NotWritten},
      {"the flush to disk", [] { platform::FailRenameStepForTesting(platform::RenameStep::Flush); },
       ReplaceOutcome::NotWritten},
      {"the rename", [] { platform::FailRenameStepForTesting(platform::RenameStep::Rename); },
       ReplaceOutcome::NotCreated},
  };
  // A disk that fills up after any number of bytes of the new content.
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{1}, kOld.size(), kNew.size() - 1}) {
    cases.push_back({"a short write", [bytes] { platform::LimitWritesForTesting(bytes); }, ReplaceOutcome::NotWritten});
  }
  for (const Case& c : cases) {
    quvax::testing::TempDir dir;
    const std::string path = dir.Write("POSSESSIONLENSES.TXT", kOld);
    {
      quvax::testing::WriteSeams seams;
      c.arm();
      EXPECT_EQ(Replace(path, kNew), c.outcome) << c.step;
    }
    EXPECT_EQ(dir.Read("POSSESSIONLENSES.TXT"), kOld) << c.step;
    EXPECT_EQ(Names(dir), std::vector<std::string>{"POSSESSIONLENSES.TXT"}) << c.step << ": the new file is removed";
    EXPECT_EQ(Replace(path, kNew), ReplaceOutcome::Done) << c.step;
    EXPECT_EQ(dir.Read("POSSESSIONLENSES.TXT"), kNew) << c.step;
    EXPECT_EQ(Names(dir), std::vector<std::string>{"POSSESSIONLENSES.TXT"}) << c.step;
  }
}

TEST(WriteByRename, MakesAMissingFileAndKeepsATakenNameWhenAskedTo) {
  quvax::testing::TempDir dir;
  const std::string path = dir.File("DOWNLOAD_FOLDER.TXT");
  EXPECT_EQ(Replace(path, kOld, platform::ExistingFile::Keep), ReplaceOutcome::Done);
  EXPECT_EQ(Replace(path, kNew, platform::ExistingFile::Keep), ReplaceOutcome::Kept);
  EXPECT_EQ(dir.Read("DOWNLOAD_FOLDER.TXT"), kOld);
  EXPECT_EQ(Replace(path, ""), ReplaceOutcome::Done);
  EXPECT_EQ(dir.Read("DOWNLOAD_FOLDER.TXT"), "");
  EXPECT_EQ(Names(dir), std::vector<std::string>{"DOWNLOAD_FOLDER.TXT"});
}

TEST(WriteByRename, AFolderWithTheNameIsNotReplaced) {
  quvax::testing::TempDir dir;
  fs::create_directory(dir.path() / "POSSESSIONLENSES.TXT");
  EXPECT_EQ(Replace(dir.File("POSSESSIONLENSES.TXT"), kNew), ReplaceOutcome::NotCreated);
  EXPECT_TRUE(fs::is_directory(dir.path() / "POSSESSIONLENSES.TXT"));
  EXPECT_EQ(Names(dir), std::vector<std::string>{"POSSESSIONLENSES.TXT"});
  EXPECT_EQ(Replace(dir.File("missing/POSSESSIONLENSES.TXT"), kNew), ReplaceOutcome::NotCreated);
}

// A file that could not be written in place is not replaced either:
// read-only says keep it.
TEST(WriteByRename, AReadOnlyFileIsNotReplaced) {
  quvax::testing::TempDir dir;
  const std::string path = dir.Write("POSSESSIONLENSES.TXT", kOld);
  fs::permissions(path, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  const platform::FileHandle writable =
      platform::OpenFile(path.c_str(), platform::FileAccess::Write, platform::FileDisposition::OpenExisting);
  platform::CloseFile(writable);
  if (writable == platform::kInvalidFile) {
    EXPECT_EQ(Replace(path, kNew), ReplaceOutcome::NotCreated);
    EXPECT_EQ(dir.Read("POSSESSIONLENSES.TXT"), kOld);
    EXPECT_EQ(Names(dir), std::vector<std::string>{"POSSESSIONLENSES.TXT"});
  }
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);
  EXPECT_EQ(Replace(path, kNew), ReplaceOutcome::Done);
}

// A link with the name is replaced as a name: what it points at, outside
// the folder, is neither changed nor made.
TEST(WriteByRename, ALinkIsReplacedItselfNeverItsTarget) {
  quvax::testing::TempDir dir;
  quvax::testing::TempDir outside;
  const std::string target = outside.Write("theirs.txt", kOld);
  std::error_code error;
  fs::create_symlink(target, dir.path() / "to-file", error);
  if (error) GTEST_SKIP() << "this system makes no file links";
  fs::create_symlink(outside.File("made.txt"), dir.path() / "dangling");
  for (const char* name : {"to-file", "dangling"}) {
    EXPECT_EQ(Replace(dir.File(name), kNew), ReplaceOutcome::Done) << name;
    EXPECT_FALSE(fs::is_symlink(dir.path() / name)) << name;
    EXPECT_EQ(dir.Read(name), kNew) << name;
  }
  EXPECT_EQ(outside.Read("theirs.txt"), kOld);
  EXPECT_FALSE(fs::exists(outside.path() / "made.txt"));
}

// The library's own files open only when the path names them directly.
TEST(OwnFile, OpensNoLinkAndNoFileWithASecondName) {
  quvax::testing::TempDir dir;
  quvax::testing::TempDir outside;
  const std::string own = dir.Write("own.txt", kOld);
  const std::string theirs = outside.Write("theirs.txt", kOld);
  const auto opens = [](const std::string& path) {
    const platform::FileHandle file =
        platform::OpenOwnFile(path.c_str(), platform::FileAccess::Read, platform::FileDisposition::OpenExisting);
    platform::CloseFile(file);
    return file != platform::kInvalidFile;
  };
  EXPECT_TRUE(opens(own));
  EXPECT_TRUE(platform::EntryExists(own.c_str()));
  EXPECT_FALSE(platform::EntryExists(dir.File("missing.txt").c_str()));
  std::error_code error;
  fs::create_hard_link(theirs, dir.path() / "hard.txt", error);
  if (!error) {
    EXPECT_FALSE(opens(dir.File("hard.txt")));
    EXPECT_TRUE(platform::EntryExists(dir.File("hard.txt").c_str()));
  }
  fs::create_symlink(theirs, dir.path() / "soft.txt", error);
  if (!error) {
    EXPECT_FALSE(opens(dir.File("soft.txt")));
    fs::create_symlink(outside.File("missing.txt"), dir.path() / "dangling.txt");
    EXPECT_TRUE(platform::EntryExists(dir.File("dangling.txt").c_str()));
  }
}

TEST(RenameLeftover, NamesNoReaderTakes) {
  const std::string made = fs::path(platform::detail::RenameTempPath("folder/POSSESSIONLENSES.TXT")).filename().string();
  EXPECT_TRUE(platform::IsRenameLeftover(made.c_str())) << made;
  EXPECT_NE(made.substr(made.size() - 4), ".bin");
  const std::pair<const char*, bool> cases[] = {
      {"A.TXT.1f-2.quvax-new", true},   {"1234.bin.a-1.quvax-new", true}, {"A.TXT.1f-.quvax-new", false},
      {"A.TXT.-2.quvax-new", false},    {".1f-2.quvax-new", false},      {"A.TXT.1F-2.quvax-new", false},
      {"A.TXT.1f-2.quvax-new.bin", false}, {"POSSESSIONLENSES.TXT", false}, {"A.TXT.1f-2.quvax-old", false},
  };
  for (const auto& [name, leftover] : cases) EXPECT_EQ(platform::IsRenameLeftover(name), leftover) << name;
}

TEST(RenameLeftover, RemovedWhenItsWriterIsGoneOrItIsOld) {
  quvax::testing::TempDir dir;
  char self[64];
  std::snprintf(self, sizeof self, "A.TXT.%x-1.quvax-new", static_cast<unsigned>(platform::detail::CurrentProcessId()));
  dir.Write(self, "a save of this process, under way");
  dir.Write("A.TXT.7ffffffe-1.quvax-new", "of a process that has ended");
  dir.Write("A.TXT", kOld);
  dir.Write("1234.bin", "a download");
  platform::RemoveRenameLeftovers(dir.path().string().c_str());
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"1234.bin", "A.TXT", self}));
  // An hour later no save can still be under way.
  platform::SetFileClockOffsetForTesting(platform::kRenameLeftoverAge + 60'000'000'000);
  platform::RemoveRenameLeftovers(dir.path().string().c_str());
  platform::SetFileClockOffsetForTesting(0);
  EXPECT_EQ(Names(dir), (std::vector<std::string>{"1234.bin", "A.TXT"}));
  EXPECT_EQ(dir.Read("A.TXT"), kOld);
}

}  // namespace
