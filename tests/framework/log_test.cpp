#include "framework/log.h"
#include "lensdata/dictionary/lens_data.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "framework/win_log_manager.h"
#include "platform/clock.h"
#include "tests/support/log_settings.h"
#include "tests/support/temp_dir.h"

namespace {

using quvax::testing::ScopedLogSettings;
using quvax::testing::TempDir;

// Keeps every text it is given; its mask is whatever the test sets.
class RecordingLog : public CLogManager {
 public:
  explicit RecordingLog(std::uint32_t mask) { level_mask_ = mask; }
  void Write(const char* text) override { texts.emplace_back(text); }
  std::vector<std::string> texts;
};

// Would crash any formatter that read it.
const char* const kUnreadable = reinterpret_cast<const char*>(static_cast<std::uintptr_t>(1));

std::string Exactly(std::size_t length, char fill) { return std::string(length, fill); }

// Whether the text has the shape: '#' stands for a digit, '?' for a digit or
// a blank, '%' for a lower-case hexadecimal digit, anything else for itself.
bool HasShape(const std::string& text, const std::string& shape) {
  if (text.size() != shape.size()) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    const bool digit = c >= '0' && c <= '9';
    bool ok = c == shape[i];
    if (shape[i] == '#') ok = digit;
    if (shape[i] == '?') ok = digit || c == ' ';
    if (shape[i] == '%') ok = digit || (c >= 'a' && c <= 'f');
    if (!ok) return false;
  }
  return true;
}

// ---- the manager's registration ------------------------------------------------

TEST(LogManager, RegisteredWhileAliveThenWritersDoNothing) {
  {
    RecordingLog log(kLogLensData);
    EXPECT_EQ(g_pLogManagerInstance, &log);
    LogRawPrintf(kLogLensData, "%d", 1);
    EXPECT_EQ(log.texts, std::vector<std::string>{"1"});
  }
  EXPECT_EQ(g_pLogManagerInstance, nullptr);
  LogRawPrintf(kLogLensData, "%d", 2);
  LogPrintf(kLogError, "%d", 3);
}

// ---- the settings, read once at construction ------------------------------------

struct Settings {
  std::optional<std::uint32_t> destination;
  std::optional<std::uint32_t> level;
  const char* level_text = nullptr;  // a level that is not a number
  bool path = false;                 // LogPath names the test's log file
};

// The settings are in place only while the manager is built: it reads them
// then and never again, and other processes sharing the machine's settings
// do not see them for longer than that.
std::unique_ptr<CWinLogManager> ManagerWith(const Settings& settings, const std::string& log_path) {
  ScopedLogSettings scoped;
  scoped.Assign("destination", settings.destination);
  if (settings.level_text != nullptr) {
    scoped.SetText("level", settings.level_text);
  } else {
    scoped.Assign("level", settings.level);
  }
  scoped.Assign("LogPath", settings.path ? std::optional<std::string>(log_path) : std::nullopt);
  return std::make_unique<CWinLogManager>();
}

struct SettingsCase {
  const char* name;
  Settings settings;
  std::uint32_t mask;
  std::uint32_t destination;
  bool file_named;  // the manager keeps the path, creates the file and writes to it
};

TEST(WinLogManager, SettingsDecideMaskDestinationAndFile) {
  const SettingsCase cases[] = {
      {"no settings", {}, 1, 0, false},
      {"a path without a destination", {std::nullopt, 0x100, nullptr, true}, 1, 0, false},
      {"destination 0 reads nothing more", {0, 0x100, nullptr, true}, 1, 0, false},
      {"file without a level", {1, std::nullopt, nullptr, true}, 1, 1, true},
      {"file with level 0x100", {1, 0x100, nullptr, true}, 0x100, 1, true},
      {"a level that is not a number", {1, std::nullopt, "verbose", true}, 1, 1, true},
      {"another destination reads the level, not the path", {2, 0x100, nullptr, true}, 0x100, 2, false},
      {"file without a path", {1, 0x101, nullptr, false}, 0x101, 1, false},
  };
  for (const SettingsCase& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    const std::string path = dir.File("quvax.log");
    auto manager = ManagerWith(c.settings, path);
    EXPECT_EQ(manager->GetLevelMask(), c.mask);
    EXPECT_EQ(manager->GetDestination(), c.destination);
    EXPECT_EQ(std::string(manager->GetLogPath()), c.file_named ? path : "");
    EXPECT_EQ(std::filesystem::exists(path), c.file_named);
    EXPECT_EQ(dir.Read("quvax.log"), "");

    // Nothing is formatted for a category outside the mask (no case takes
    // 0x10), and only the named file is ever written.
    LogRawPrintf(kLogProtocolTrace, "%s", kUnreadable);
    LogRawPrintf(kLogLensData | kLogError, "%s", "raw\n");
    const bool written = c.file_named && (c.mask & (kLogLensData | kLogError)) != 0;
    EXPECT_EQ(dir.Read("quvax.log"), written ? "raw\n" : "");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), c.file_named ? 1 : 0);
  }
}

TEST(WinLogManager, PathMustFitWithItsTerminator) {
  struct Case {
    std::size_t length;
    bool terminated;
    bool kept;
  };
  const Case cases[] = {{kLogPathBytes - 1, true, true}, {kLogPathBytes, true, false}, {kLogPathBytes, false, false},
                        {kLogPathBytes + 100, true, false}};
  TempDir dir;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.length << (c.terminated ? " terminated" : " unterminated"));
    // Too long to be made on either system, so nothing lands on the disk.
    std::string path = dir.File("");
    path += Exactly(c.length - path.size(), 'p');
    std::unique_ptr<CWinLogManager> manager;
    {
      ScopedLogSettings scoped;
      scoped.SetNumber("destination", kLogToFile);
      scoped.SetNumber("level", kLogLensData);
      if (c.terminated) {
        scoped.SetText("LogPath", path);
      } else {
        scoped.SetUnterminatedText("LogPath", path);
      }
      manager = std::make_unique<CWinLogManager>();
    }
    EXPECT_EQ(std::string(manager->GetLogPath()), c.kept ? path : "");
    LogRawPrintf(kLogLensData, "lost\n");
  }
}

// ---- the file ------------------------------------------------------------------

class LogFile : public ::testing::Test {
 protected:
  void SetUp() override { manager_ = ManagerWith({kLogToFile, kLogLensData, nullptr, true}, path_); }
  std::string Content() const { return dir_.Read("quvax.log"); }

  TempDir dir_;
  const std::string path_ = dir_.File("quvax.log");
  std::unique_ptr<CWinLogManager> manager_;
};

TEST_F(LogFile, RawTextsAreAppendedExactlyAsFormatted) {
  LogRawPrintf(kLogLensData, "!!! Unknown lens ID:%d in camera\n", 7);
  EXPECT_EQ(Content(), "!!! Unknown lens ID:7 in camera\n");
  // A table row written cell by cell is one line.
  LogRawPrintf(kLogLensData, "%d\t", 10);
  LogRawPrintf(kLogLensData, "%.2f\t", 1.5);
  LogRawPrintf(kLogLensData, "%s\n", "end");
  EXPECT_EQ(Content(), "!!! Unknown lens ID:7 in camera\n10\t1.50\tend\n");
}

TEST_F(LogFile, LongTextsAreCutAt1023Characters) {
  for (std::size_t length : {1022u, 1023u, 1024u, 2000u}) {
    SCOPED_TRACE(length);
    dir_.Write("quvax.log", "");
    LogRawPrintf(kLogLensData, "%s", Exactly(length, 'x').c_str());
    EXPECT_EQ(Content(), Exactly(length < 1023 ? length : 1023, 'x'));
  }
}

TEST(LogFileExisting, AnExistingLogIsKeptAndAppendedTo) {
  TempDir dir;
  const std::string path = dir.Write("quvax.log", "earlier line\n");
  auto manager = ManagerWith({kLogToFile, kLogLensData, nullptr, true}, path);
  EXPECT_EQ(dir.Read("quvax.log"), "earlier line\n");
  LogRawPrintf(kLogLensData, "later line\n");
  EXPECT_EQ(dir.Read("quvax.log"), "earlier line\nlater line\n");
  // A second manager on the same file, as at the next load, keeps it too.
  manager.reset();
  manager = ManagerWith({kLogToFile, kLogLensData, nullptr, true}, path);
  LogRawPrintf(kLogLensData, "next load\n");
  EXPECT_EQ(dir.Read("quvax.log"), "earlier line\nlater line\nnext load\n");
}

// The lens code's own line, from a lens the dictionary does not hold.
class UnknownLens : public CDaxLensData {
 public:
  UnknownLens() {
    fields_.lens_id = 4321;
    fields_.tele_end = 50;
    fields_.wide_end = 35;
  }
};

TEST_F(LogFile, LensCodeLinesReachTheFile) {
  LensDictionary() = {LensDictionaryRecord{}};  // filled: the object does not read the data folder
  UnknownLens lens;
  EXPECT_EQ(lens.FindDictionaryIndex(), -1);
  EXPECT_EQ(Content(), "!!! Database unknown Lens 4321 W:35 T:50\n");
  LensDictionary().clear();
}

TEST_F(LogFile, ADeletedLogIsNotMadeAgain) {
  ASSERT_TRUE(std::filesystem::remove(path_));
  LogRawPrintf(kLogLensData, "dropped\n");
  EXPECT_FALSE(std::filesystem::exists(path_));
}

// ---- the formatted writer --------------------------------------------------------

const std::string kStamp = "####/##/## ##:##:##";
// Within a few seconds of the previous precise stamp.
const std::string kPreciseStamp = "####/##/## ##:##:##:??#{##:??#}";

TEST(LogPrintf, LineShapeFollowsTheMask) {
  struct Case {
    std::uint32_t mask;
    std::uint32_t category;
    std::string pattern;
  };
  const std::string thread = " [0x%%%%%%%%]";
  g_LastPreciseLogStamp = LogTimeval{};
  const Case cases[] = {
      {0x80000001, kLogError, kStamp + thread + " ERROR    abc"},
      {0x1, kLogError, kStamp + " ERROR    abc"},
      {0x6, 0x6, kStamp + " WARNING  abc"},
      {0x100, kLogLensData, kStamp + "          abc"},
      {0x81, kLogError, kPreciseStamp + " ERROR    abc"},
      {0x800000C0, 0x40, kPreciseStamp + thread + " PTP_DATX abc"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << std::hex << c.mask);
    RecordingLog log(c.mask);
    LogPrintf(c.category, "%s", "abc");
    ASSERT_EQ(log.texts.size(), 1u);
    EXPECT_TRUE(HasShape(log.texts[0], c.pattern)) << log.texts[0];
  }
}

TEST(LogPrintf, ThreadIdIsTheCallersAndIsRecorded) {
  g_LogThreadId = 0;
  RecordingLog log(kLogThreadIds | kLogError);
  LogPrintf(kLogError, "abc");
  const std::uint32_t id = quvax::platform::CurrentThreadId();
  char expected[16];
  std::snprintf(expected, sizeof expected, "[0x%08x]", static_cast<unsigned>(id));
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_NE(log.texts[0].find(expected), std::string::npos) << log.texts[0];
  EXPECT_EQ(GetLogThreadId(), id);
}

TEST(LogPrintf, NothingOutsideTheMaskAndMessagesCutAt1023) {
  RecordingLog log(kLogWarning);
  LogPrintf(kLogError | kLogLensData, "%s", kUnreadable);
  EXPECT_TRUE(log.texts.empty());
  LogPrintf(kLogWarning, "%s", Exactly(2000, 'm').c_str());
  ASSERT_EQ(log.texts.size(), 1u);
  EXPECT_TRUE(HasShape(log.texts[0], kStamp + " WARNING  " + Exactly(1023, 'm'))) << log.texts[0];
}

TEST(LogLevelName, LowestOfTheSevenLevelBits) {
  const std::pair<std::uint32_t, const char*> cases[] = {
      {0x1, "ERROR   "},    {0x2, "WARNING "},    {0x6, "WARNING "},   {0x4, "COMMENT "}, {0x8, "E_THROWN"},
      {0x10, "PTPTRACE"},    {0x20, "PTP_DATA"},   {0x40, "PTP_DATX"},  {0x7F, "ERROR   "}, {0x0, "        "},
      {0x80, "        "},    {0x100, "        "},  {0x80000000, "        "}, {0x80000140, "PTP_DATX"},
  };
  for (const auto& [category, name] : cases) EXPECT_STREQ(GetLogLevelName(category), name) << std::hex << category;
}

// ---- timestamps ------------------------------------------------------------------

TEST(LogTimestamp, PreciseStampsShowTheTimeSinceThePreviousOne) {
  g_LastPreciseLogStamp = LogTimeval{};
  g_LogThreadId = 0;
  char stamp[kLogTimestampBytes];
  FormatLogTimestamp(stamp, sizeof stamp, 1);
  EXPECT_TRUE(HasShape(stamp, "####/##/## ##:##:##:??#{00:  0}")) << stamp;
  EXPECT_EQ(g_LogThreadId, quvax::platform::CurrentThreadId());
  const LogTimeval first = g_LastPreciseLogStamp;
  EXPECT_NE(first.seconds, 0);

  // Five seconds before the previous stamp: the next shows them (and the
  // few milliseconds this test took).
  g_LastPreciseLogStamp.seconds -= 5;
  FormatPreciseLogTimestamp(stamp, sizeof stamp);
  const std::string text = stamp;
  EXPECT_TRUE(HasShape(text, kPreciseStamp)) << text;
  const char seconds = text[text.size() - 6];
  EXPECT_TRUE(text.compare(text.size() - 8, 2, "{0") == 0 && (seconds == '5' || seconds == '6')) << text;
  EXPECT_GE(g_LastPreciseLogStamp.seconds, first.seconds);
}

TEST(LogTimestamp, CutToTheBufferAndAlwaysTerminated) {
  char plain[kLogTimestampBytes];
  FormatLogTimestamp(plain, sizeof plain, 0);
  EXPECT_TRUE(HasShape(plain, kStamp)) << plain;
  for (std::uint32_t size : {1u, 5u, 20u, 25u}) {
    SCOPED_TRACE(size);
    std::vector<char> buffer(size + 1, '#');
    FormatLogTimestamp(buffer.data(), size, 0);
    EXPECT_LT(std::string(buffer.data()).size(), size);
    FormatPreciseLogTimestamp(buffer.data(), size);
    EXPECT_LT(std::string(buffer.data()).size(), size);
    EXPECT_EQ(buffer[size], '#');
  }
}

TEST(SubtractTimeval, NormalisesAndFlagsNegativeDifferences) {
  struct Case {
    LogTimeval x, y, difference;
    int negative;
  };
  const Case cases[] = {
      {{5, 500000}, {3, 200000}, {2, 300000}, 0},
      {{4, 250000}, {4, 250000}, {0, 0}, 0},
      {{5, 100000}, {3, 200000}, {1, 900000}, 0},        // borrow a second
      {{5, 100000}, {3, 2300000}, {-1, 800000}, 1},      // y's surplus microseconds moved into its seconds
      {{6, 2500000}, {1, 0}, {7, 500000}, 0},            // x's surplus carried into seconds
      {{2, 1000000}, {1, 0}, {1, 1000000}, 0},           // exactly one second of surplus is left as it is
      {{3, 0}, {5, 0}, {-2, 0}, 1},
      {{3, 100000}, {3, 200000}, {-1, 900000}, 1},       // negative by a tenth of a second
      {{-4, 0}, {-2, 500000}, {-3, 500000}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x.seconds << "." << c.x.microseconds << " - " << c.y.seconds << "."
                                    << c.y.microseconds);
    LogTimeval result;
    EXPECT_EQ(SubtractTimeval(&result, c.x, c.y), c.negative);
    EXPECT_EQ(result.seconds, c.difference.seconds);
    EXPECT_EQ(result.microseconds, c.difference.microseconds);
  }
}

TEST(FileTimeToUnixSeconds, SecondsSince1970InTheLow32Bits) {
  const std::pair<std::uint64_t, std::int32_t> cases[] = {
      {116444736000000000ULL, 0},
      {116444736009999999ULL, 0},             // truncated, not rounded
      {116444736010000000ULL, 1},
      {125911584000000000ULL, 946684800},     // 2000-01-01
      {137919572480000000ULL, INT32_MIN},     // 2038-01-19 03:14:08: the low 32 bits wrap
      {116444735995000000ULL, 0},             // half a second before 1970: toward zero
      {116444735980000000ULL, -2},
      {0ULL, static_cast<std::int32_t>(-11644473600LL & 0xFFFFFFFF)},
  };
  for (const auto& [file_time, seconds] : cases) EXPECT_EQ(FileTimeToUnixSeconds(file_time), seconds) << file_time;
}

}  // namespace
