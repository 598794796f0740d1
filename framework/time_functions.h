// Time functions of the framework: seconds counts to and from broken-down
// times (UTC, local, and local as some camera clocks keep it, without the
// daylight hour), local/UTC shifts, the tick count and a short pause. The
// conversions take the time zone as an argument or use the system's.
#pragma once

#include <cstdint>
#include <ctime>

// The time zone as the conversions consult it. Biases are minutes with the
// Windows sign: UTC = local time + bias.
class CDaxTimeZone {
 public:
  virtual ~CDaxTimeZone() = default;
  // The wall-clock time at a UTC instant by the zone's rule for that date
  // (seconds since 1970 either way); false when the zone cannot tell.
  virtual bool LocalFromUtc(std::int64_t utc_seconds, std::int64_t* local_seconds) const = 0;
  virtual std::int32_t StandardBias() const = 0;
  // The extra bias of daylight time; 0 when the zone has none.
  virtual std::int32_t DaylightBias() const = 0;
  // The bias in force at the moment of the call, whatever date is converted.
  virtual std::int32_t CurrentBias() const = 0;
};

// The zone the platform is set to (TZ natively, the system's zone on Windows).
const CDaxTimeZone& SystemTimeZone();

// The runtime's invalid-argument error, the only error of the UTC conversion.
inline constexpr std::uint32_t kTimeInvalidArgument = 22;

// Seconds since 1970 (null: 0) to UTC; every field of out is set. 0, or
// kTimeInvalidArgument for a null record.
std::uint32_t UnixSecondsToUtcTm(const std::uint32_t* seconds, std::tm* out);

// Camera seconds since 1970 (null: 0) to local time in out's first six
// fields. The standard-clock camera models lose the daylight hour.
void CameraSecondsToLocalTm(const std::uint32_t* seconds, std::tm* out, std::uint32_t model);
void CameraSecondsToLocalTm(const CDaxTimeZone& zone, const std::uint32_t* seconds, std::tm* out, std::uint32_t model);

// A local time to camera seconds, with the bias in force now. For the older
// models a time that falls in daylight time first gains the daylight hour,
// in the caller's record. Times before 1970 give 0, after 2106 0xFFFFFFFF.
std::uint32_t LocalTmToCameraSeconds(std::tm* in, std::uint32_t model);
std::uint32_t LocalTmToCameraSeconds(const CDaxTimeZone& zone, std::tm* in, std::uint32_t model);

// UTC fields to seconds, no time zone; the record is normalised in place.
// -1 for a null record.
std::int64_t UtcTmToSeconds(std::tm* time);

// Seconds shifted by the bias in force now, kept within 0..0xFFFFFFFF.
std::uint32_t LocalSecondsToUtc(std::uint32_t seconds);
std::uint32_t LocalSecondsToUtc(const CDaxTimeZone& zone, std::uint32_t seconds);
std::uint32_t UtcSecondsToLocal(std::uint32_t seconds);
std::uint32_t UtcSecondsToLocal(const CDaxTimeZone& zone, std::uint32_t seconds);

// Milliseconds since the system started; wraps after about 49.7 days.
std::uint32_t GetTickCountMs();
// Pauses the calling thread for 200 ms.
void ShortSleep();
