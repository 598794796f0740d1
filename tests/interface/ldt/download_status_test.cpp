/*
 * Checks how a lens block's status is worked out from the files in the download folder, the
 * version the camera reports and the version the lens dictionary knows. A test puts files in the
 * folder, fills the dictionary where it matters, and runs either the download step alone or the
 * whole completion on a block. The status is input as well as output: it arrives as 1 or 0 and is
 * updated in place, so a block has to be built afresh before it is used again. The folder setting
 * and the dictionary are global, and the fixture resets both after a test.
 */
#include "interface/ldt/download_status.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "lensdata/dictionary/lens_dictionary.h"
#include "lensdata/zta/download_folder.h"
#include "lensdata/zta/zta_source_file.h"
#include "resources/catalogue.h"
#include "tests/support/data_root.h"
#include "tests/support/lens_records.h"

namespace {

using quvax::testing::MakeLens;

// The code under test gets this path as it stands, while the fixture has root_ turn it into a
// native one, so both must lead to the same folder.
constexpr char kDownloads[] = "C:/dl";
constexpr std::uint32_t kCode = 34;
constexpr std::uint32_t kLensId = 0x1234;

// A per-lens source file of this version, as the download leaves it.
std::vector<std::uint8_t> SourceFile(std::uint32_t data_code, std::uint32_t version) {
  quvax::zta::SourceDescription source;
  source.data_file_id = data_code;
  source.version = version;
  return quvax::zta::MakeSourceFile(source);
}

LensInfoRecord Block(std::uint32_t data_code, std::uint32_t status) {
  LensInfoRecord block{};
  std::strcpy(block.display_name, "Lens");
  // The lens ID fills the upper 16 bits and the data code the lower: 0x1234 and 34 give
  // 0x12340022.
  block.lens_id_data_code = kLensId << 16 | data_code;
  block.status = status;
  return block;
}

class DownloadStatus : public ::testing::Test {
 protected:
  // Under Wine drive C is the prefix's own, shared by the tests: the
  // folder is emptied before and after.
  void SetUp() override {
    EmptyDownloads();
    SetDownloadFolder(kDownloads);
  }
  void TearDown() override {
    EmptyDownloads();
    SetDownloadFolder("");
    LensDictionary().clear();
  }
  // The content carries kCode whatever the file is called, so the cases with other codes show that
  // a file is matched by its name.
  void Download(const std::string& name, std::uint32_t version) {
    root_.Write(std::string(kDownloads) + "/" + name, SourceFile(kCode, version));
  }
  // Removes the folder itself, not just its files, and is no error when it is missing. Cases
  // without a download therefore also cover a folder that does not exist.
  void EmptyDownloads() { std::filesystem::remove_all(root_.Native(kDownloads)); }
  // The dictionary's version of the block's code.
  void KnowVersion(std::uint32_t version) {
    // The first record has another code and version 99, so a lookup that ignored the code would
    // give itself away.
    LensDictionary() = {MakeLens(0x1111, 50, 50, "Other", 0x1, 0, 99), MakeLens(kLensId, 50, 50, "Lens", 0x1, kCode, version)};
  }

  quvax::testing::DataRoot root_;
};

// The Part's cases: the camera's part of the completion has left 1 (in the
// camera's ZTA list, with its version) or 0 (not in it).
TEST_F(DownloadStatus, CompletionTable) {
  constexpr std::uint32_t kNoFile = 0xFFFFFFFF;
  struct Case {
    const char* what;
    std::uint32_t in_list;
    std::uint32_t camera, file, known;
    // A listed block starts at 1 and a file makes it 3. It becomes 4 when the file is newer than
    // the camera and above 10. Otherwise it becomes 5 when the dictionary is newer than the file
    // or, without a file, newer than the camera and above 10. So camera 10, file 12, known 15
    // gives 4, while file 10 gives 5.
    std::uint32_t status;
  } cases[] = {
      {"in the list, no file, newer data known", 1, 10, kNoFile, 15, 5},
      {"in the list, no file, data known at the camera's version", 1, 10, kNoFile, 10, 1},
      {"in the list, newer data known but not above 10", 1, 5, kNoFile, 10, 1},
      {"file newer than the camera, data as new", 1, 10, 15, 15, 4},
      {"file newer than the camera, data newer still", 1, 10, 12, 15, 4},
      {"file as old as the camera, data newer", 1, 10, 10, 15, 5},
      {"all three equal", 1, 15, 15, 15, 3},
      {"file newer than the camera but not above 10", 1, 5, 9, 9, 3},
      {"not in the list, a file: 2 whatever the versions", 0, 0, 15, 30, 2},
      {"not in the list, an old file", 0, 20, 1, 30, 2},
      {"not in the list, no file", 0, 0, kNoFile, 30, 0},
      // Signed comparisons: a version with the top bit set is below every other.
      {"a file version that reads negative", 1, 10, 0x80000000u, 0x80000000u, 3},
      {"a dictionary version that reads negative", 1, 10, kNoFile, 0xFFFFFFF0u, 1},
  };
  for (const Case& c : cases) {
    // The previous row's file has the same name and would otherwise count for a row that expects
    // none.
    EmptyDownloads();
    if (c.file != kNoFile) Download("34.bin", c.file);
    KnowVersion(c.known);
    LensInfoRecord block = Block(kCode, c.in_list);
    CompleteDownloadAndVersionStatus(&block, c.camera);
    EXPECT_EQ(block.status, c.status) << c.what;
  }
}

TEST_F(DownloadStatus, WhichFilesCountForTheBlock) {
  // Taken from the catalogue's first pair instead of being written out, so these cases follow the
  // catalogue when its codes change.
  const std::uint32_t needs = quvax::catalogue::kDownloadPartners[0].data_code;
  const std::uint32_t partner = quvax::catalogue::kDownloadPartners[0].partner;
  const std::string own = std::to_string(needs) + ".bin";
  const std::string partners = std::to_string(partner) + ".bin";
  struct Case {
    const char* what;
    std::vector<std::string> files;
    std::uint32_t code, in_list;
    // A download that counts raises the status by 2: 0 becomes 2 and 1 becomes 3. A code that
    // needs a partner gets this only when both files are there.
    std::uint32_t status;
  } cases[] = {
      {"leading zeros", {"0034.bin"}, kCode, 0, 2},
      {"letters after the number", {"34abc.bin"}, kCode, 0, 2},
      {"the pattern takes any case", {"34.BIN"}, kCode, 1, 3},
      {"another code", {"340.bin", "3.bin"}, kCode, 0, 0},
      {"not a .bin file", {"34.txt", "34.bin.part"}, kCode, 0, 0},
      {"a name without a number names no lens, not code 0", {"abc.bin", "0.bin", "-4.bin"}, 0, 0, 0},
      {"a code that needs a partner, alone", {own}, needs, 0, 0},
      {"... alone, in the camera's list", {own}, needs, 1, 1},
      {"... with its partner", {own, partners}, needs, 0, 2},
      {"... with its partner, in the camera's list", {partners, own}, needs, 1, 3},
      {"the partner alone", {partners}, needs, 0, 0},
  };
  for (const Case& c : cases) {
    EmptyDownloads();
    for (const std::string& name : c.files) Download(name, 3);
    LensInfoRecord block = Block(c.code, c.in_list);
    std::uint32_t version = 0xDEAD;
    UpdateLensDownloadStatus(&block, &version);
    EXPECT_EQ(block.status, c.status) << c.what;
  }
}

TEST_F(DownloadStatus, TheFileVersionIsTheFirstListedFileOfTheCode) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;  // name, bytes
    std::uint32_t version;
  } cases[] = {
      {"its version word", {{"34.bin", std::string()}}, 12},
      {"a file shorter than its head: version 0, still downloaded", {{"34.bin", "1234567"}}, 0},
      {"the first in the listing's order", {{"034.bin", std::string()}, {"34.bin", "\1\2\3\4\0\0\0\x2A"}}, 12},
      {"no file", {}, 0},
  };
  for (const Case& c : cases) {
    EmptyDownloads();
    for (const auto& [name, bytes] : c.files) {
      // An entry without bytes asks for a well-formed source file of version 12; the others are
      // written as they stand.
      if (bytes.empty()) {
        Download(name, 12);
      } else {
        root_.Write(std::string(kDownloads) + "/" + name, bytes);
      }
    }
    LensInfoRecord block = Block(kCode, 0);
    // None of the rows expects this value, so a call that leaves the version unwritten fails, even
    // in the row without a file.
    std::uint32_t version = 0xDEAD;
    UpdateLensDownloadStatus(&block, &version);
    EXPECT_EQ(version, c.version) << c.what;
    EXPECT_EQ(block.status, c.files.empty() ? 0u : 2u) << c.what;
  }
}

TEST_F(DownloadStatus, AFileTooShortForItsVersionIsOlderThanAnyKnownData) {
  root_.Write(std::string(kDownloads) + "/34.bin", std::string("1234"));
  KnowVersion(1);
  LensInfoRecord block = Block(kCode, 1);
  CompleteDownloadAndVersionStatus(&block, 10);
  // The unreadable version counts as 0, and the dictionary's 1 is above that. With a file present
  // the dictionary is compared with the file, so it does not matter that 1 is below the camera's
  // 10.
  EXPECT_EQ(block.status, 5u);
}

TEST_F(DownloadStatus, TheFolderIsListedAfreshForEachBlock) {
  LensInfoRecord block = Block(kCode, 0);
  CompleteDownloadAndVersionStatus(&block, 0);
  EXPECT_EQ(block.status, 0u);
  Download("34.bin", 3);
  block = Block(kCode, 0);
  CompleteDownloadAndVersionStatus(&block, 0);
  EXPECT_EQ(block.status, 2u);
  EmptyDownloads();
  block = Block(kCode, 0);
  CompleteDownloadAndVersionStatus(&block, 0);
  EXPECT_EQ(block.status, 0u);
}

TEST_F(DownloadStatus, DataVersionOfTheFirstRecordOfTheCode) {
  // Two records share code 34, with versions 12 and 15: the first in order is the answer, not the
  // highest.
  LensDictionary() = {MakeLens(1, 50, 50, "A", 0x1, 0, 7), MakeLens(2, 50, 50, "B", 0x1, 34, 12),
                      MakeLens(3, 50, 50, "C", 0x1, 34, 15)};
  EXPECT_EQ(FindLensDataVersion(34), 12u);
  EXPECT_EQ(FindLensDataVersion(35), 0u);
  // Code 0 is every lens without data: it names no version.
  EXPECT_EQ(FindLensDataVersion(0), 0u);
}

TEST_F(DownloadStatus, PartnerCodesAreTheCatalogues) {
  for (const auto& pair : quvax::catalogue::kDownloadPartners) {
    EXPECT_EQ(DownloadPartnerOf(pair.data_code), pair.partner);
    // A code that was its own partner would be satisfied by its own file, and the pair would
    // demand nothing.
    EXPECT_NE(pair.partner, pair.data_code);
  }
  // 0 stands for no partner needed, which is the answer for a code that has no pair.
  EXPECT_EQ(DownloadPartnerOf(kCode), 0u);
  EXPECT_EQ(DownloadPartnerOf(0), 0u);
}

}  // namespace
