// Initialisation's maintenance of the data folder, through the exports.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "interface/maintenance/data_folder.h"
#include "interface/quvax.h"
#include "lensdata/zta/download_folder.h"
#include "lensdata/store/store_paths.h"
#include "platform/file.h"
#include "tests/support/data_root.h"
#include "tests/support/program_module.h"

namespace {

using quvax::testing::DataRoot;

std::string InFolder(const std::string& name) { return DataFolderPath(name.c_str()); }

class Maintenance : public ::testing::Test {
 protected:
  // An '.LDT' reference needs the built-in master data: this program's resource.
  void SetUp() override {
    quvax::testing::UseProgramAsLibraryModule();
    QuvaxTerminate();
  }
  void TearDown() override {
    QuvaxTerminate();
    quvax::platform::SetDeleteFailureForTesting(nullptr);
  }
  // Every store file at its minimum size, and a CAMZTA tree with a subfolder.
  void WriteHealthyStore() {
    for (const StoreFile& file : kStoreFileTable) {
      root_.Write(InFolder(file.name), std::string(static_cast<std::size_t>(file.minimum_size), 's'));
    }
    root_.Write(InFolder("CAMZTA/AB1234.bin"), std::string("zta"));
    root_.Write(InFolder("CAMZTA/sub/deeper/CD5678B.bin"), std::string("zta"));
  }
  bool StoreWiped() const {
    for (const StoreFile& file : kStoreFileTable) {
      if (root_.Exists(InFolder(file.name))) return false;
    }
    return !root_.Exists(InFolder("CAMZTA"));
  }
  DataRoot root_;
};

struct StoreCase {
  const char* file;
  std::int64_t size;  // -1: missing
  bool wiped;
};

class StoreCheck : public Maintenance, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(StoreCheck, OneShortFileWipesTheWholeStore) {
  WriteHealthyStore();
  const StoreCase& c = GetParam();
  const std::filesystem::path file = root_.Native(InFolder(c.file));
  if (c.size < 0) {
    std::filesystem::remove(file);
  } else {
    std::filesystem::resize_file(file, static_cast<std::uintmax_t>(c.size));
  }
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  EXPECT_EQ(StoreWiped(), c.wiped);
  if (!c.wiped) {
    EXPECT_TRUE(root_.Exists(InFolder("CAMZTA/sub/deeper/CD5678B.bin")));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Maintenance, StoreCheck,
    ::testing::Values(StoreCase{".000L.bin", 29999, true}, StoreCase{".000L.bin", 30000, false},
                      StoreCase{".000LBK.bin", 29999, true}, StoreCase{".000C.bin", 19999, true},
                      StoreCase{".000C.bin", 20000, false}, StoreCase{".000D.bin", 719999, true},
                      StoreCase{".000D.bin", 720000, false}, StoreCase{".000E.bin", 699999, true},
                      StoreCase{".000E.bin", 700000, false}, StoreCase{".000O.bin", 5999, true},
                      StoreCase{".000O.bin", 0, true}, StoreCase{".000O.bin", -1, false},
                      StoreCase{".000D.bin", -1, false}));

TEST_F(Maintenance, WipeLeavesTheOtherFilesOfTheFolder) {
  WriteHealthyStore();
  const char* kept[] = {"DOWNLOAD_FOLDER.TXT", "POSSESSIONLENSES.TXT", "LensDictionary.txt", "addTOV.log",
                        "updateTOV.log", "addJol.log", "notes.bin"};
  for (const char* name : kept) root_.Write(InFolder(name), std::string("keep"));
  root_.Write(InFolder(".000C.bin"), std::string(10, 'c'));
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  EXPECT_TRUE(StoreWiped());
  for (const char* name : kept) EXPECT_EQ(root_.Read(InFolder(name)), "keep") << name;
}

std::string g_locked_name;
bool RefuseLocked(const char* path) { return std::strstr(path, g_locked_name.c_str()) != nullptr; }

TEST_F(Maintenance, FileThatCannotBeDeletedKeepsItsFoldersOnly) {
  WriteHealthyStore();
  root_.Write(InFolder("CAMZTA/sub/other/EF0001.bin"), std::string("zta"));
  root_.Write(InFolder(".000E.bin"), std::string(3, 'e'));
  g_locked_name = "CD5678B.bin";
  quvax::platform::SetDeleteFailureForTesting(RefuseLocked);
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  for (const StoreFile& file : kStoreFileTable) EXPECT_FALSE(root_.Exists(InFolder(file.name))) << file.name;
  EXPECT_TRUE(root_.Exists(InFolder("CAMZTA/sub/deeper/CD5678B.bin")));
  EXPECT_FALSE(root_.Exists(InFolder("CAMZTA/AB1234.bin")));
  EXPECT_FALSE(root_.Exists(InFolder("CAMZTA/sub/other")));
  EXPECT_EQ(GetDownloadFolder(), kDefaultDownloadFolder);  // the rest of the maintenance ran
}

struct FolderCase {
  const char* name;
  const char* content;  // null: no file
  std::size_t content_size;
  std::string folder;
};

class DownloadFolder : public Maintenance, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(DownloadFolder, TheFileIsThePathAsItStands) {
  const FolderCase& c = GetParam();
  if (c.content != nullptr) root_.Write(InFolder("DOWNLOAD_FOLDER.TXT"), std::string(c.content, c.content_size));
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  EXPECT_EQ(GetDownloadFolder(), c.folder);
  if (c.content == nullptr) {
    EXPECT_EQ(root_.Read(InFolder("DOWNLOAD_FOLDER.TXT")), kDefaultDownloadFolder);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Maintenance, DownloadFolder,
    ::testing::Values(FolderCase{"Missing", nullptr, 0, kDefaultDownloadFolder},
                      FolderCase{"Plain", "D:/dl", 5, "D:/dl"},
                      FolderCase{"LineEndKept", "D:/dl\r\n", 7, "D:/dl\r\n"},
                      FolderCase{"UpToANul", "D:/dl\0rest", 10, "D:/dl"},
                      FolderCase{"Empty", "", 0, ""}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST_F(Maintenance, DownloadFolderReloadedBySizeQueryOfTheListing) {
  root_.Write(InFolder("DOWNLOAD_FOLDER.TXT"), std::string("D:/first"));
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  QuvaxRef ref = nullptr;
  ASSERT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_LDT, 0, &ref), QUVAX_OK);
  root_.Write(InFolder("DOWNLOAD_FOLDER.TXT"), std::string("D:/second"));
  std::uint32_t type = 0, size = 0;
  char buffer[8];
  // The two ids reload the folder on a reference of any kind.
  QuvaxGetPropertyData(ref, QUVAX_TOV_DOWNLOADED_CODES, 0, 0, 0, sizeof buffer, buffer);
  EXPECT_EQ(GetDownloadFolder(), "D:/first");  // a data query does not reload
  QuvaxGetPropertySize(ref, QUVAX_TOV_DOWNLOADED_CODES, 0, 0, 0, &type, &size);
  EXPECT_EQ(GetDownloadFolder(), "D:/second");
  root_.Write(InFolder("DOWNLOAD_FOLDER.TXT"), std::string("D:/third"));
  QuvaxSetPropertyData(ref, QUVAX_TOV_RELOAD_LENS_LIST, 0, 0, 0, 0, nullptr);
  EXPECT_EQ(GetDownloadFolder(), "D:/third");
  EXPECT_EQ(QuvaxRelease(ref), 0u);
}

TEST_F(Maintenance, SecondInitializeRunsNoMaintenance) {
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  root_.Write(InFolder(".000O.bin"), std::string(1, 'o'));
  EXPECT_EQ(QuvaxInitialize(), QUVAX_ERR_NOT_READY);
  EXPECT_TRUE(root_.Exists(InFolder(".000O.bin")));
  QuvaxTerminate();
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  EXPECT_FALSE(root_.Exists(InFolder(".000O.bin")));
}

TEST_F(Maintenance, ListFilesMatchesAndAppends) {
  root_.Write(InFolder("list/a.bin"), std::string("a"));
  root_.Write(InFolder("list/b.bin/inside.txt"), std::string("b"));
  root_.Write(InFolder("list/c.txt"), std::string("c"));
  root_.Write(InFolder("list/D.BIN"), std::string("d"));
  root_.Write(InFolder("list/e.binary"), std::string("e"));
  std::vector<std::string> names{"kept"};
  EXPECT_TRUE(ListFiles(InFolder("list"), "*.bin", &names));
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "a.bin", "b.bin", "D.BIN"}));
  EXPECT_TRUE(ListFiles(InFolder("no such folder"), "*", &names));
  EXPECT_EQ(names.size(), 4u);
}

TEST(FilePattern, Table) {
  const struct {
    const char* name;
    const char* pattern;
    bool match;
  } cases[] = {{"a.bin", "*.bin", true},   {"A.BIN", "*.bin", true},  {"a.bin.txt", "*.bin", false},
               {"x.binary", "*.bin", false}, {"ab", "a?", true},       {"a", "a?", false},
               {"anything", "*", true},     {"", "*", true},          {"1234.bin", "????.bin", true},
               {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaab", "*a*a*a*a*a*c", false}};
  for (const auto& c : cases) EXPECT_EQ(MatchesFilePattern(c.name, c.pattern), c.match) << c.name << " " << c.pattern;
}

}  // namespace
