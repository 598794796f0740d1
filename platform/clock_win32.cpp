// Windows backend of the clock: the system's local time and its own
// calendar-to-file-time conversion.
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

}  // namespace quvax::platform
