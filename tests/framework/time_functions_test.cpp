/*
 * Checks conversions between UTC seconds, calendar records and local time, including the one-hour
 * corrections that depend on the camera model. Most tests pass in a FixedZone, whose daylight
 * period and current bias are set by hand, so the results do not depend on the machine. The same
 * tables of cases are then run against the system's zone when the environment names Europe/Berlin.
 * Camera seconds are unsigned 32-bit values, so results outside 0 to 0xFFFFFFFF are expected to be
 * clamped.
 */
#include "framework/time_functions.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "resources/catalogue.h"

namespace {

namespace catalogue = quvax::catalogue;

std::string Text(const std::tm& t) {
  char text[80];
  std::snprintf(text, sizeof text, "%04d-%02d-%02d %02d:%02d:%02d", t.tm_year + 1900, t.tm_mon + 1, t.tm_mday,
                t.tm_hour, t.tm_min, t.tm_sec);
  return text;
}

// Fills the six fields without normalising them, so a time skipped in spring stays as typed. It
// uses EXPECT because a fatal assertion cannot stand in a function that returns a value.
std::tm Fields(const char* text) {
  std::tm t{};
  int year = 0;
  int month = 0;
  EXPECT_EQ(std::sscanf(text, "%d-%d-%d %d:%d:%d", &year, &month, &t.tm_mday, &t.tm_hour, &t.tm_min, &t.tm_sec), 6);
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  return t;
}

// The cast limits this to dates from 1970 to early 2106. The record is a local because
// UtcTmToSeconds rewrites it in place.
std::uint32_t Utc(const char* text) {
  std::tm t = Fields(text);
  return static_cast<std::uint32_t>(UtcTmToSeconds(&t));
}

// A zone of fixed offsets with one daylight period [start, end), as a test
// sets the current bias it likes.
class FixedZone : public CDaxTimeZone {
 public:
  // Biases are the minutes to add to local time to get UTC, so zones east of it are negative, and
  // the daylight bias comes on top of the standard one. The bounds start and end are UTC seconds,
  // and equal values mean no daylight period.
  FixedZone(std::int32_t standard_bias, std::int32_t daylight_bias, std::int64_t start, std::int64_t end)
      : standard_(standard_bias), daylight_(daylight_bias), start_(start), end_(end), current_(standard_bias) {}
  bool LocalFromUtc(std::int64_t utc, std::int64_t* local) const override {
    // At 1711846800, where the Central European period starts, the biases sum to -120 and local
    // time is UTC plus 7200 seconds. One second earlier it is UTC plus 3600.
    const bool daylight = utc >= start_ && utc < end_;
    *local = utc - std::int64_t{standard_ + (daylight ? daylight_ : 0)} * 60;
    return true;
  }
  std::int32_t StandardBias() const override { return standard_; }
  std::int32_t DaylightBias() const override { return daylight_; }
  // Does not depend on the date being converted, so a test can convert a summer date as if it ran
  // in winter.
  std::int32_t CurrentBias() const override { return current_; }
  void SetCurrentBias(std::int32_t bias) { current_ = bias; }

 private:
  std::int32_t standard_, daylight_;
  std::int64_t start_, end_;
  std::int32_t current_;
};

// The rules of Central Europe in 2024, and of south-eastern Australia in
// 2024/25 (daylight time over the new year).
FixedZone CentralEurope() { return FixedZone(-60, -60, 1711846800, 1729990800); }
FixedZone SouthEast() { return FixedZone(-600, -60, 1728230400, 1743868800); }

constexpr std::uint32_t kOrdinaryModel = catalogue::kDaylightNaiveModelsBelow + 0x100;
constexpr std::uint32_t kStandardClock = catalogue::kStandardClockModels[0];
constexpr std::uint32_t kOtherStandardClock = catalogue::kStandardClockModels[1];
// The two models stand just below and exactly at the limit, so a comparison that is off by one
// shows.
constexpr std::uint32_t kOlderModel = catalogue::kDaylightNaiveModelsBelow - 1;
constexpr std::uint32_t kNewerModel = catalogue::kDaylightNaiveModelsBelow;

// CheckCameraCases expects different answers from the ordinary model and the other two, so a
// catalogue change that makes them equal has to stop the build.
static_assert(kOrdinaryModel != kStandardClock && kOrdinaryModel != kOtherStandardClock);

TEST(UtcTime, ConversionsBothWays) {
  std::tm t;
  // A pattern instead of zeros, so that a checked field left unwritten shows up.
  std::memset(&t, 0x55, sizeof t);
  EXPECT_EQ(UnixSecondsToUtcTm(nullptr, &t), 0u);
  EXPECT_EQ(Text(t), "1970-01-01 00:00:00");
  EXPECT_EQ(t.tm_year, 70);
  EXPECT_EQ(t.tm_mon, 0);
  EXPECT_EQ(t.tm_mday, 1);
  EXPECT_EQ(t.tm_wday, 4);
  EXPECT_EQ(t.tm_yday, 0);
  const struct {
    std::uint32_t seconds;
    const char* text;
    int wday;
    int yday;
  } cases[] = {{951782400, "2000-02-29 00:00:00", 2, 59},
               {1711846800, "2024-03-31 01:00:00", 0, 90},
               {1735651800, "2024-12-31 13:30:00", 2, 365},
               {0xFFFFFFFFu, "2106-02-07 06:28:15", 0, 37}};
  // Days of the year count from 0, so 29 February is 31 + 28 = 59. The largest 32-bit value lands
  // in 2106, which needs the seconds to be read as unsigned.
  for (const auto& c : cases) {
    EXPECT_EQ(UnixSecondsToUtcTm(&c.seconds, &t), 0u);
    EXPECT_EQ(Text(t), c.text);
    EXPECT_EQ(t.tm_wday, c.wday) << c.text;
    EXPECT_EQ(t.tm_yday, c.yday) << c.text;
    EXPECT_EQ(UtcTmToSeconds(&t), std::int64_t{c.seconds});
  }
  EXPECT_EQ(UnixSecondsToUtcTm(nullptr, nullptr), kTimeInvalidArgument);
  EXPECT_EQ(UtcTmToSeconds(nullptr), -1);
}

// Day 0 of March 2024 is 29 February, and hour -1 moves that to 23:00 on the 28th. The caller's
// record is rewritten with the normalised date.
TEST(UtcTime, FieldsOutsideTheirRangeAreNormalised) {
  std::tm t = Fields("2024-12-01 00:00:00");
  t.tm_mon = 12;  // January of the next year
  EXPECT_EQ(UtcTmToSeconds(&t), 1735689600);
  EXPECT_EQ(Text(t), "2025-01-01 00:00:00");
  t = Fields("2024-03-01 00:00:00");
  t.tm_mday = 0;  // the last day of February
  t.tm_hour = -1;
  EXPECT_EQ(UtcTmToSeconds(&t), std::int64_t{Utc("2024-02-28 23:00:00")});
  EXPECT_EQ(Text(t), "2024-02-28 23:00:00");
  t = Fields("1969-12-31 23:59:59");
  EXPECT_EQ(UtcTmToSeconds(&t), -1);  // before 1970 the count goes negative
}

struct CameraCase {
  const char* name;
  const char* utc;
  const char* ordinary;        // every other camera model
  const char* standard_clock;  // the models whose clock keeps standard time
};

// Central European rules of 2024, for the injected zone and TZ=Europe/Berlin alike.
const CameraCase kCentralEuropeCameraCases[] = {
    {"Winter", "2024-01-15 12:00:00", "2024-01-15 13:00:00", "2024-01-15 13:00:00"},
    {"Summer", "2024-07-15 10:00:00", "2024-07-15 12:00:00", "2024-07-15 11:00:00"},
    {"BeforeSpringChange", "2024-03-31 00:59:59", "2024-03-31 01:59:59", "2024-03-31 01:59:59"},
    {"AtSpringChange", "2024-03-31 01:00:00", "2024-03-31 03:00:00", "2024-03-31 02:00:00"},
    // The hour repeated in autumn reads as standard time: it keeps its hour.
    {"LastDaylightSecond", "2024-10-27 00:59:59", "2024-10-27 02:59:59", "2024-10-27 02:59:59"},
    {"AtAutumnChange", "2024-10-27 01:00:00", "2024-10-27 02:00:00", "2024-10-27 02:00:00"},
    // The hour taken back crosses midnight: the date is that of the day before.
    {"BackAcrossAMonthEnd", "2024-07-31 22:30:00", "2024-08-01 00:30:00", "2024-07-31 23:30:00"},
};

// The standard clock models get one hour less where the local result reads as daylight time: 10:00
// UTC in July gives 12:00 for the ordinary model and 11:00 for them.
void CheckCameraCases(const CDaxTimeZone& zone, const std::vector<CameraCase>& cases) {
  for (const CameraCase& c : cases) {
    const std::uint32_t seconds = Utc(c.utc);
    std::tm t{};
    CameraSecondsToLocalTm(zone, &seconds, &t, kOrdinaryModel);
    EXPECT_EQ(Text(t), c.ordinary) << c.name;
    CameraSecondsToLocalTm(zone, &seconds, &t, kStandardClock);
    EXPECT_EQ(Text(t), c.standard_clock) << c.name;
    CameraSecondsToLocalTm(zone, &seconds, &t, kOtherStandardClock);
    EXPECT_EQ(Text(t), c.standard_clock) << c.name;
  }
}

TEST(CameraTime, CameraSecondsToLocalTimeAroundDaylightChanges) {
  CheckCameraCases(CentralEurope(),
                   std::vector<CameraCase>(std::begin(kCentralEuropeCameraCases), std::end(kCentralEuropeCameraCases)));
  // Back across the new year.
  CheckCameraCases(SouthEast(), {{"NewYear", "2024-12-31 13:30:00", "2025-01-01 00:30:00", "2024-12-31 23:30:00"}});
  std::tm t{};
  // Null seconds count as 0, which is 01:00 in this zone. The next call passes a null record as
  // well and simply has to return.
  CameraSecondsToLocalTm(CentralEurope(), nullptr, &t, kOrdinaryModel);
  EXPECT_EQ(Text(t), "1970-01-01 01:00:00");
  CameraSecondsToLocalTm(CentralEurope(), nullptr, nullptr, kOrdinaryModel);
}

struct LocalCase {
  const char* name;
  const char* local;
  std::uint32_t model;
  std::int32_t current_bias;
  // The caller's record after the call. For a model below the limit, a daylight date is moved an
  // hour forward in place: 12:00 becomes 13:00, and the bias of -60 then gives 12:00 UTC.
  const char* record_after;
  const char* utc;  // null: the answer is clamped
  std::uint32_t clamped;
};

const LocalCase kCentralEuropeLocalCases[] = {
    {"SummerOlderModel", "2024-07-15 12:00:00", kOlderModel, -60, "2024-07-15 13:00:00", "2024-07-15 12:00:00", 0},
    {"SummerNewerModel", "2024-07-15 12:00:00", kNewerModel, -60, "2024-07-15 12:00:00", "2024-07-15 11:00:00", 0},
    // The bias in force when the conversion runs, not the one of the date.
    {"SummerNewerModelCalledInSummer", "2024-07-15 12:00:00", kNewerModel, -120, "2024-07-15 12:00:00",
     "2024-07-15 10:00:00", 0},
    {"WinterOlderModel", "2024-01-15 12:00:00", kOlderModel, -60, "2024-01-15 12:00:00", "2024-01-15 11:00:00", 0},
    // A time skipped in spring reads as standard time, which lies in daylight time.
    {"SpringGapOlderModel", "2024-03-31 02:30:00", kOlderModel, -60, "2024-03-31 03:30:00", "2024-03-31 02:30:00", 0},
    // Forward across midnight: the next day, normalised into the next month.
    {"ForwardAcrossAMonthEnd", "2024-08-31 23:30:00", kOlderModel, -60, "2024-09-01 00:30:00",
     "2024-08-31 23:30:00", 0},
    {"Before1970", "1970-01-01 00:30:00", kNewerModel, -60, "1970-01-01 00:30:00", nullptr, 0},
    {"After2106", "2106-02-07 09:00:00", kNewerModel, -60, "2106-02-07 09:00:00", nullptr, 0xFFFFFFFFu},
};

void CheckLocalCases(const CDaxTimeZone& zone, const std::vector<LocalCase>& cases, std::int32_t current_bias) {
  for (const LocalCase& c : cases) {
    std::tm t = Fields(c.local);
    const std::uint32_t seconds = LocalTmToCameraSeconds(zone, &t, c.model);
    EXPECT_EQ(Text(t), c.record_after) << c.name;
    // The clamped rows hold for a bias of -60 and of -120. In 1970, 00:30 less one or two hours is
    // negative, and in 2106, 09:00 less two hours is still past the last second, 06:28:15.
    if (c.utc == nullptr) {
      EXPECT_EQ(seconds, c.clamped) << c.name;
    } else {
      // The expected UTC was written for the row's own bias. If the zone has -120 and the row -60,
      // the shift is -3600 and the answer one hour earlier.
      const std::int64_t shift = std::int64_t{current_bias - c.current_bias} * 60;
      EXPECT_EQ(seconds, static_cast<std::uint32_t>(Utc(c.utc) + shift)) << c.name;
    }
  }
}

TEST(CameraTime, LocalTimeToCameraSeconds) {
  for (const LocalCase& c : kCentralEuropeLocalCases) {
    FixedZone zone = CentralEurope();
    // Rows differ in their current bias, so each gets its own zone and is checked alone, with a
    // shift of 0.
    zone.SetCurrentBias(c.current_bias);
    CheckLocalCases(zone, {c}, c.current_bias);
  }
  FixedZone south = SouthEast();
  // Daylight time, -600 - 60. The record moves from 23:30 to 00:30 on 1 January, and 11 hours less
  // is 13:30 UTC on 31 December.
  south.SetCurrentBias(-660);
  CheckLocalCases(south, {{"NewYearEve", "2024-12-31 23:30:00", kOlderModel, -660, "2025-01-01 00:30:00",
                           "2024-12-31 13:30:00", 0}},
                  -660);
  EXPECT_EQ(LocalTmToCameraSeconds(CentralEurope(), nullptr, kOlderModel), 0u);
}

// Nine hours east is 32400 seconds. 100 - 32400 would be negative and gives 0, and a sum past 32
// bits gives 0xFFFFFFFF instead of wrapping. The daylight bias of west plays no part: its current
// bias stays 300, or 18000 seconds.
TEST(CameraTime, ShiftsByTheCurrentBiasStayInRange) {
  FixedZone east(-540, 0, 0, 0);
  EXPECT_EQ(LocalSecondsToUtc(east, 1000000000u), 1000000000u - 32400u);
  EXPECT_EQ(UtcSecondsToLocal(east, 1000000000u), 1000000000u + 32400u);
  EXPECT_EQ(LocalSecondsToUtc(east, 100u), 0u);
  EXPECT_EQ(UtcSecondsToLocal(east, 0xFFFFFF00u), 0xFFFFFFFFu);
  FixedZone west(300, -60, 0, 0);
  EXPECT_EQ(LocalSecondsToUtc(west, 1000000000u), 1000000000u + 18000u);
  EXPECT_EQ(LocalSecondsToUtc(west, 0xFFFFFFF0u), 0xFFFFFFFFu);
  EXPECT_EQ(UtcSecondsToLocal(west, 60u), 0u);
}

TEST(Clock, ShortSleepPausesAndTheTickCountAdvances) {
  const std::uint32_t before = GetTickCountMs();
  const auto start = std::chrono::steady_clock::now();
  ShortSleep();
  const auto slept = std::chrono::steady_clock::now() - start;
  const std::uint32_t after = GetTickCountMs();
  EXPECT_GE(slept, std::chrono::milliseconds(195));
  // The tick count may be coarse (tens of milliseconds on some systems).
  EXPECT_GE(after - before, 150u);
  // A wide limit that catches a wrong unit but leaves room for a busy machine.
  EXPECT_LT(after - before, 10000u);
}

// The platform's own zone, as a test run sets it (TZ natively, Wine's zone
// from TZ under Wine): the same answers as the injected rules.
bool ZoneIs(const char* name) {
  // Merely names the zone of the run, while TZ sets it. When the variable is unset the answer is
  // false and both system zone tests are skipped.
  const char* zone = std::getenv("QUVAX_TEST_ZONE");
  return zone != nullptr && std::string(zone) == name;
}

TEST(SystemZone, BerlinAgreesWithTheCentralEuropeanRules) {
  if (!ZoneIs("Europe/Berlin")) GTEST_SKIP() << "run with TZ=Europe/Berlin QUVAX_TEST_ZONE=Europe/Berlin";
  const CDaxTimeZone& zone = SystemTimeZone();
  EXPECT_EQ(zone.StandardBias(), -60);
  EXPECT_EQ(zone.DaylightBias(), -60);
  const std::int32_t current = zone.CurrentBias();
  // Depends on the day the test runs, so both values are accepted and the one found is handed on
  // to CheckLocalCases.
  EXPECT_TRUE(current == -60 || current == -120) << current;
  CheckCameraCases(zone,
                   std::vector<CameraCase>(std::begin(kCentralEuropeCameraCases), std::end(kCentralEuropeCameraCases)));
  CheckLocalCases(zone, std::vector<LocalCase>(std::begin(kCentralEuropeLocalCases), std::end(kCentralEuropeLocalCases)),
                  current);
  // The functions without a zone argument use this one.
  const std::uint32_t seconds = Utc("2024-07-15 10:00:00");
  std::tm t{};
  CameraSecondsToLocalTm(&seconds, &t, kStandardClock);
  EXPECT_EQ(Text(t), "2024-07-15 11:00:00");
  t = Fields("2024-07-15 12:00:00");
  // The record moves to 13:00 and the bias is added, giving 12:00 UTC with -60 and 11:00 with
  // -120.
  EXPECT_EQ(LocalTmToCameraSeconds(&t, kOlderModel), static_cast<std::uint32_t>(Utc("2024-07-15 13:00:00") + current * 60));
  EXPECT_EQ(LocalSecondsToUtc(1000000000u), static_cast<std::uint32_t>(1000000000 + current * 60));
  EXPECT_EQ(UtcSecondsToLocal(1000000000u), static_cast<std::uint32_t>(1000000000 - current * 60));
}

// Without daylight time the model makes no difference here: the standard clock model reads 19:00,
// and the older model leaves the record alone and returns the seconds the test began with.
TEST(SystemZone, TokyoHasNoDaylightTime) {
  if (!ZoneIs("Asia/Tokyo")) GTEST_SKIP() << "run with TZ=Asia/Tokyo QUVAX_TEST_ZONE=Asia/Tokyo";
  const CDaxTimeZone& zone = SystemTimeZone();
  EXPECT_EQ(zone.StandardBias(), -540);
  EXPECT_EQ(zone.CurrentBias(), -540);
  EXPECT_EQ(LocalSecondsToUtc(1000000000u), 1000000000u - 32400u);
  EXPECT_EQ(UtcSecondsToLocal(1000000000u), 1000000000u + 32400u);
  EXPECT_EQ(LocalSecondsToUtc(100u), 0u);
  const std::uint32_t seconds = Utc("2024-07-15 10:00:00");
  std::tm t{};
  CameraSecondsToLocalTm(&seconds, &t, kStandardClock);
  EXPECT_EQ(Text(t), "2024-07-15 19:00:00");
  t = Fields("2024-07-15 19:00:00");
  EXPECT_EQ(LocalTmToCameraSeconds(&t, kOlderModel), seconds);
  EXPECT_EQ(Text(t), "2024-07-15 19:00:00");
}

}  // namespace
