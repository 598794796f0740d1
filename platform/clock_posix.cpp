// POSIX backend of the clock: the realtime clock broken down in the local
// time zone; the kernel's thread id where it has one.
#include "platform/clock.h"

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

}  // namespace quvax::platform
