// The log writers the library calls: LogRawPrintf appends a formatted text
// exactly as it is (the lens code's lines); LogPrintf adds a timestamp, the
// thread id when asked and a level name. Both write through the registered
// CLogManager, and only when its mask shares a bit with the category.
#pragma once

#include <cstdint>

#include "framework/log_manager.h"

// Lets the compiler check every call's arguments against its format, and
// refuse a text that is not a literal as the format (texts from outside go
// through "%s"). MinGW's "printf" archetype checks the system runtime's
// dialect; the writers format with the C99 one there, so that is checked.
#if defined(__MINGW32__)
#define QUVAX_PRINTF_FORMAT(format_index, first_argument) \
  __attribute__((format(gnu_printf, format_index, first_argument)))
#else
#define QUVAX_PRINTF_FORMAT(format_index, first_argument) \
  __attribute__((format(printf, format_index, first_argument)))
#endif

// A formatted text has at most kLogTextBytes - 1 characters; a longer one is cut.
inline constexpr std::uint32_t kLogTextBytes = 1024;
inline constexpr std::uint32_t kLogTimestampBytes = 64;

// Seconds and microseconds, either possibly negative in a difference.
struct LogTimeval {
  std::int32_t seconds = 0;
  std::int32_t microseconds = 0;
};

// The first thread that wrote a line with a thread id or a precise timestamp; 0 until then.
extern std::uint64_t g_LogThreadId;
// The time of the previous precise timestamp; (0, 0) until the first.
extern LogTimeval g_LastPreciseLogStamp;

// Formats and appends the text unchanged: no prefix, no line end added.
// Callers end their lines with "\n"; a line may be built from several calls.
void LogRawPrintf(std::uint32_t category, const char* format, ...) QUVAX_PRINTF_FORMAT(2, 3);
// Appends "<timestamp> <level> <message>", or with mask bit 31
// "<timestamp> [0x<thread id, 8 hex digits>] <level> <message>"; no line end added.
void LogPrintf(std::uint32_t category, const char* format, ...) QUVAX_PRINTF_FORMAT(2, 3);

// The local time as "YYYY/MM/DD hh:mm:ss", or precise as below; cut to size, always terminated.
char* FormatLogTimestamp(char* buffer, std::uint32_t size, std::uint32_t precise);
// "YYYY/MM/DD hh:mm:ss:mmm{ss:mmm}": the local time with milliseconds, then
// the seconds and milliseconds since the previous precise timestamp.
char* FormatPreciseLogTimestamp(char* buffer, std::uint32_t size);
// The 8-character name of the lowest of bits 0-6 in the category; 8 blanks when none is set.
const char* GetLogLevelName(std::uint32_t category);

void RecordLogThread();
std::uint64_t GetLogThreadId();

// result = x - y, with y's microseconds first brought within a second of
// x's; answers 1 when the difference is negative, else 0.
int SubtractTimeval(LogTimeval* result, LogTimeval x, LogTimeval y);
// Whole seconds since 1970 of a file time (truncated toward zero), its low 32 bits.
std::int32_t FileTimeToUnixSeconds(std::uint64_t file_time);
