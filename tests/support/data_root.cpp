/*
 * Stores and fetches test files by drive path, letting NativePath decide where each path lands.
 * The constructor sets up the root and an empty data folder before any other call, and the
 * destructor undoes both. Every path goes through Native, so writing and reading back the same
 * drive path meet at the same file.
 */
#include "tests/support/data_root.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "lensdata/store/store_paths.h"
#include "platform/file.h"

namespace quvax::testing {

DataRoot::DataRoot() {
#ifndef _WIN32
  // Set before the first Native call, so that the clearing below works under this test's folder.
  setenv("QUVAX_ROOT", root_.path().string().c_str(), 1);
#endif
  ClearDataFolder();
  std::filesystem::create_directories(Native(kDataFolder));
}

DataRoot::~DataRoot() {
  // Emptied while QUVAX_ROOT still points at root_; the TempDir member goes after this body and
  // removes the folder itself.
  ClearDataFolder();
#ifndef _WIN32
  unsetenv("QUVAX_ROOT");
#endif
}

void DataRoot::ClearDataFolder() const {
  // The error_code overload does not throw on a file system error, which matters in the
  // destructor.
  std::error_code ignored;
  std::filesystem::remove_all(Native(kDataFolder), ignored);
}

std::filesystem::path DataRoot::Native(const std::string& drive_path) const {
  return std::filesystem::path(quvax::platform::NativePath(drive_path.c_str()));
}

void DataRoot::Write(const std::string& drive_path, const std::string& bytes) const {
  const std::filesystem::path file = Native(drive_path);
  std::filesystem::create_directories(file.parent_path());
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

void DataRoot::Write(const std::string& drive_path, const std::vector<std::uint8_t>& bytes) const {
  Write(drive_path, std::string(bytes.begin(), bytes.end()));
}

// A file that cannot be opened reads as empty text, just like an empty file; Exists tells the two
// apart.
std::string DataRoot::Read(const std::string& drive_path) const {
  std::ifstream in(Native(drive_path), std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

bool DataRoot::Exists(const std::string& drive_path) const { return std::filesystem::exists(Native(drive_path)); }

}  // namespace quvax::testing
