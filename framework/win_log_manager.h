// CWinLogManager: the log manager the library runs with. It reads the
// machine-wide log settings once, when constructed, and appends each text
// to the log file they name; the process-wide one is g_LogManager
// (interface/library_state.h).
#pragma once

#include <cstdint>

#include "framework/log_manager.h"

inline constexpr char kLogSettingsKey[] = "Software\\Ostrel\\DAXKIT";

// Values of the "destination" setting; any other value reads "level" but
// names no file, so nothing is written.
inline constexpr std::uint32_t kLogToNothing = 0;
inline constexpr std::uint32_t kLogToFile = 1;

// Room for the log file's path with its terminator.
inline constexpr std::uint32_t kLogPathBytes = 520;

class CWinLogManager : public CLogManager {
 public:
  // Mask 1 and destination 0 unless the settings say otherwise; with
  // destination 1 and a path, the file is created when missing (an existing
  // log is left as it is). A path of kLogPathBytes characters or more does
  // not fit with its terminator and counts as no path.
  CWinLogManager();
  // Appends the text up to its terminator at the end of the existing log,
  // opened and closed for this text alone. When the file cannot be opened
  // the text is lost, silently; a deleted log is not made again.
  void Write(const char* text) override;

  std::uint32_t GetDestination() const { return destination_; }
  // Empty when no file is named.
  const char* GetLogPath() const { return log_path_; }

 private:
  std::uint32_t destination_ = kLogToNothing;
  char log_path_[kLogPathBytes] = {};
};
