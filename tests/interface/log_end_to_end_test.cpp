// The log as a host meets it: the real library loaded at run time with the
// log settings in place, which it reads while it loads and never again.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "tests/support/built_library.h"
#include "tests/support/log_settings.h"
#include "tests/support/temp_dir.h"
#include "tools/host/quvax_api.h"

namespace {

using quvax::host::LibraryLoader;
using quvax::host::QuvaxApi;
using quvax::testing::ScopedLogSettings;
using quvax::testing::TempDir;

struct LoadSettings {
  std::optional<std::uint32_t> destination;
  std::optional<std::uint32_t> level;
  std::optional<std::string> path;
};

// The hook for the library's own raw lines (category 0x100): no export
// writes one yet. When one does, drive it here and answer the text it
// appends; a test that initialises the library then needs a data root of
// its own (tests/support/data_root.h) and the data folder's turn. Until
// then loading and unloading, with those lines asked for, append nothing.
std::string DriveLibraryRawLines(const QuvaxApi&) { return ""; }

class LogAtLoad : public ::testing::Test {
 protected:
  // The settings stay in place only while the library loads, so other
  // processes sharing the machine's settings hardly ever see them.
  void Load(const LoadSettings& settings) {
    library_.reset();
    auto library = std::make_unique<LibraryLoader>();
    {
      ScopedLogSettings scoped;
      scoped.Assign("destination", settings.destination);
      scoped.Assign("level", settings.level);
      scoped.Assign("LogPath", settings.path);
      ASSERT_TRUE(library->Open(quvax::testing::BuiltLibraryPath())) << library->error();
    }
    std::string missing;
    ASSERT_TRUE(quvax::host::ResolveApi(*library, &api_, &missing)) << missing;
    library_ = std::move(library);
  }

  bool LogExists(const std::string& name) const { return std::filesystem::exists(dir_.File(name)); }

  TempDir dir_;
  std::unique_ptr<LibraryLoader> library_;
  QuvaxApi api_;
};

TEST_F(LogAtLoad, LogFileIsMadeWhenTheLibraryLoads) {
  ASSERT_FALSE(LogExists("quvax.log"));
  ASSERT_NO_FATAL_FAILURE(Load({1, std::nullopt, dir_.File("quvax.log")}));
  EXPECT_TRUE(LogExists("quvax.log"));
  EXPECT_EQ(dir_.Read("quvax.log"), "");
}

TEST_F(LogAtLoad, NoFileUnlessTheDestinationIsTheFile) {
  ASSERT_NO_FATAL_FAILURE(Load({std::nullopt, 0x100, dir_.File("none.log")}));
  ASSERT_NO_FATAL_FAILURE(Load({0, 0x100, dir_.File("zero.log")}));
  ASSERT_NO_FATAL_FAILURE(Load({2, 0x100, dir_.File("two.log")}));
  EXPECT_TRUE(std::filesystem::is_empty(dir_.path()));
}

TEST_F(LogAtLoad, AnExistingLogIsLeftAsItIs) {
  dir_.Write("quvax.log", "kept\n");
  ASSERT_NO_FATAL_FAILURE(Load({1, 0x100, dir_.File("quvax.log")}));
  EXPECT_EQ(dir_.Read("quvax.log"), "kept\n");
}

TEST_F(LogAtLoad, SettingsAreReadAgainAtTheNextLoad) {
  ASSERT_NO_FATAL_FAILURE(Load({1, std::nullopt, dir_.File("first.log")}));
  ASSERT_NO_FATAL_FAILURE(Load({1, std::nullopt, dir_.File("second.log")}));
  EXPECT_TRUE(LogExists("first.log"));
  EXPECT_TRUE(LogExists("second.log"));
}

TEST_F(LogAtLoad, RawLinesOfTheLibraryReachTheLogFile) {
  ASSERT_NO_FATAL_FAILURE(Load({1, 0x100, dir_.File("quvax.log")}));
  const std::string expected = DriveLibraryRawLines(api_);
  library_.reset();
  EXPECT_EQ(dir_.Read("quvax.log"), expected);
}

}  // namespace
