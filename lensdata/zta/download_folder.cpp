#include "lensdata/zta/download_folder.h"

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
