// The possessed-lens list: "POSSESSIONLENSES.TXT" read and written, names
// added, and what a name must not hold to survive the file.
#include "interface/aum/possession_list.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "interface/aum/aum_parser.h"
#include "interface/maintenance/data_folder.h"
#include "tests/support/data_root.h"

namespace {

using Names = std::vector<std::string>;

const std::string kFile = DataFolderPath(kPossessionFile);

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
  EXPECT_EQ(FormatPossessionText({1, 1, {"A", "B"}}).size(), 56u);
  EXPECT_EQ(FormatPossessionText({-3, 0, {}}), "[DetectLensFromCamera=-3]\n[DetectLensFromDownload=0]\n");
  const std::string long_name(300, 'x');
  const PossessionFileContent back = Parse(FormatPossessionText({0, 2, {long_name, "A\r"}}));
  EXPECT_EQ(back.names, (Names{long_name, "A\r"}));
  EXPECT_EQ(back.detect_from_camera, 0);
  EXPECT_EQ(back.detect_from_download, 2);
}

TEST(PossessionFile, NamesTheFileCanHold) {
  const std::pair<std::string, bool> cases[] = {
      {"Lens", true},   {"Lens\r", true},  {"a[b]", true}, {"", true},
      {"[Lens", false}, {"A\nB", false},   {"A\n", false}, {std::string("A\0B", 3), false},
  };
  for (const auto& [name, storable] : cases) EXPECT_EQ(IsStorablePossessionName(name), storable) << name;
}

class PossessionList : public ::testing::Test {
 protected:
  quvax::testing::DataRoot root_;
};

TEST_F(PossessionList, NoFileThenTheTwoSwitchLines) {
  {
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
  root_.Write(kFile, std::string("X\r\n[Unknown]\n[DetectLensFromDownload=0]\nY\n[DetectLensFromCamera=3]\nX\r\n"));
  {
    DaxAsymmetryUMParser parser;
    parser.LoadPossessionLenses();
    EXPECT_EQ(parser.PossessionLenses()->Names(), (Names{"X\r", "Y", "X\r"}));
    EXPECT_EQ(parser.detect_from_camera(), 3);
    EXPECT_EQ(parser.detect_from_download(), 0);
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
  EXPECT_EQ(parser.TakePossessionChanged(), 1u);
  EXPECT_EQ(parser.TakePossessionChanged(), 0u);
  EXPECT_EQ(parser.AddPossessionLens("A"), 0u);
  EXPECT_EQ(parser.AddPossessionLens(""), 0u);
  EXPECT_EQ(parser.TakePossessionChanged(), 0u);
  EXPECT_EQ(parser.AddPossessionLens("a"), 0u);
  EXPECT_EQ(parser.AddPossessionLens("Lens\r"), 0u);
  // Names that would split in the file, or read back as a switch, are refused.
  EXPECT_EQ(parser.AddPossessionLens("Two\nlines"), 96u);
  EXPECT_EQ(parser.AddPossessionLens("[DetectLensFromCamera=0]"), 96u);
  EXPECT_EQ(parser.PossessionLenses()->Names(), (Names{"Lens\r", "a", "B", "A", "C"}));
  EXPECT_EQ(parser.TakePossessionChanged(), 1u);
}

TEST_F(PossessionList, SettingTheNamesReplacesTheFilesList) {
  root_.Write(kFile, std::string("[DetectLensFromCamera=0]\nOld\n"));
  {
    DaxAsymmetryUMParser parser;
    EXPECT_EQ(parser.SetPossessionLenses({"New", "", "Newer"}), 0u);
    EXPECT_EQ(parser.SetPossessionLenses({"Kept", "Bad\n"}), 96u);
    parser.LoadPossessionLenses();  // the list exists: the file is not read
    EXPECT_EQ(parser.PossessionLenses()->Names(), (Names{"New", "Newer"}));
    EXPECT_EQ(parser.detect_from_camera(), 1);
    EXPECT_EQ(parser.TakePossessionChanged(), 0u);
  }
  EXPECT_EQ(root_.Read(kFile), "[DetectLensFromCamera=1]\n[DetectLensFromDownload=1]\nNew\nNewer\n");
}

TEST_F(PossessionList, AReferenceThatNeverLoadedItLeavesTheFile) {
  const std::string text = "[DetectLensFromCamera=0]\nmine\n";
  root_.Write(kFile, text);
  { DaxAsymmetryUMParser parser; }
  EXPECT_EQ(root_.Read(kFile), text);
}

}  // namespace
