// The update logs: at initialisation the previous dictionary store file is
// compared with the current one, the lenses that were added or got newer
// data are written to "addTOV.log", "updateTOV.log" and "addJol.log", and
// the backup is deleted. The host reads each log once through a property
// (CDaxFileParser::kPropAddedLensLog and kPropUpdatedLensLog).
#pragma once

#include <cstdint>
#include <string>

#include "framework/result_codes.h"

inline constexpr char kAddTovLog[] = "addTOV.log";
inline constexpr char kUpdateTovLog[] = "updateTOV.log";
inline constexpr char kAddJolLog[] = "addJol.log";

// A failed allocation throws std::bad_alloc before the backup is deleted, so
// the next initialisation compares again and rewrites all three logs.
void WriteUpdateLogs();

// Copies a log into out as text (its length + 1 bytes are needed) and deletes
// it after a successful read; 100 when size is too small (the log stays).
DaxResult ReadAndDeleteLog(const char* path, std::uint32_t size, void* out);

// The bytes ReadAndDeleteLog needs: the log's length + 1, or 1 without a log.
std::uint32_t GetLogSize(const char* path);

// The path of one of the logs in the data folder.
std::string UpdateLogPath(const char* log);
