// POSIX backend of the clock: the realtime clock broken down in the local
// time zone; the kernel's thread id where it has one; the C library's zone
// (TZ, else the system's), described the way the Windows time-zone record does.
#include "platform/clock.h"

#include <errno.h>
#include <time.h>
#ifdef __linux__
#include <sys/syscall.h>
#include <unistd.h>
#else
#include <pthread.h>

#include <cstdint>
#endif

namespace quvax::platform {

LocalTime CurrentLocalTime() {
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  tm fields{};
  const time_t seconds = now.tv_sec;
  localtime_r(&seconds, &fields);
  LocalTime time;
  time.year = static_cast<std::uint16_t>(fields.tm_year + 1900);
  time.month = static_cast<std::uint16_t>(fields.tm_mon + 1);
  time.day = static_cast<std::uint16_t>(fields.tm_mday);
  time.hour = static_cast<std::uint16_t>(fields.tm_hour);
  time.minute = static_cast<std::uint16_t>(fields.tm_min);
  // A leap second shows as 60 here; the Windows clock never names it.
  time.second = static_cast<std::uint16_t>(fields.tm_sec > 59 ? 59 : fields.tm_sec);
  time.millisecond = static_cast<std::uint16_t>(now.tv_nsec / 1000000);
  return time;
}

bool CalendarToFileTime(const LocalTime& time, std::uint64_t* file_time) {
  if (file_time == nullptr || !IsCalendarTime(time)) return false;
  tm fields{};
  fields.tm_year = time.year - 1900;
  fields.tm_mon = time.month - 1;
  fields.tm_mday = time.day;
  fields.tm_hour = time.hour;
  fields.tm_min = time.minute;
  fields.tm_sec = time.second;
  // timegm reads the fields with no time zone, as the Windows conversion does.
  const std::int64_t seconds = static_cast<std::int64_t>(timegm(&fields));
  // Past 1601 the sum is never negative; unsigned arithmetic gives it for
  // dates before 1970 as well.
  *file_time = kFileTimeOfUnixEpoch + static_cast<std::uint64_t>(seconds) * kFileTimeUnitsPerSecond +
               static_cast<std::uint64_t>(time.millisecond) * (kFileTimeUnitsPerSecond / 1000);
  return true;
}

std::uint32_t CurrentThreadId() {
#ifdef __linux__
  return static_cast<std::uint32_t>(::syscall(SYS_gettid));
#else
  return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pthread_self()));
#endif
}

namespace {

// Seconds east of UTC at a UTC instant, by the zone's rule for that date.
bool OffsetAt(std::int64_t utc_seconds, long* offset) {
  const auto t = static_cast<time_t>(utc_seconds);
  if (static_cast<std::int64_t>(t) != utc_seconds) return false;
  struct tm local;
  if (::localtime_r(&t, &local) == nullptr) return false;
  *offset = local.tm_gmtoff;
  return true;
}

}  // namespace

std::uint32_t GetTickCountMs() {
  struct timespec now;
  // Boot time keeps counting while the system sleeps, as the Windows count does.
  if (::clock_gettime(CLOCK_BOOTTIME, &now) != 0 && ::clock_gettime(CLOCK_MONOTONIC, &now) != 0) return 0;
  const auto ms = static_cast<std::uint64_t>(now.tv_sec) * 1000u + static_cast<std::uint64_t>(now.tv_nsec) / 1000000u;
  return static_cast<std::uint32_t>(ms);
}

void SleepMs(std::uint32_t milliseconds) {
  struct timespec left;
  left.tv_sec = static_cast<time_t>(milliseconds / 1000u);
  left.tv_nsec = static_cast<long>(milliseconds % 1000u) * 1000000L;
  while (::nanosleep(&left, &left) != 0 && errno == EINTR) {
  }
}

bool ZoneLocalFromUtc(std::int64_t utc_seconds, std::int64_t* local_seconds) {
  ::tzset();
  long offset = 0;
  if (local_seconds == nullptr || !OffsetAt(utc_seconds, &offset)) return false;
  *local_seconds = utc_seconds + offset;
  return true;
}

void GetZoneBiases(std::int32_t* standard_bias, std::int32_t* daylight_bias) {
  ::tzset();
  std::int32_t standard = 0;
  std::int32_t daylight = 0;
  // Midwinter and midsummer of this year: the smaller offset is standard
  // time (wherever the zone lies, and whichever its data calls daylight
  // time), the larger one daylight time.
  const time_t now = ::time(nullptr);
  struct tm today;
  long winter = 0;
  long summer = 0;
  if (::gmtime_r(&now, &today) != nullptr) {
    const std::int64_t year_start = static_cast<std::int64_t>(now) - today.tm_yday * 86400LL -
                                    today.tm_hour * 3600LL - today.tm_min * 60LL - today.tm_sec;
    if (OffsetAt(year_start + 14 * 86400LL + 43200, &winter) && OffsetAt(year_start + 195 * 86400LL + 43200, &summer)) {
      const long low = winter < summer ? winter : summer;
      const long high = winter < summer ? summer : winter;
      standard = static_cast<std::int32_t>(-low / 60);
      daylight = static_cast<std::int32_t>(-(high - low) / 60);
    }
  }
  if (standard_bias != nullptr) *standard_bias = standard;
  if (daylight_bias != nullptr) *daylight_bias = daylight;
}

std::int32_t GetCurrentZoneBias() {
  ::tzset();
  long offset = 0;
  if (!OffsetAt(static_cast<std::int64_t>(::time(nullptr)), &offset)) return 0;
  return static_cast<std::int32_t>(-offset / 60);
}

}  // namespace quvax::platform
