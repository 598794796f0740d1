#include "framework/calendar.h"

namespace quvax::calendar {
namespace {

constexpr std::int64_t kSecondsPerDay = 86400;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  const std::int64_t q = a / b;
  return (a % b != 0 && ((a < 0) != (b < 0))) ? q - 1 : q;
}

struct Civil {
  std::int64_t year;
  int month;  // 1-12
  int day;    // 1-31
};

// Days since 1970-01-01 to the date, in 400-year eras of 146,097 days.
Civil CivilFromDays(std::int64_t days) {
  days += 719468;
  const std::int64_t era = FloorDiv(days, 146097);
  const std::int64_t doe = days - era * 146097;
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  Civil civil;
  civil.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  civil.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  civil.year = yoe + era * 400 + (civil.month <= 2 ? 1 : 0);
  return civil;
}

}  // namespace

std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day) {
  year += FloorDiv(month - 1, 12);
  month -= FloorDiv(month - 1, 12) * 12;
  year -= month <= 2 ? 1 : 0;
  const std::int64_t era = FloorDiv(year, 400);
  const std::int64_t yoe = year - era * 400;
  const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

std::int64_t SecondsFromTm(const std::tm& time) {
  const std::int64_t days = DaysFromCivil(std::int64_t{time.tm_year} + 1900, std::int64_t{time.tm_mon} + 1, time.tm_mday);
  return days * kSecondsPerDay + std::int64_t{time.tm_hour} * 3600 + std::int64_t{time.tm_min} * 60 + time.tm_sec;
}

void SetTmClock(std::int64_t seconds, std::tm* out) {
  const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
  const std::int64_t rest = seconds - days * kSecondsPerDay;
  const Civil civil = CivilFromDays(days);
  out->tm_year = static_cast<int>(civil.year - 1900);
  out->tm_mon = civil.month - 1;
  out->tm_mday = civil.day;
  out->tm_hour = static_cast<int>(rest / 3600);
  out->tm_min = static_cast<int>(rest % 3600 / 60);
  out->tm_sec = static_cast<int>(rest % 60);
}

void TmFromSeconds(std::int64_t seconds, std::tm* out) {
  SetTmClock(seconds, out);
  const std::int64_t days = FloorDiv(seconds, kSecondsPerDay);
  // 1970-01-01 was a Thursday.
  out->tm_wday = static_cast<int>(days + 4 - FloorDiv(days + 4, 7) * 7);
  out->tm_yday = static_cast<int>(days - DaysFromCivil(std::int64_t{out->tm_year} + 1900, 1, 1));
  out->tm_isdst = 0;
}

int HourOfDay(std::int64_t seconds) {
  return static_cast<int>((seconds - FloorDiv(seconds, kSecondsPerDay) * kSecondsPerDay) / 3600);
}

}  // namespace quvax::calendar
