// The library's result codes: every operation answers one, 0 for success,
// and the exports hand them to the host unchanged.
#pragma once

#include <cstdint>

using DaxResult = std::uint32_t;

inline constexpr DaxResult kDaxOk = 0;
inline constexpr DaxResult kErrNotReady = 2;            // not (or already) initialised, no parser, not found
inline constexpr DaxResult kErrNoMemory = 3;            // allocation failed, no usable master data, no room
inline constexpr DaxResult kErrLensNotInDictionary = 6;
inline constexpr DaxResult kErrNotSupported = 7;        // also: record not found, table of the wrong size
inline constexpr DaxResult kErrNoDictionaryEntry = 10;
inline constexpr DaxResult kErrFileNotFound = 34;
inline constexpr DaxResult kErrFileExists = 43;
inline constexpr DaxResult kErrUnknownKind = 44;        // reference kind or file extension not served
inline constexpr DaxResult kErrPropertyNotAvailable = 80;
inline constexpr DaxResult kErrLensNotFound = 81;
inline constexpr DaxResult kErrNoContainer = 83;
inline constexpr DaxResult kErrInvalidParameter = 96;
inline constexpr DaxResult kErrNoChildLoading = 97;
inline constexpr DaxResult kErrListIndex = 99;
inline constexpr DaxResult kErrBufferTooSmall = 100;
inline constexpr DaxResult kErrNoCallback = 101;
inline constexpr DaxResult kErrStreamNotOpen = 161;
inline constexpr DaxResult kErrOpenFailed = 163;
inline constexpr DaxResult kErrSeekFailed = 165;
inline constexpr DaxResult kErrPositionFailed = 166;
inline constexpr DaxResult kErrReadFailed = 167;
inline constexpr DaxResult kErrWriteFailed = 168;
inline constexpr DaxResult kErrBadOpenCode = 171;
inline constexpr DaxResult kErrSeekBeyondEnd = 172;
inline constexpr DaxResult kErrNotReference = 0xFFFFFFFF;  // retain or release of a non-reference
