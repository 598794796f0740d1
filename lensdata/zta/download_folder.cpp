#include "lensdata/zta/download_folder.h"

#include <cstdint>
#include <mutex>

namespace {

std::mutex& FolderMutex() {
  static std::mutex mutex;
  return mutex;
}

std::string& Folder() {
  static std::string folder;
  return folder;
}

}  // namespace

std::string GetDownloadFolder() {
  std::lock_guard<std::mutex> lock(FolderMutex());
  return Folder();
}

void SetDownloadFolder(std::string folder) {
  std::lock_guard<std::mutex> lock(FolderMutex());
  Folder() = std::move(folder);
}

std::string DownloadFileName(std::uint32_t data_code) {
  return std::to_string(static_cast<std::int32_t>(data_code)) + ".bin";
}

std::string DownloadFilePath(const std::string& folder, std::uint32_t data_code) {
  return folder + "/" + DownloadFileName(data_code);
}

std::int32_t DataCodeOfFileName(const std::string& name) {
  std::size_t i = 0;
  while (i < name.size() && (name[i] == ' ' || (name[i] >= '\t' && name[i] <= '\r'))) ++i;
  bool negative = false;
  if (i < name.size() && (name[i] == '+' || name[i] == '-')) negative = name[i++] == '-';
  std::int64_t value = 0;
  for (; i < name.size() && name[i] >= '0' && name[i] <= '9'; ++i) {
    // Saturated: a name of many digits must not overflow into another lens's code.
    value = value * 10 + (name[i] - '0');
    if (value > INT32_MAX) value = std::int64_t{INT32_MAX} + 1;
  }
  if (negative) value = -value;
  if (value > INT32_MAX) return INT32_MAX;
  if (value < INT32_MIN) return INT32_MIN;
  return static_cast<std::int32_t>(value);
}
