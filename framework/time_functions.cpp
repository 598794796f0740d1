#include "framework/time_functions.h"

#include <algorithm>
#include <iterator>

#include "framework/calendar.h"
#include "platform/clock.h"
#include "resources/catalogue.h"

namespace calendar = quvax::calendar;
namespace catalogue = quvax::catalogue;
namespace platform = quvax::platform;

namespace {

class PlatformTimeZone : public CDaxTimeZone {
 public:
  bool LocalFromUtc(std::int64_t utc_seconds, std::int64_t* local_seconds) const override {
    return platform::ZoneLocalFromUtc(utc_seconds, local_seconds);
  }
  std::int32_t StandardBias() const override {
    std::int32_t standard = 0;
    platform::GetZoneBiases(&standard, nullptr);
    return standard;
  }
  std::int32_t DaylightBias() const override {
    std::int32_t daylight = 0;
    platform::GetZoneBiases(nullptr, &daylight);
    return daylight;
  }
  std::int32_t CurrentBias() const override { return platform::GetCurrentZoneBias(); }
};

bool IsStandardClockModel(std::uint32_t model) {
  return std::find(std::begin(catalogue::kStandardClockModels), std::end(catalogue::kStandardClockModels), model) !=
         std::end(catalogue::kStandardClockModels);
}

// The runtime's local-time normalisation of the fields with the daylight
// flag 0 reads them as standard time and answers that instant's wall clock:
// its hour moves exactly when the instant falls in daylight time.
bool FallsInDaylightTime(const CDaxTimeZone& zone, const std::tm& time) {
  const std::int64_t wall = calendar::SecondsFromTm(time);
  std::int64_t normalised = 0;
  if (!zone.LocalFromUtc(wall + std::int64_t{zone.StandardBias()} * 60, &normalised)) return false;
  return calendar::HourOfDay(normalised) != calendar::HourOfDay(wall);
}

// An hour pushed out of 0-23 moves the date by one day, and the date is
// normalised with it: the day before the 1st is the last of the month before.
void ShiftHour(std::tm* time, int hours) {
  time->tm_hour += hours;
  int days = 0;
  if (time->tm_hour < 0) {
    time->tm_hour += 24;
    days = -1;
  } else if (time->tm_hour > 23) {
    time->tm_hour -= 24;
    days = 1;
  }
  if (days == 0) return;
  std::tm date{};
  date.tm_year = time->tm_year;
  date.tm_mon = time->tm_mon;
  date.tm_mday = time->tm_mday + days;
  calendar::SetTmClock(calendar::SecondsFromTm(date), &date);
  time->tm_year = date.tm_year;
  time->tm_mon = date.tm_mon;
  time->tm_mday = date.tm_mday;
}

std::uint32_t ClampSeconds(std::int64_t seconds) {
  if (seconds < 0) return 0;
  if (seconds > 0xFFFFFFFFll) return 0xFFFFFFFFu;
  return static_cast<std::uint32_t>(seconds);
}

}  // namespace

const CDaxTimeZone& SystemTimeZone() {
  static const PlatformTimeZone zone;
  return zone;
}

std::uint32_t UnixSecondsToUtcTm(const std::uint32_t* seconds, std::tm* out) {
  if (out == nullptr) return kTimeInvalidArgument;
  calendar::TmFromSeconds(seconds != nullptr ? *seconds : 0, out);
  return 0;
}

void CameraSecondsToLocalTm(const std::uint32_t* seconds, std::tm* out, std::uint32_t model) {
  CameraSecondsToLocalTm(SystemTimeZone(), seconds, out, model);
}

void CameraSecondsToLocalTm(const CDaxTimeZone& zone, const std::uint32_t* seconds, std::tm* out, std::uint32_t model) {
  if (out == nullptr) return;
  const std::int64_t utc = seconds != nullptr ? *seconds : 0;
  std::int64_t local = utc;
  if (!zone.LocalFromUtc(utc, &local)) local = utc;
  calendar::SetTmClock(local, out);
  if (!IsStandardClockModel(model)) return;
  const std::int32_t bias = zone.DaylightBias();
  if (FallsInDaylightTime(zone, *out) && bias != 0) ShiftHour(out, bias / 60);
}

std::uint32_t LocalTmToCameraSeconds(std::tm* in, std::uint32_t model) {
  return LocalTmToCameraSeconds(SystemTimeZone(), in, model);
}

std::uint32_t LocalTmToCameraSeconds(const CDaxTimeZone& zone, std::tm* in, std::uint32_t model) {
  if (in == nullptr) return 0;
  if (model < catalogue::kDaylightNaiveModelsBelow) {
    const std::int32_t bias = zone.DaylightBias();
    if (FallsInDaylightTime(zone, *in) && bias != 0) ShiftHour(in, -(bias / 60));
  }
  // Local to UTC as the platform's file-time conversion does it: with the
  // bias in force now, not the one of the date converted.
  const std::int64_t local = calendar::SecondsFromTm(*in);
  return ClampSeconds(local + std::int64_t{zone.CurrentBias()} * 60);
}

std::int64_t UtcTmToSeconds(std::tm* time) {
  if (time == nullptr) return -1;
  const std::int64_t seconds = calendar::SecondsFromTm(*time);
  calendar::TmFromSeconds(seconds, time);
  return seconds;
}

std::uint32_t LocalSecondsToUtc(std::uint32_t seconds) { return LocalSecondsToUtc(SystemTimeZone(), seconds); }

std::uint32_t LocalSecondsToUtc(const CDaxTimeZone& zone, std::uint32_t seconds) {
  return ClampSeconds(std::int64_t{seconds} + std::int64_t{zone.CurrentBias()} * 60);
}

std::uint32_t UtcSecondsToLocal(std::uint32_t seconds) { return UtcSecondsToLocal(SystemTimeZone(), seconds); }

std::uint32_t UtcSecondsToLocal(const CDaxTimeZone& zone, std::uint32_t seconds) {
  return ClampSeconds(std::int64_t{seconds} - std::int64_t{zone.CurrentBias()} * 60);
}

std::uint32_t GetTickCountMs() { return platform::GetTickCountMs(); }

void ShortSleep() { platform::SleepMs(200); }
