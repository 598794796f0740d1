// The library's result codes: every operation answers one, 0 for success,
// and the exports hand them to the host unchanged, so their values are the
// public header's.
#pragma once

#include <cstdint>

#include "interface/quvax.h"

using DaxResult = std::uint32_t;

inline constexpr DaxResult kDaxOk = QUVAX_OK;
inline constexpr DaxResult kErrNotReady = QUVAX_ERR_NOT_READY;  // not (or already) initialised, no parser, not found
inline constexpr DaxResult kErrNoMemory = QUVAX_ERR_NO_MEMORY;  // allocation failed, no usable master data, no room
inline constexpr DaxResult kErrLensNotInDictionary = QUVAX_ERR_LENS_NOT_IN_DICTIONARY;
inline constexpr DaxResult kErrNotSupported = QUVAX_ERR_NOT_SUPPORTED;  // also: record not found, table of the wrong size
inline constexpr DaxResult kErrNoDictionaryEntry = QUVAX_ERR_NO_DICTIONARY_ENTRY;
inline constexpr DaxResult kErrFileNotFound = QUVAX_ERR_FILE_NOT_FOUND;
inline constexpr DaxResult kErrFileExists = QUVAX_ERR_FILE_EXISTS;
inline constexpr DaxResult kErrUnknownKind = QUVAX_ERR_UNKNOWN_KIND;  // reference kind or file extension not served
inline constexpr DaxResult kErrPropertyNotAvailable = QUVAX_ERR_PROPERTY_NOT_AVAILABLE;
inline constexpr DaxResult kErrLensNotFound = QUVAX_ERR_LENS_NOT_FOUND;
inline constexpr DaxResult kErrNoContainer = QUVAX_ERR_NO_CONTAINER;
inline constexpr DaxResult kErrInvalidParameter = QUVAX_ERR_INVALID_PARAMETER;
inline constexpr DaxResult kErrNoChildLoading = QUVAX_ERR_NO_CHILD_LOADING;
inline constexpr DaxResult kErrListIndex = QUVAX_ERR_LIST_INDEX;
inline constexpr DaxResult kErrBufferTooSmall = QUVAX_ERR_BUFFER_TOO_SMALL;
inline constexpr DaxResult kErrNoCallback = QUVAX_ERR_NO_CALLBACK;
inline constexpr DaxResult kErrStreamNotOpen = QUVAX_ERR_STREAM_NOT_OPEN;
inline constexpr DaxResult kErrOpenFailed = QUVAX_ERR_OPEN_FAILED;
inline constexpr DaxResult kErrSeekFailed = QUVAX_ERR_SEEK_FAILED;
inline constexpr DaxResult kErrPositionFailed = QUVAX_ERR_POSITION_FAILED;
inline constexpr DaxResult kErrReadFailed = QUVAX_ERR_READ_FAILED;
inline constexpr DaxResult kErrWriteFailed = QUVAX_ERR_WRITE_FAILED;
inline constexpr DaxResult kErrBadOpenCode = QUVAX_ERR_BAD_OPEN_CODE;
inline constexpr DaxResult kErrSeekBeyondEnd = QUVAX_ERR_SEEK_BEYOND_END;
inline constexpr DaxResult kErrNotReference = QUVAX_ERR_NOT_REFERENCE;  // retain or release of a non-reference
