// A data folder laid out by someone who means harm, or by a disk that went
// wrong: links where folders belong, pipes where files belong, trees deeper
// than any limit, paths that climb out of their drive.
#include <gtest/gtest.h>

#include <cctype>
#include <chrono>
#include <filesystem>
#include <future>
#include <string>

#include "interface/maintenance/data_folder.h"
#include "interface/quvax.h"
#include "lensdata/store/store_paths.h"
#include "lensdata/zta/download_folder.h"
#include "platform/file.h"
#include "tests/support/data_root.h"

#ifndef _WIN32
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

using quvax::testing::DataRoot;
using quvax::testing::TempDir;

std::string InFolder(const std::string& name) { return DataFolderPath(name.c_str()); }

class HostileFolder : public ::testing::Test {
 protected:
  void SetUp() override { QuvaxTerminate(); }
  void TearDown() override { QuvaxTerminate(); }
  // A store file shorter than its minimum: initialisation wipes the store.
  void DamageTheStore() { root_.Write(InFolder(".000O.bin"), std::string(1, 'o')); }
  DataRoot root_;
};

// A link to a folder outside, where "CAMZTA" is or inside it: the wipe
// removes the link as a link and leaves everything it points at.
class LinkInTheTree : public HostileFolder, public ::testing::WithParamInterface<const char*> {};

TEST_P(LinkInTheTree, WipeRemovesTheLinkAndKeepsItsTarget) {
  TempDir outside;
  outside.Write("canary.txt", "alive");
  std::filesystem::create_directories(outside.path() / "inner");
  outside.Write("inner/deeper.txt", "alive too");
  const std::string place = GetParam();
  if (place != "CAMZTA") root_.Write(InFolder("CAMZTA/AB1234.bin"), std::string("zta"));
  const std::filesystem::path link = root_.Native(InFolder(place));
  std::error_code error;
  std::filesystem::create_directory_symlink(outside.path(), link, error);
  if (error || !std::filesystem::is_symlink(link)) GTEST_SKIP() << "this system makes no folder links";
  DamageTheStore();
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  EXPECT_EQ(outside.Read("canary.txt"), "alive");
  EXPECT_EQ(outside.Read("inner/deeper.txt"), "alive too");
  EXPECT_FALSE(std::filesystem::is_symlink(link));
  EXPECT_FALSE(root_.Exists(InFolder("CAMZTA")));
}

INSTANTIATE_TEST_SUITE_P(HostileFolder, LinkInTheTree, ::testing::Values("CAMZTA", "CAMZTA/link"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           return std::string(info.index == 0 ? "TheTreeItself" : "InsideTheTree");
                         });

TEST_F(HostileFolder, WipeDeletesTreesDeeperThanAnyLimit) {
  // Far deeper than the 64 levels the wipe once stopped at, still a short path.
  std::string deep = "CAMZTA";
  for (int level = 0; level < 100; ++level) deep += "/d";
  root_.Write(InFolder(deep + "/AB1234.bin"), std::string("zta"));
  root_.Write(InFolder("CAMZTA/d/CD5678.bin"), std::string("zta"));
  DamageTheStore();
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  EXPECT_FALSE(root_.Exists(InFolder("CAMZTA")));
}

TEST_F(HostileFolder, DeleteFolderTreeAnswersWhetherTheFolderWent) {
  root_.Write(InFolder("tree/a/b/c.bin"), std::string("x"));
  EXPECT_TRUE(DeleteFolderTree(InFolder("tree")));
  EXPECT_FALSE(root_.Exists(InFolder("tree")));
  EXPECT_FALSE(DeleteFolderTree(InFolder("no such tree")));
}

#ifndef _WIN32
// Runs a call that must not wait on the pipe. Opening a pipe for reading
// waits for a writer forever; should the library do so, the test plays the
// writer after a while, so that it fails rather than hangs.
template <typename Call>
bool ReturnsWithoutAWriter(const std::string& pipe, Call call) {
  auto done = std::async(std::launch::async, call);
  if (done.wait_for(std::chrono::seconds(5)) == std::future_status::ready) return true;
  while (done.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
    const int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK);
    if (fd >= 0) ::close(fd);
  }
  return false;
}

// A pipe named like a data folder file.
class PipeInTheFolder : public HostileFolder, public ::testing::WithParamInterface<const char*> {
 protected:
  void MakePipe() {
    pipe_ = root_.Native(InFolder(GetParam())).string();
    ASSERT_EQ(::mkfifo(pipe_.c_str(), 0600), 0);
  }
  std::string pipe_;
};

TEST_P(PipeInTheFolder, InitializeNeverWaitsOnIt) {
  MakePipe();
  std::uint32_t answer = 0xFFFFFFFF;
  EXPECT_TRUE(ReturnsWithoutAWriter(pipe_, [&] { answer = QuvaxInitialize(); }));
  EXPECT_EQ(answer, QUVAX_OK);
  // Not a regular file, so not a store file: nothing was wiped for it, and
  // the library reads nothing from it afterwards either.
  QuvaxRef ref = nullptr;
  EXPECT_TRUE(ReturnsWithoutAWriter(pipe_, [&] { QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref); }));
  EXPECT_NE(ref, nullptr);
  if (ref != nullptr) {
    EXPECT_EQ(QuvaxRelease(ref), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(HostileFolder, PipeInTheFolder,
                         ::testing::Values(".000L.bin", ".000LBK.bin", ".000C.bin", ".000O.bin", "DOWNLOAD_FOLDER.TXT"),
                         [](const ::testing::TestParamInfo<const char*>& info) {
                           std::string name;
                           for (const char* c = info.param; *c != '\0'; ++c) {
                             if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
                           }
                           return name;
                         });

TEST_F(HostileFolder, PipeAsDownloadFolderFileKeepsTheDefaultInMemoryOnly) {
  const std::string pipe = root_.Native(InFolder(kDownloadFolderFile)).string();
  ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
  // A reader waiting on the pipe would take whatever the library wrote into it.
  const int reader = ::open(pipe.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::uint32_t answer = 0xFFFFFFFF;
  EXPECT_TRUE(ReturnsWithoutAWriter(pipe, [&] { answer = QuvaxInitialize(); }));
  EXPECT_EQ(answer, QUVAX_OK);
  EXPECT_EQ(GetDownloadFolder(), kDefaultDownloadFolder);
  char byte = 0;
  EXPECT_LE(::read(reader, &byte, 1), 0);
  ::close(reader);
  struct stat st;
  ASSERT_EQ(::lstat(pipe.c_str(), &st), 0);
  EXPECT_TRUE(S_ISFIFO(st.st_mode));
}

TEST_F(HostileFolder, DrivePathsNeverClimbOutOfTheirDrive) {
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  // The data root holds drive_c; the path climbs two levels from its drive,
  // to the folder the data root is in, under a name of this root's own.
  const std::filesystem::path root = root_.Native("C:/x").parent_path().parent_path();
  const std::string name = root.filename().string() + "-escaped.ldt";
  QuvaxRef ref = nullptr;
  // The file opens (then, empty, holds no master data for a reference).
  EXPECT_EQ(QuvaxCreateRef(("C:/../../" + name).c_str(), QUVAX_CREATE_ALWAYS, QUVAX_ACCESS_WRITE, &ref),
            QUVAX_ERR_NO_MEMORY);
  if (ref != nullptr) QuvaxRelease(ref);
  const std::filesystem::path escaped = root.parent_path() / name;
  EXPECT_FALSE(std::filesystem::exists(escaped));
  std::error_code ignored;
  std::filesystem::remove(escaped, ignored);
  EXPECT_TRUE(root_.Exists("C:/" + name));
}
#endif

}  // namespace
