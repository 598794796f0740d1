// Windows backend of the clock: the system's local time, its own
// calendar-to-file-time conversion, its tick count, its time-zone record and
// its UTC/local conversions.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "platform/clock.h"

namespace quvax::platform {

LocalTime CurrentLocalTime() {
  SYSTEMTIME now;
  ::GetLocalTime(&now);
  LocalTime time;
  time.year = now.wYear;
  time.month = now.wMonth;
  time.day = now.wDay;
  time.hour = now.wHour;
  time.minute = now.wMinute;
  time.second = now.wSecond;
  time.millisecond = now.wMilliseconds;
  return time;
}

bool CalendarToFileTime(const LocalTime& time, std::uint64_t* file_time) {
  if (file_time == nullptr || !IsCalendarTime(time)) return false;
  SYSTEMTIME fields{};
  fields.wYear = time.year;
  fields.wMonth = time.month;
  fields.wDay = time.day;
  fields.wHour = time.hour;
  fields.wMinute = time.minute;
  fields.wSecond = time.second;
  fields.wMilliseconds = time.millisecond;
  FILETIME result;
  if (::SystemTimeToFileTime(&fields, &result) == FALSE) return false;
  *file_time = (static_cast<std::uint64_t>(result.dwHighDateTime) << 32) | result.dwLowDateTime;
  return true;
}

std::uint32_t CurrentThreadId() { return ::GetCurrentThreadId(); }

namespace {

constexpr auto kTicksPerSecond = static_cast<std::int64_t>(kFileTimeUnitsPerSecond);
constexpr auto kFileTime1970 = static_cast<std::int64_t>(kFileTimeOfUnixEpoch);

bool ToFileTime(std::int64_t seconds, FILETIME* out) {
  // FILETIME counts up from 1601 and the system refuses the sign bit.
  if (seconds < -kFileTime1970 / kTicksPerSecond || seconds > (INT64_MAX - kFileTime1970) / kTicksPerSecond) return false;
  const auto ticks = static_cast<std::uint64_t>(seconds * kTicksPerSecond + kFileTime1970);
  out->dwLowDateTime = static_cast<DWORD>(ticks);
  out->dwHighDateTime = static_cast<DWORD>(ticks >> 32);
  return true;
}

std::int64_t Ticks(const FILETIME& time) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(time.dwHighDateTime) << 32) | time.dwLowDateTime);
}

}  // namespace

std::uint32_t GetTickCountMs() { return ::GetTickCount(); }

void SleepMs(std::uint32_t milliseconds) { ::Sleep(milliseconds); }

bool ZoneLocalFromUtc(std::int64_t utc_seconds, std::int64_t* local_seconds) {
  FILETIME utc;
  SYSTEMTIME utc_fields;
  SYSTEMTIME local_fields;
  FILETIME local;
  if (local_seconds == nullptr || !ToFileTime(utc_seconds, &utc)) return false;
  if (!::FileTimeToSystemTime(&utc, &utc_fields)) return false;
  if (!::SystemTimeToTzSpecificLocalTime(nullptr, &utc_fields, &local_fields)) return false;
  if (!::SystemTimeToFileTime(&local_fields, &local)) return false;
  // Whole seconds: the sub-second part of the input is carried unchanged.
  const std::int64_t since_1970 = Ticks(local) - kFileTime1970;
  *local_seconds = since_1970 >= 0 ? since_1970 / kTicksPerSecond : -((-since_1970 + kTicksPerSecond - 1) / kTicksPerSecond);
  return true;
}

void GetZoneBiases(std::int32_t* standard_bias, std::int32_t* daylight_bias) {
  TIME_ZONE_INFORMATION zone;
  std::int32_t standard = 0;
  std::int32_t daylight = 0;
  if (::GetTimeZoneInformation(&zone) != TIME_ZONE_ID_INVALID) {
    standard = static_cast<std::int32_t>(zone.Bias + zone.StandardBias);
    daylight = static_cast<std::int32_t>(zone.DaylightBias);
  }
  if (standard_bias != nullptr) *standard_bias = standard;
  if (daylight_bias != nullptr) *daylight_bias = daylight;
}

std::int32_t GetCurrentZoneBias() {
  // The system's file-time conversion applies the bias in force now to any
  // value, so converting the present moment tells that bias.
  FILETIME utc;
  FILETIME local;
  ::GetSystemTimeAsFileTime(&utc);
  if (!::FileTimeToLocalFileTime(&utc, &local)) return 0;
  return static_cast<std::int32_t>((Ticks(utc) - Ticks(local)) / (kTicksPerSecond * 60));
}

}  // namespace quvax::platform
