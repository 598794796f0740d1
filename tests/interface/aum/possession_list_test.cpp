// The possessed-lens list: "POSSESSIONLENSES.TXT" read and written, names
// added, and what a name must not hold to survive the file.
#include "interface/aum/possession_list.h"

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "interface/aum/aum_parser.h"
#include "interface/maintenance/data_folder.h"
#include "platform/file.h"
#include "tests/support/data_root.h"
#include "tests/support/temp_dir.h"
#include "tests/support/write_seams.h"

#ifndef _WIN32
#include <sys/resource.h>

#include <csignal>
#endif

namespace {

using Names = std::vector<std::string>;

// Resolved during static initialisation, before any fixture has made its DataRoot; the tests hand
// it to root_ to read, write or locate the file.
const std::string kFile = DataFolderPath(kPossessionFile);

// The size goes along explicitly, so a NUL inside the text reaches the parser and does not end the
// input early.
PossessionFileContent Parse(const std::string& text) {
  PossessionFileContent content;
  ParsePossessionText(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), &content);
  return content;
}

TEST(PossessionFile, LinesAndSwitches) {
  struct Case {
    std::string text;
    std::int32_t camera, download;
    Names names;
  };
  // A switch line without digits gives 0, not the default 1; text after the digits is ignored, and
  // numbers outside 32 bits stop at the nearest limit. The last row needs its length of 12, or the
  // string would end at the first NUL: it yields "Cut", then an empty name that is dropped, then
  // "C".
  const Case cases[] = {
      {"", 1, 1, {}},
      {"[DetectLensFromCamera=0]\n[DetectLensFromDownload=0]\nA\nB\n", 0, 0, {"A", "B"}},
      // Written with carriage returns: the names keep theirs, the numbers end at ']'.
      {"[DetectLensFromCamera=0]\r\nA\r\nB\r\n", 0, 1, {"A\r", "B\r"}},
      {"[DetectLensFromCamera=]\n", 0, 1, {}},
      {"[DetectLensFromCamera=7x]\n", 7, 1, {}},
      {"[DetectLensFromCamera= -12]\n", -12, 1, {}},
      {"[DetectLensFromCamera=99999999999]\n[DetectLensFromDownload=-99999999999]\n", INT32_MAX, INT32_MIN, {}},
      // Wherever they stand, the later of two wins; other '[' lines and empty lines are passed over.
      {"A\n[Other=3]\n\n[DetectLensFromDownload=5]\nB\n[DetectLensFromDownload=6]\n", 1, 6, {"A", "B"}},
      {"[detectlensfromcamera=0]\n", 1, 1, {}},
      // Repeats stay; the last line needs no line feed; a NUL ends a name.
      {"A\nA\nLast", 1, 1, {"A", "A", "Last"}},
      {std::string("Cut\0here\n\0\nC", 12), 1, 1, {"Cut", "C"}},
  };
  for (const Case& c : cases) {
    const PossessionFileContent content = Parse(c.text);
    EXPECT_EQ(content.detect_from_camera, c.camera) << c.text;
    EXPECT_EQ(content.detect_from_download, c.download) << c.text;
    EXPECT_EQ(content.names, c.names) << c.text;
  }
}

TEST(PossessionFile, WrittenSwitchesFirstAndNamesWhole) {
  EXPECT_EQ(FormatPossessionText({1, 1, {"A", "B"}}), "[DetectLensFromCamera=1]\n[DetectLensFromDownload=1]\nA\nB\n");
  // The switch lines take 25 and 27 bytes and the two names 2 each, 56 in all: neither a closing
  // NUL nor a carriage return is added.
  EXPECT_EQ(FormatPossessionText({1, 1, {"A", "B"}}).size(), 56u);
  EXPECT_EQ(FormatPossessionText({-3, 0, {}}), "[DetectLensFromCamera=-3]\n[DetectLensFromDownload=0]\n");
  // A name this long would come back cut or split if a line passed through a short fixed buffer on
  // either way.
  const std::string long_name(300, 'x');
  const PossessionFileContent back = Parse(FormatPossessionText({0, 2, {long_name, "A\r"}}));
  EXPECT_EQ(back.names, (Names{long_name, "A\r"}));
  EXPECT_EQ(back.detect_from_camera, 0);
  EXPECT_EQ(back.detect_from_download, 2);
}

TEST(PossessionFile, NamesTheFileCanHold) {
  // A bracket matters only as the first character, where the line would be read as a switch and
  // the name lost. The row with the NUL needs its length of 3, or it would test a plain "A".
  const std::pair<std::string, bool> cases[] = {
      {"Lens", true},   {"Lens\r", true},  {"a[b]", true}, {"", true},
      {"[Lens", false}, {"A\nB", false},   {"A\n", false}, {std::string("A\0B", 3), false},
  };
  for (const auto& [name, storable] : cases) EXPECT_EQ(IsStorablePossessionName(name), storable) << name;
}

class PossessionList : public ::testing::Test {
 protected:
  // A parser writes the file when it is destroyed, so it must go before this member does. Parsers
  // local to a test body do, since the fixture outlives the body.
  quvax::testing::DataRoot root_;
};

TEST_F(PossessionList, NoFileThenTheTwoSwitchLines) {
  {
    // The inner block ends the parser, and with that writes the file, before the contents are
    // checked below.
    DaxAsymmetryUMParser parser;
    parser.LoadPossessionLenses();
    ASSERT_NE(parser.PossessionLenses(), nullptr);
    EXPECT_TRUE(parser.PossessionLenses()->empty());
    EXPECT_EQ(parser.detect_from_camera(), 1);
    EXPECT_EQ(parser.detect_from_download(), 1);
  }
  EXPECT_EQ(root_.Read(kFile), "[DetectLensFromCamera=1]\n[DetectLensFromDownload=1]\n");
}

TEST_F(PossessionList, ReadOnceAndWrittenBackWhenTheReferenceGoes) {
  // Covers what a round trip alters: the switches move to the top whatever their place, and the
  // unknown bracket line is not written back. Names keep their order, repeats and carriage
  // returns.
  root_.Write(kFile, std::string("X\r\n[Unknown]\n[DetectLensFromDownload=0]\nY\n[DetectLensFromCamera=3]\nX\r\n"));
  {
    DaxAsymmetryUMParser parser;
    parser.LoadPossessionLenses();
    EXPECT_EQ(parser.PossessionLenses()->Names(), (Names{"X\r", "Y", "X\r"}));
    EXPECT_EQ(parser.detect_from_camera(), 3);
    EXPECT_EQ(parser.detect_from_download(), 0);
    // Changed behind the parser's back: the second load must not pick up "Z", and the save on
    // release replaces it with the three names held in memory.
    root_.Write(kFile, std::string("Z\n"));
    parser.LoadPossessionLenses();  // loaded once only
    EXPECT_EQ(parser.PossessionLenses()->size(), 3u);
  }
  EXPECT_EQ(root_.Read(kFile), "[DetectLensFromCamera=3]\n[DetectLensFromDownload=0]\nX\r\nY\nX\r\n");
}

TEST_F(PossessionList, AddingPutsNewNamesFirst) {
  root_.Write(kFile, std::string("A\nC\n"));
  DaxAsymmetryUMParser parser;
  EXPECT_EQ(parser.AddPossessionLens("B"), 0u);  // loads the list first
  EXPECT_EQ(parser.PossessionLenses()->Names(), (Names{"B", "A", "C"}));
  // Taking the flag also clears it, so the second call gives 0.
  EXPECT_EQ(parser.TakePossessionChanged(), 1u);
  EXPECT_EQ(parser.TakePossessionChanged(), 0u);
  // A name already listed and an empty one both return 0, yet change neither the list nor the
  // flag.
  EXPECT_EQ(parser.AddPossessionLens("A"), 0u);
  EXPECT_EQ(parser.AddPossessionLens(""), 0u);
  EXPECT_EQ(parser.TakePossessionChanged(), 0u);
  // Names are compared by case, so "a" is new beside "A".
  EXPECT_EQ(parser.AddPossessionLens("a"), 0u);
  EXPECT_EQ(parser.AddPossessionLens("Lens\r"), 0u);
  // Names that would split in the file, or read back as a switch, are refused.
  EXPECT_EQ(parser.AddPossessionLens("Two\nlines"), 96u);
  EXPECT_EQ(parser.AddPossessionLens("[DetectLensFromCamera=0]"), 96u);
  EXPECT_EQ(parser.PossessionLenses()->Names(), (Names{"Lens\r", "a", "B", "A", "C"}));
  // Two names were added since the last call and the answer is still 1: it is a flag, not a count.
  EXPECT_EQ(parser.TakePossessionChanged(), 1u);
}

TEST_F(PossessionList, SettingTheNamesReplacesTheFilesList) {
  root_.Write(kFile, std::string("[DetectLensFromCamera=0]\nOld\n"));
  {
    DaxAsymmetryUMParser parser;
    // The empty name is dropped without an error, while one unstorable name refuses the whole
    // call: "Kept" is not taken and the list set before stays.
    EXPECT_EQ(parser.SetPossessionLenses({"New", "", "Newer"}), 0u);
    EXPECT_EQ(parser.SetPossessionLenses({"Kept", "Bad\n"}), 96u);
    parser.LoadPossessionLenses();  // the list exists: the file is not read
    EXPECT_EQ(parser.PossessionLenses()->Names(), (Names{"New", "Newer"}));
    // The file's 0 was never read, so the default 1 stands and is what the save writes over it.
    EXPECT_EQ(parser.detect_from_camera(), 1);
    EXPECT_EQ(parser.TakePossessionChanged(), 0u);
  }
  EXPECT_EQ(root_.Read(kFile), "[DetectLensFromCamera=1]\n[DetectLensFromDownload=1]\nNew\nNewer\n");
}

TEST_F(PossessionList, AReferenceThatNeverLoadedItLeavesTheFile) {
  // Differs from the defaults in both switch and names, so a save by a parser that loaded nothing
  // would show.
  const std::string text = "[DetectLensFromCamera=0]\nmine\n";
  root_.Write(kFile, text);
  { DaxAsymmetryUMParser parser; }
  EXPECT_EQ(root_.Read(kFile), text);
}

namespace fs = std::filesystem;
namespace platform = quvax::platform;

// The user's list of four, as the file stands before a session.
const std::string kFourNames =
    "[DetectLensFromCamera=0]\n[DetectLensFromDownload=1]\nWide 14mm f2.8\nTele 300mm f4\nMacro 100mm\nZoom 24-70mm\n";

// Reads only the start, so that a file of over 2 GiB need not be held in memory. The result is
// shorter than asked when the file is.
std::string Head(const fs::path& file, std::size_t size) {
  std::ifstream in(file, std::ios::binary);
  std::string bytes(size, '\0');
  in.read(&bytes[0], static_cast<std::streamsize>(size));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

// A session that changes the list: loaded, a lens added, the reference gone.
void SessionAddingALens(const std::function<void()>& before_release = [] {}) {
  DaxAsymmetryUMParser parser;
  EXPECT_EQ(parser.AddPossessionLens("Fisheye 8mm"), 0u);
  // Runs after the list was loaded and changed but before the destructor saves it, so a failure
  // armed here meets the save alone.
  before_release();
}

TEST_F(PossessionList, ASaveThatFailsLeavesTheOldFileByteForByte) {
  struct Case {
    const char* failure;
    std::function<void()> arm;
  };
  std::vector<Case> cases = {
      {"every write fails", [] { platform::SetWriteFailureForTesting(true); }},
      {"the new file cannot be made", [] { platform::FailRenameStepForTesting(platform::RenameStep::Create); }},
      {"the flush fails", [] { platform::FailRenameStepForTesting(platform::RenameStep::Flush); }},
      {"the rename fails", [] { platform::FailRenameStepForTesting(platform::RenameStep::Rename); }},
  };
  // The disk fills up at the start, inside the switch lines, inside a name, one byte short.
  for (const std::size_t bytes : {std::size_t{0}, std::size_t{30}, std::size_t{60}, kFourNames.size() + 12 - 1}) {
    // The text to be saved is the old one plus the 12 bytes of "Fisheye 8mm" and its line feed.
    // The switch lines end at byte 52, so 30 falls in the second of them and 60 inside the new
    // name, which stands first. The limit is captured by value because the lambda runs after this
    // loop has ended.
    cases.push_back({"a short write", [bytes] { platform::LimitWritesForTesting(bytes); }});
  }
  for (const Case& c : cases) {
    root_.Write(kFile, kFourNames);
    {
      // Lives in a block of its own so that the armed failure is over before the file is checked,
      // the next case is set up, and the last save, which must succeed, is made.
      quvax::testing::WriteSeams seams;
      SessionAddingALens(c.arm);
    }
    EXPECT_EQ(root_.Read(kFile), kFourNames) << c.failure;
    // Counts the entries of the list's folder: the list itself makes 1, a leftover temporary file
    // would make 2.
    EXPECT_EQ(std::distance(fs::directory_iterator(root_.Native(kFile).parent_path()), fs::directory_iterator()), 1)
        << c.failure << ": nothing is left beside it";
  }
  SessionAddingALens();
  EXPECT_EQ(root_.Read(kFile), "[DetectLensFromCamera=0]\n[DetectLensFromDownload=1]\nFisheye 8mm\n" +
                                   kFourNames.substr(kFourNames.find("Wide")));
}

#ifndef _WIN32
// A file-size limit of 0: every write of the save is refused by the system.
TEST_F(PossessionList, ASaveUnderAFileSizeLimitOfNothingLeavesTheOldFile) {
  root_.Write(kFile, kFourNames);
  struct rlimit saved;
  ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
  // The default action of SIGXFSZ ends the process; with the signal ignored, the write returns an
  // error that the save can handle.
  const auto old_handler = std::signal(SIGXFSZ, SIG_IGN);
  SessionAddingALens([&saved] {
    // Only the soft limit drops to 0. A lowered hard limit could not be raised again without
    // privileges, and the restore below would fail.
    const struct rlimit none = {0, saved.rlim_max};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &none), 0);
  });
  // The limit is lifted before the signal handler returns, so no write can meet the limit with the
  // default action in force.
  EXPECT_EQ(setrlimit(RLIMIT_FSIZE, &saved), 0);
  std::signal(SIGXFSZ, old_handler);
  EXPECT_EQ(root_.Read(kFile), kFourNames);
}
#endif

// Two references released at the same moment from two threads: the file
// holds one whole save, never lines of both or pieces of lines.
TEST_F(PossessionList, TwoReferencesReleasedAtOnceLeaveOneWholeSave) {
  // Far longer than the other list, so a short save laid over a long one without truncation would
  // leave a visible tail.
  Names long_list;
  for (int i = 0; i < 200; ++i) long_list.push_back("Possessed lens name number " + std::to_string(i));
  const Names short_list{"Short A", "Short B"};
  const std::string long_text = FormatPossessionText({1, 1, long_list});
  const std::string short_text = FormatPossessionText({1, 1, short_list});
  for (int round = 0; round < 300; ++round) {
    auto first = std::make_unique<DaxAsymmetryUMParser>();
    auto second = std::make_unique<DaxAsymmetryUMParser>();
    // Setting the names does not read the file, so what the round before left there has no
    // influence.
    ASSERT_EQ(first->SetPossessionLenses(long_list), 0u);
    ASSERT_EQ(second->SetPossessionLenses(short_list), 0u);
    std::atomic<int> ready{0};
    const auto release = [&ready](std::unique_ptr<DaxAsymmetryUMParser>* parser) {
      ready.fetch_add(1);
      // Each thread spins until both have arrived, which brings the two destructors, and so the
      // two saves, as close together as possible.
      while (ready.load() < 2) {
      }
      parser->reset();
    };
    std::thread a(release, &first);
    std::thread b(release, &second);
    a.join();
    b.join();
    // Either save may finish last, so both whole texts are accepted.
    const std::string saved = root_.Read(kFile);
    ASSERT_TRUE(saved == long_text || saved == short_text) << "round " << round << ":\n" << saved;
  }
}

// A file that is there but cannot be read whole is not the list: the
// reference works on an empty one and leaves the file as it is.
TEST_F(PossessionList, AFileThatCannotBeReadWholeIsLeftAsItIs) {
  quvax::testing::TempDir outside;
  const fs::path file = root_.Native(kFile);
  struct Case {
    const char* file;
    std::function<bool()> make;  // false: the system cannot make it
    std::function<void()> check;
  };
  const std::string theirs = outside.File("theirs.txt");
  // Theirs unchanged, and the name still leads to it: not replaced by a save.
  const auto theirs_kept = [&] {
    // The two checks catch different mistakes: a save written in place would change the outside
    // file, while one renamed over the name would leave that file alone but cut the name off from
    // it.
    EXPECT_EQ(outside.Read("theirs.txt"), kFourNames);
    EXPECT_EQ(root_.Read(kFile), kFourNames);
  };
  const Case cases[] = {
      {"a read error",
       [&] {
         root_.Write(kFile, kFourNames);
         // Armed after the file is written, so that the parser's load is what meets it.
         platform::FailReadForTesting(1);
         return true;
       },
       [&] { EXPECT_EQ(root_.Read(kFile), kFourNames); }},
      {"over 2 GiB",
       [&] {
         root_.Write(kFile, kFourNames);
         std::error_code error;
         // One byte beyond 2 GiB; the growth reads as zeros, so the check compares the size and
         // the first bytes only.
         fs::resize_file(file, std::uintmax_t{0x80000000} + 1, error);
         return !error;
       },
       [&] {
         EXPECT_EQ(fs::file_size(file), std::uintmax_t{0x80000000} + 1);
         EXPECT_EQ(Head(file, kFourNames.size()), kFourNames);
       }},
      {"a folder",
       [&] { return fs::create_directory(file); },
       [&] { EXPECT_TRUE(fs::is_directory(file)); }},
      {"a link to a file outside",
       [&] {
         outside.Write("theirs.txt", kFourNames);
         std::error_code error;
         fs::create_symlink(theirs, file, error);
         return !error;
       },
       theirs_kept},
      {"a link to nothing",
       [&] {
         std::error_code error;
         fs::create_symlink(outside.File("made.txt"), file, error);
         return !error;
       },
       [&] {
         // A save that wrote through the link would have created its target.
         EXPECT_FALSE(fs::exists(outside.path() / "made.txt"));
         EXPECT_TRUE(fs::is_symlink(file));
       }},
      {"a second name of a file outside",
       [&] {
         outside.Write("theirs.txt", kFourNames);
         std::error_code error;
         fs::create_hard_link(theirs, file, error);
         return !error;
       },
       theirs_kept},
  };
  for (const Case& c : cases) {
    if (!c.make()) {
      std::printf("  (%s: not made on this system)\n", c.file);
    } else {
      {
        DaxAsymmetryUMParser parser;
        EXPECT_EQ(parser.AddPossessionLens("Fisheye 8mm"), 0u) << c.file;
        // Disarmed once the load has failed, while the parser still lives, so its release and the
        // check afterwards run without the failure.
        platform::FailReadForTesting(0);
        EXPECT_EQ(parser.PossessionLenses()->Names(), Names{"Fisheye 8mm"}) << c.file;
        // The default, not the 0 that stands in the files with the four names: nothing of a failed
        // read is kept.
        EXPECT_EQ(parser.detect_from_camera(), 1) << c.file;
      }
      c.check();
    }
    std::error_code ignored;
    // The next case needs the name free, as making a folder or link fails where something exists.
    // A link is removed itself, not its target, and errors are ignored because not every case
    // leaves both files.
    fs::remove_all(file, ignored);
    fs::remove(theirs, ignored);
  }
}

}  // namespace
