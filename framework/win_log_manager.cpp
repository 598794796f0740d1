/*
 * Reads the log settings once in the constructor and appends texts to the file they name. An empty
 * log_path_ is the sign that nothing is to be written: the constructor leaves it empty on its
 * early returns, and Write tests it but not the level mask.
 */
#include "framework/win_log_manager.h"

#include <cstring>
#include <limits>
#include <string>

#include "platform/file.h"
#include "platform/settings.h"

namespace platform = quvax::platform;

CWinLogManager::CWinLogManager() {
  level_mask_ = kLogError;
  // A missing key reads as missing values: destination 0, nothing more is read.
  if (!platform::ReadSettingNumber(kLogSettingsKey, "destination", &destination_)) destination_ = kLogToNothing;
  if (destination_ == kLogToNothing) return;
  if (!platform::ReadSettingNumber(kLogSettingsKey, "level", &level_mask_)) level_mask_ = kLogError;
  if (destination_ != kLogToFile) return;
  std::string path;
  // The path needs room for its terminator, so 519 characters fit in kLogPathBytes and 520 do not.
  if (!platform::ReadSettingText(kLogSettingsKey, "LogPath", &path) || path.size() >= kLogPathBytes) return;
  std::memcpy(log_path_, path.c_str(), path.size() + 1);
  if (log_path_[0] == '\0') return;
  // Made now, so that later texts only ever open an existing file.
  platform::CloseFile(platform::OpenFile(log_path_, platform::FileAccess::Write, platform::FileDisposition::OpenAlways));
}

void CWinLogManager::Write(const char* text) {
  if (text == nullptr || log_path_[0] == '\0') return;
  const platform::FileHandle file =
      platform::OpenFile(log_path_, platform::FileAccess::Append, platform::FileDisposition::OpenExisting);
  if (file == platform::kInvalidFile) return;
  const std::size_t length = std::strlen(text);
  // The size is passed on in 32 bits, so a longer text is cut at 0xFFFFFFFF bytes instead of
  // wrapping to a small count.
  const auto size = static_cast<std::uint32_t>(
      length < std::numeric_limits<std::uint32_t>::max() ? length : std::numeric_limits<std::uint32_t>::max());
  platform::WriteFile(file, text, size, nullptr);
  platform::CloseFile(file);
}
