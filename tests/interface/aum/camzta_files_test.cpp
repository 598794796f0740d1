// The CAMZTA folder's files: their names, reads, sizes and versions, their
// assignment to master records, and the detection of downloaded lens files.
#include "interface/aum/camzta_files.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "lensdata/zta/download_folder.h"
#include "resources/catalogue.h"
#include "tests/interface/aum/aum_fixture.h"

namespace {

namespace names = quvax::catalogue;
using quvax::testing::AumParserTest;
using quvax::testing::MakeLens;
using quvax::testing::MasterRecordOf;

const std::string kCamZta = DataFolderPath(kCamZtaFolder) + "/";

using CamZtaFiles = AumParserTest;

std::string Bytes(std::size_t count) {
  std::string bytes;
  for (std::size_t i = 0; i < count; ++i) bytes.push_back(static_cast<char>(i + 1));
  return bytes;
}

TEST(CamZtaName, DataCodeAndKind) {
  struct Case {
    const char* name;
    std::int32_t code;
    CamZtaKind kind;
  };
  const Case cases[] = {
      {"AB1234.bin", 1234, CamZtaKind::kPlain},    {"AB1234E.bin", 1234, CamZtaKind::kExtender},
      {"xy0042e.bin", 42, CamZtaKind::kExtender},  {"AB1234L.bin", 1234, CamZtaKind::kTele70},
      {"AB1234l.BIN", 1234, CamZtaKind::kTele70},  {"AB1234X.bin", 1234, CamZtaKind::kNone},
      {"AB12.bin", 12, CamZtaKind::kNone},         {"ABxy34.bin", 0, CamZtaKind::kPlain},
      {"AB 123.bin", 123, CamZtaKind::kPlain},     {"AB12", 12, CamZtaKind::kNone},
      {"A", 0, CamZtaKind::kNone},
  };
  for (const Case& c : cases) {
    const CamZtaName parsed = ParseCamZtaName(c.name);
    EXPECT_EQ(parsed.data_code, c.code) << c.name;
    EXPECT_EQ(parsed.kind, c.kind) << c.name;
  }
}

// Names and files as their outside writer makes them read back as such.
TEST_F(CamZtaFiles, WrittenAsTheyAreRead) {
  const struct {
    std::uint32_t code;
    CamZtaKind kind;
    const char* name;
  } names[] = {{1234, CamZtaKind::kPlain, "ZA1234.bin"}, {7, CamZtaKind::kExtender, "ZA0007E.bin"},
               {9999, CamZtaKind::kTele70, "ZA9999L.bin"}, {10000, CamZtaKind::kPlain, ""},
               {0, CamZtaKind::kPlain, ""}, {12, CamZtaKind::kNone, ""}};
  for (const auto& n : names) {
    EXPECT_EQ(CamZtaFileName("ZA", n.code, n.kind), n.name);
    if (*n.name == '\0') continue;
    EXPECT_EQ(ParseCamZtaName(n.name).data_code, static_cast<std::int32_t>(n.code));
    EXPECT_EQ(ParseCamZtaName(n.name).kind, n.kind);
  }
  const std::vector<std::uint8_t> file = MakeCamZtaFile(0x1234, 4, 0xAB);
  ASSERT_EQ(file.size(), 17u);  // the least that carries a version
  root_.Write(kCamZta + "ZA0001.bin", file);
  EXPECT_EQ(GetZtaFileVersion("ZA0001.bin"), 0x1234u);
  EXPECT_EQ(MakeCamZtaFile(3, 100).size(), 100u);
}

TEST_F(CamZtaFiles, ReadsSizesAndVersions) {
  root_.Write(kCamZta + "AB0001.bin", Bytes(20));
  std::string versioned(17, '\0');
  versioned[6] = '\x34';
  versioned[7] = '\x12';
  root_.Write(kCamZta + "AB0002.bin", versioned);
  root_.Write(kCamZta + "AB0003.bin", versioned.substr(0, 16));
  root_.Write(kCamZta + "AB0004.bin", std::string());

  EXPECT_EQ(GetZtaFileSize("AB0001.bin"), 20u);
  EXPECT_EQ(GetZtaFileSize("missing.bin"), 0u);
  EXPECT_EQ(GetZtaFileSize(""), 0u);
  EXPECT_EQ(GetZtaFileVersion("AB0002.bin"), 0x1234u);
  EXPECT_EQ(GetZtaFileVersion("AB0003.bin"), 0u);  // 16 bytes hold no version
  EXPECT_EQ(GetZtaFileVersion("missing.bin"), 0u);
  EXPECT_EQ(GetZtaFileVersion(""), 0u);

  std::vector<char> buffer(30, '#');
  EXPECT_EQ(ReadZtaFile("", 30, buffer.data()), 2u);
  EXPECT_EQ(ReadZtaFile("missing.bin", 30, buffer.data()), 34u);
  // One byte short: nothing at all, rather than a part answered as the whole.
  EXPECT_EQ(ReadZtaFile("AB0001.bin", 19, buffer.data()), 100u);
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), '#'), 30);
  EXPECT_EQ(ReadZtaFile("AB0001.bin", 20, nullptr), 96u);
  ASSERT_EQ(ReadZtaFile("AB0001.bin", 30, buffer.data()), 0u);
  EXPECT_EQ(std::string(buffer.data(), 20), Bytes(20));
  EXPECT_EQ(std::count(buffer.begin(), buffer.end(), '#'), 10);  // the rest untouched
  EXPECT_EQ(ReadZtaFile("AB0004.bin", 0, nullptr), 0u);
}

TEST_F(CamZtaFiles, AssignedByDataCodeAndKind) {
  // Two lenses of data code 1234, the one with data of the newer extenders at
  // tele 300, the other a 70 mm lens; one of data code 12.
  ASSERT_EQ(Load({MakeLens(1, 70, 70, "Seventy", 0x1, 1234), MakeLens(2, 300, 300, "Extended", 0x1, 1234),
                  MakeLens(3, 50, 50, "Twelve", 0x1, 12)},
                 {MasterRecordOf(1, 70, 0, 0), MasterRecordOf(2, 300, 0, 1), MasterRecordOf(3, 50, 0)}),
            0u);
  for (const char* name : {"AB1234.bin", "AB1234E.bin", "AB1234L.bin", "AB1234X.bin", "AB12.bin", "notes.txt"}) {
    root_.Write(kCamZta + name, std::string("x"));
  }
  EXPECT_EQ(ListCamZtaFiles(), (std::vector<std::string>{"AB12.bin", "AB1234.bin", "AB1234E.bin", "AB1234L.bin", "AB1234X.bin"}));
  parser_->AssignCamZtaFiles();
  // The 70 mm lens takes the plain file, then the later 'L' one.
  EXPECT_EQ(Named("Seventy")->camera_file_name, "AB1234L.bin");
  EXPECT_EQ(Named("Extended")->camera_file_name, "AB1234E.bin");
  EXPECT_EQ(Named("Twelve")->camera_file_name, "");

  // A name stays when its file goes, until another replaces it.
  std::filesystem::remove_all(root_.Native(kCamZta));
  root_.Write(kCamZta + "CD1234.BIN", std::string("x"));
  parser_->AssignCamZtaFiles();
  EXPECT_EQ(Named("Seventy")->camera_file_name, "CD1234.BIN");
  EXPECT_EQ(Named("Extended")->camera_file_name, "AB1234E.bin");
}

class DownloadDetection : public AumParserTest {
 protected:
  void SetUp() override {
    saved_ = GetDownloadFolder();
    SetDownloadFolder(kDownloads);
  }
  void TearDown() override { SetDownloadFolder(saved_); }
  void Download(const char* name) { root_.Write(kDownloads + "/" + name, std::string("x")); }

  const std::string kDownloads = DataFolderPath("downloads");
  std::string saved_;
};

TEST_F(DownloadDetection, DownloadedLensesJoinThePossessedList) {
  ASSERT_EQ(Load({MakeLens(1, 24, 24, "No data", 0x1, 0), MakeLens(2, 35, 35, "Twelve", 0x1, 12),
                  MakeLens(3, 50, 50, "Aliased", 0x1, names::kDataCodeAliasTo), MakeLens(4, 85, 85, "Other", 0x1, 77)},
                 {MasterRecordOf(1, 24, 0), MasterRecordOf(2, 35, 0)}),
            0u);
  // A name that begins with no number stands for no lens, though the first
  // record has data code 0.
  for (const char* name : {"0012.bin", "12.BIN", "abc.bin", "0.bin", "notes.txt"}) Download(name);
  Download((std::to_string(names::kDataCodeAliasFrom) + ".bin").c_str());
  parser_->DetectLensesFromDownloadFolder();
  ASSERT_NE(parser_->PossessionLenses(), nullptr);
  std::vector<std::string> got = parser_->PossessionLenses()->Names();
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::string>{"Aliased", "Twelve"}));
  EXPECT_EQ(parser_->TakePossessionChanged(), 1u);
  parser_->DetectLensesFromDownloadFolder();
  EXPECT_EQ(parser_->PossessionLenses()->size(), 2u);
  EXPECT_EQ(parser_->TakePossessionChanged(), 0u);
}

TEST_F(DownloadDetection, NothingDownloadedAddsNothing) {
  ASSERT_EQ(Load({MakeLens(2, 35, 35, "Twelve", 0x1, 12)}, {}), 0u);
  parser_->DetectLensesFromDownloadFolder();
  EXPECT_EQ(parser_->PossessionLenses(), nullptr);  // the list is not even loaded
}

}  // namespace
