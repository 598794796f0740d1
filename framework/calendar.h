// Calendar arithmetic on broken-down times and seconds counts from
// 1970-01-01 00:00, proleptic Gregorian, every day 86,400 seconds. The same
// answers in every build: no runtime or time zone is consulted here.
#pragma once

#include <cstdint>
#include <ctime>

namespace quvax::calendar {

// Days from 1970-01-01 to the given date; day may lie outside its month.
std::int64_t DaysFromCivil(std::int64_t year, std::int64_t month, std::int64_t day);

// The seconds count of the record's first six fields, each normalised the
// way the runtime's conversions do (month 12 is January of the next year,
// day 0 the last day of the month before, and so on).
std::int64_t SecondsFromTm(const std::tm& time);

// Every field of the record for a seconds count (daylight flag 0).
void TmFromSeconds(std::int64_t seconds, std::tm* out);

// Only the first six fields (seconds to year) for a seconds count.
void SetTmClock(std::int64_t seconds, std::tm* out);

// The hour of the day of a seconds count, 0-23.
int HourOfDay(std::int64_t seconds);

}  // namespace quvax::calendar
