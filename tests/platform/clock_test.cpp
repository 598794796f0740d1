#include "platform/clock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <thread>

namespace {

using quvax::platform::CalendarToFileTime;
using quvax::platform::LocalTime;

LocalTime At(int year, int month, int day, int hour, int minute, int second, int millisecond) {
  LocalTime time;
  time.year = static_cast<std::uint16_t>(year);
  time.month = static_cast<std::uint16_t>(month);
  time.day = static_cast<std::uint16_t>(day);
  time.hour = static_cast<std::uint16_t>(hour);
  time.minute = static_cast<std::uint16_t>(minute);
  time.second = static_cast<std::uint16_t>(second);
  time.millisecond = static_cast<std::uint16_t>(millisecond);
  return time;
}

TEST(Clock, CalendarFieldsToFileTime) {
  struct Case {
    LocalTime time;
    bool ok;
    std::uint64_t file_time;
  };
  const Case cases[] = {
      {At(1601, 1, 1, 0, 0, 0, 0), true, 0},
      {At(1970, 1, 1, 0, 0, 0, 0), true, 116444736000000000ULL},
      {At(2000, 1, 1, 0, 0, 0, 0), true, 125911584000000000ULL},
      {At(2000, 2, 29, 12, 34, 56, 789), true, 125963012967890000ULL},
      {At(2038, 1, 19, 3, 14, 8, 0), true, 137919572480000000ULL},
      {At(2001, 2, 29, 0, 0, 0, 0), false, 0},
      {At(1900, 2, 29, 0, 0, 0, 0), false, 0},
      {At(1969, 12, 31, 23, 59, 59, 500), true, 116444735995000000ULL},
      {At(2024, 4, 31, 0, 0, 0, 0), false, 0},
      {At(2024, 13, 1, 0, 0, 0, 0), false, 0},
      {At(2024, 1, 1, 24, 0, 0, 0), false, 0},
      {At(2024, 1, 1, 0, 0, 0, 1000), false, 0},
      {At(1600, 12, 31, 0, 0, 0, 0), false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.time.year << "-" << c.time.month << "-" << c.time.day << " " << c.time.hour
                                    << ":" << c.time.minute << ":" << c.time.second << "." << c.time.millisecond);
    std::uint64_t file_time = 7;
    EXPECT_EQ(CalendarToFileTime(c.time, &file_time), c.ok);
    EXPECT_EQ(file_time, c.ok ? c.file_time : 7u);
  }
}

TEST(Clock, LocalTimeIsACalendarDate) {
  const LocalTime now = quvax::platform::CurrentLocalTime();
  EXPECT_GE(now.year, 2020);
  std::uint64_t file_time = 0;
  EXPECT_TRUE(CalendarToFileTime(now, &file_time));
  EXPECT_LE(now.millisecond, 999);
}

TEST(Clock, EachThreadHasItsOwnId) {
  const std::uint32_t mine = quvax::platform::CurrentThreadId();
  EXPECT_NE(mine, 0u);
  EXPECT_EQ(quvax::platform::CurrentThreadId(), mine);
  std::uint32_t other = 0;
  std::thread([&] { other = quvax::platform::CurrentThreadId(); }).join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, mine);
}

}  // namespace
