#include "framework/log.h"

#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstring>

#include "platform/clock.h"

namespace platform = quvax::platform;

std::uint64_t g_LogThreadId = 0;
LogTimeval g_LastPreciseLogStamp;

namespace {

// Room for the longest line LogPrintf builds, so its parts are never cut:
// timestamp, thread id, level name and message with the blanks between.
constexpr std::size_t kLogLineBytes = kLogTimestampBytes + kLogTextBytes + 32;

constexpr std::int64_t kMicrosecondsPerSecond = 1000000;

// Formats into size bytes and always terminates, a longer result cut: the
// system runtime's _vsnprintf under MinGW leaves a cut text unterminated,
// so MinGW's own C99 formatter is asked for by name, and the last byte is
// set whatever any formatter did.
QUVAX_PRINTF_FORMAT(3, 0) void FormatBounded(char* buffer, std::size_t size, const char* format, va_list arguments) {
  if (buffer == nullptr || size == 0) return;
#if defined(__MINGW32__)
  const int written = __mingw_vsnprintf(buffer, size, format, arguments);
#else
  const int written = std::vsnprintf(buffer, size, format, arguments);
#endif
  // An encoding error leaves the buffer's content unspecified.
  if (written < 0) buffer[0] = '\0';
  buffer[size - 1] = '\0';
}

QUVAX_PRINTF_FORMAT(3, 4) void FormatText(char* buffer, std::size_t size, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  FormatBounded(buffer, size, format, arguments);
  va_end(arguments);
}

// "<timestamp> [0x<thread id>] <level> <message>" or, without mask bit 31,
// "<timestamp> <level> <message>".
void WritePrefixed(CLogManager* log, std::uint32_t category, const char* message) {
  const std::uint32_t mask = log->GetLevelMask();
  char stamp[kLogTimestampBytes];
  FormatLogTimestamp(stamp, sizeof stamp, mask & kLogPreciseTimestamps);
  const char* level = GetLogLevelName(category);
  char line[kLogLineBytes];
  if ((mask & kLogThreadIds) != 0) {
    RecordLogThread();
    // "0x%08x" rather than "%#010x": the same text for every id but 0, which
    // the alternate form would print without its 0x.
    FormatText(line, sizeof line, "%s [0x%08x] %s %s", stamp, static_cast<unsigned>(platform::CurrentThreadId()),
               level, message);
  } else {
    FormatText(line, sizeof line, "%s %s %s", stamp, level, message);
  }
  log->Write(line);
}

// Both writers. The mask test comes first, so lines nobody asked for cost
// no formatting at all.
QUVAX_PRINTF_FORMAT(3, 0)
void WriteFormatted(std::uint32_t category, bool prefixed, const char* format, va_list arguments) {
  CLogManager* log = g_pLogManagerInstance;
  if (log == nullptr || format == nullptr || !log->Accepts(category)) return;
  char message[kLogTextBytes];
  FormatBounded(message, sizeof message, format, arguments);
  if (prefixed) {
    WritePrefixed(log, category, message);
  } else {
    log->Write(message);
  }
}

}  // namespace

void LogRawPrintf(std::uint32_t category, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  WriteFormatted(category, false, format, arguments);
  va_end(arguments);
}

void LogPrintf(std::uint32_t category, const char* format, ...) {
  va_list arguments;
  va_start(arguments, format);
  WriteFormatted(category, true, format, arguments);
  va_end(arguments);
}

char* FormatLogTimestamp(char* buffer, std::uint32_t size, std::uint32_t precise) {
  if (buffer == nullptr || size == 0) return buffer;
  if (precise != 0) {
    RecordLogThread();
    return FormatPreciseLogTimestamp(buffer, size);
  }
  const platform::LocalTime now = platform::CurrentLocalTime();
  FormatText(buffer, size, "%04d/%02d/%02d %02d:%02d:%02d", now.year, now.month, now.day, now.hour, now.minute,
             now.second);
  return buffer;
}

char* FormatPreciseLogTimestamp(char* buffer, std::uint32_t size) {
  if (buffer == nullptr || size == 0) return buffer;
  const platform::LocalTime now = platform::CurrentLocalTime();
  FormatText(buffer, size, "%04d/%02d/%02d %02d:%02d:%02d:%3d", now.year, now.month, now.day, now.hour, now.minute,
             now.second, now.millisecond);

  std::uint64_t file_time = 0;
  platform::CalendarToFileTime(now, &file_time);
  LogTimeval stamp;
  stamp.seconds = FileTimeToUnixSeconds(file_time);
  stamp.microseconds = now.millisecond * 1000;
  if (g_LastPreciseLogStamp.seconds == 0 && g_LastPreciseLogStamp.microseconds == 0) g_LastPreciseLogStamp = stamp;
  LogTimeval delta;
  SubtractTimeval(&delta, stamp, g_LastPreciseLogStamp);
  g_LastPreciseLogStamp = stamp;

  const std::size_t used = std::strlen(buffer);
  FormatText(buffer + used, size - used, "{%02d:%3d}", delta.seconds, delta.microseconds / 1000);
  return buffer;
}

const char* GetLogLevelName(std::uint32_t category) {
  static const char* const kNames[] = {"ERROR   ", "WARNING ", "COMMENT ", "E_THROWN",
                                       "PTPTRACE", "PTP_DATA", "PTP_DATX"};
  for (std::uint32_t bit = 0; bit < sizeof kNames / sizeof kNames[0]; ++bit) {
    if ((category & (1u << bit)) != 0) return kNames[bit];
  }
  return "        ";
}

void RecordLogThread() {
  if (g_LogThreadId == 0) g_LogThreadId = platform::CurrentThreadId();
}

std::uint64_t GetLogThreadId() { return g_LogThreadId; }

int SubtractTimeval(LogTimeval* result, LogTimeval x, LogTimeval y) {
  // In 64 bits, so that no pair of 32-bit fields can overflow on the way.
  const std::int64_t x_seconds = x.seconds;
  const std::int64_t x_microseconds = x.microseconds;
  std::int64_t y_seconds = y.seconds;
  std::int64_t y_microseconds = y.microseconds;
  if (x_microseconds < y_microseconds) {
    const std::int64_t n = (y_microseconds - x_microseconds) / kMicrosecondsPerSecond + 1;
    y_microseconds -= kMicrosecondsPerSecond * n;
    y_seconds += n;
  }
  if (x_microseconds - y_microseconds > kMicrosecondsPerSecond) {
    const std::int64_t n = (x_microseconds - y_microseconds) / kMicrosecondsPerSecond;
    y_microseconds += kMicrosecondsPerSecond * n;
    y_seconds -= n;
  }
  if (result != nullptr) {
    result->seconds = static_cast<std::int32_t>(x_seconds - y_seconds);
    result->microseconds = static_cast<std::int32_t>(x_microseconds - y_microseconds);
  }
  return x_seconds < y_seconds ? 1 : 0;
}

std::int32_t FileTimeToUnixSeconds(std::uint64_t file_time) {
  // Subtracted unsigned and read back as signed: the signed difference for
  // every file time, with no overflow for any.
  const auto since_epoch = static_cast<std::int64_t>(file_time - platform::kFileTimeOfUnixEpoch);
  const std::int64_t seconds = since_epoch / static_cast<std::int64_t>(platform::kFileTimeUnitsPerSecond);
  return static_cast<std::int32_t>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(seconds)));
}
