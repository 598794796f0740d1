// Clocks and the local time zone: the wall clock and the calling thread's
// id, as the log's timestamps and thread column need them, the tick count,
// a pause, and the zone's rules as the framework's time functions need them.
// One backend per platform (clock_posix.cpp, clock_win32.cpp).
#pragma once

#include <cstdint>

namespace quvax::platform {

// Calendar fields of the local time: month 1-12, day 1-31, millisecond 0-999.
struct LocalTime {
  std::uint16_t year = 0;
  std::uint16_t month = 0;
  std::uint16_t day = 0;
  std::uint16_t hour = 0;
  std::uint16_t minute = 0;
  std::uint16_t second = 0;
  std::uint16_t millisecond = 0;
};

LocalTime CurrentLocalTime();

// File times count hundred-nanosecond units from 1601-01-01 00:00.
inline constexpr std::uint64_t kFileTimeOfUnixEpoch = 116444736000000000ULL;  // 1970-01-01 00:00
inline constexpr std::uint64_t kFileTimeUnitsPerSecond = 10000000ULL;

// A real date and time of the years 1601 to 30827, the range of file times.
// Both backends ask this first: the systems differ on what they accept.
inline bool IsCalendarTime(const LocalTime& time) {
  if (time.year < 1601 || time.year > 30827 || time.month < 1 || time.month > 12 || time.day < 1 || time.hour > 23 ||
      time.minute > 59 || time.second > 59 || time.millisecond > 999) {
    return false;
  }
  const bool leap = (time.year % 4 == 0 && time.year % 100 != 0) || time.year % 400 == 0;
  static constexpr std::uint16_t kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return time.day <= kDays[time.month - 1] + (time.month == 2 && leap ? 1 : 0);
}

// The calendar fields read as a file time, no time zone applied. False when IsCalendarTime is not.
bool CalendarToFileTime(const LocalTime& time, std::uint64_t* file_time);

// The system's id of the calling thread (never 0 for a running thread).
std::uint32_t CurrentThreadId();

// Milliseconds since the system started; wraps after about 49.7 days.
std::uint32_t GetTickCountMs();
void SleepMs(std::uint32_t milliseconds);

// Time-zone biases are in minutes with the Windows sign: UTC = local time +
// bias. Seconds below count from 1970-01-01 00:00 as if every day had
// 86,400 of them, for UTC and wall-clock times alike.

// The zone's wall-clock time at a UTC instant, by the zone's rule for that
// date (daylight time where it applies then).
bool ZoneLocalFromUtc(std::int64_t utc_seconds, std::int64_t* local_seconds);

// The zone's standard-time bias and its daylight bias (the extra bias while
// daylight time is in force, typically -60; 0 or anything when the zone has
// none). Both 0 when the zone cannot be read.
void GetZoneBiases(std::int32_t* standard_bias, std::int32_t* daylight_bias);

// The bias in force now, whatever the date being converted: the platform's
// local/UTC file-time conversions apply this one.
std::int32_t GetCurrentZoneBias();

}  // namespace quvax::platform
