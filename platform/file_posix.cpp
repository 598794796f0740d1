// POSIX backend of the file layer. Paths with a drive letter live under the
// data root, laid out as a Wine prefix so one fixture tree serves both builds.
#include "platform/file.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

namespace quvax::platform {
namespace {

std::string DataRoot() {
  if (const char* root = std::getenv("QUVAX_ROOT"); root != nullptr && *root != '\0') return root;
  const char* home = std::getenv("HOME");
  return std::string(home != nullptr ? home : "") + "/.quvax";
}

bool IsDriveLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

int OpenFlags(FileAccess access, FileDisposition disposition) {
  int flags = O_CLOEXEC;
  switch (access) {
    case FileAccess::Read: flags |= O_RDONLY; break;
    case FileAccess::Write: flags |= O_WRONLY; break;
    case FileAccess::ReadWrite: flags |= O_RDWR; break;
    case FileAccess::Append: flags |= O_WRONLY | O_APPEND; break;
  }
  switch (disposition) {
    case FileDisposition::CreateNew: flags |= O_CREAT | O_EXCL; break;
    case FileDisposition::CreateAlways: flags |= O_CREAT | O_TRUNC; break;
    case FileDisposition::OpenExisting: break;
    case FileDisposition::OpenAlways: flags |= O_CREAT; break;
    case FileDisposition::TruncateExisting: flags |= O_TRUNC; break;
  }
  return flags;
}

FileHandle OpenNative(const std::string& path, FileAccess access, FileDisposition disposition) {
  // Truncating through a read-only handle is refused on Windows and
  // unspecified on POSIX: refuse it here too.
  if (TruncatesWithoutRight(access, disposition)) return kInvalidFile;
  if (path.empty()) return kInvalidFile;
  int fd;
  do {
    fd = ::open(path.c_str(), OpenFlags(access, disposition), 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return kInvalidFile;
  struct stat st;
  if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
    ::close(fd);
    return kInvalidFile;
  }
  return fd;
}

}  // namespace

std::string NativePath(const char* path) {
  if (path == nullptr) return std::string();
  std::string text(path);
  if (text.size() >= 2 && IsDriveLetter(text[0]) && text[1] == ':') {
    std::string mapped = DataRoot() + "/drive_";
    mapped += static_cast<char>(text[0] | 0x20);
    std::string rest = text.substr(2);
    for (char& c : rest) {
      if (c == '\\') c = '/';
    }
    if (!rest.empty() && rest[0] != '/') mapped += '/';
    return mapped + rest;
  }
  return text;
}

FileHandle OpenFile(const char* path, FileAccess access, FileDisposition disposition) {
  return OpenNative(NativePath(path), access, disposition);
}

FileHandle OpenFile(const WideChar* path, FileAccess access, FileDisposition disposition) {
  const std::string utf8 = WideToUtf8(path);
  return OpenNative(NativePath(utf8.c_str()), access, disposition);
}

void CloseFile(FileHandle file) {
  if (file != kInvalidFile) ::close(static_cast<int>(file));
}

// Windows answers a whole read or write in one call; POSIX may stop short,
// so both loops run until the size is reached, the end of file, or an error.
bool ReadFile(FileHandle file, void* buffer, std::uint32_t size, std::uint32_t* done) {
  std::uint32_t total = 0;
  bool ok = true;
  auto* bytes = static_cast<unsigned char*>(buffer);
  while (total < size) {
    ssize_t n = ::read(static_cast<int>(file), bytes + total, size - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) break;
    total += static_cast<std::uint32_t>(n);
  }
  if (done != nullptr) *done = total;
  return ok;
}

bool WriteFile(FileHandle file, const void* buffer, std::uint32_t size, std::uint32_t* done) {
  if (WriteRefusedForTesting()) {
    if (done != nullptr) *done = 0;
    return false;
  }
  std::uint32_t total = 0;
  bool ok = true;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (total < size) {
    ssize_t n = ::write(static_cast<int>(file), bytes + total, size - total);
    if (n < 0) {
      if (errno == EINTR) continue;
      ok = false;
      break;
    }
    if (n == 0) {
      ok = false;
      break;
    }
    total += static_cast<std::uint32_t>(n);
  }
  if (done != nullptr) *done = total;
  return ok;
}

bool SeekFile(FileHandle file, std::int64_t offset, SeekOrigin origin, std::uint64_t* position) {
  int whence = SEEK_SET;
  if (origin == SeekOrigin::Current) whence = SEEK_CUR;
  if (origin == SeekOrigin::End) whence = SEEK_END;
  off_t result = ::lseek(static_cast<int>(file), static_cast<off_t>(offset), whence);
  if (result < 0) return false;
  if (position != nullptr) *position = static_cast<std::uint64_t>(result);
  return true;
}

bool GetFileSize(FileHandle file, std::uint64_t* size) {
  struct stat st;
  if (::fstat(static_cast<int>(file), &st) != 0) return false;
  *size = static_cast<std::uint64_t>(st.st_size);
  return true;
}

bool DeleteFile(const char* path) {
  if (DeleteRefusedForTesting(path)) return false;
  const std::string native = NativePath(path);
  struct stat st;
  if (native.empty() || ::lstat(native.c_str(), &st) != 0 || S_ISDIR(st.st_mode)) return false;
  return ::unlink(native.c_str()) == 0;
}

bool RemoveDirectory(const char* path) {
  const std::string native = NativePath(path);
  return !native.empty() && ::rmdir(native.c_str()) == 0;
}

bool CreateDirectory(const char* path) {
  const std::string native = NativePath(path);
  return !native.empty() && ::mkdir(native.c_str(), 0777) == 0;
}

bool ListDirectory(const char* folder, std::vector<DirectoryEntry>* entries) {
  const std::string native = NativePath(folder);
  DIR* dir = native.empty() ? nullptr : ::opendir(native.c_str());
  if (dir == nullptr) return false;
  entries->clear();
  while (struct dirent* d = ::readdir(dir)) {
    if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
    DirectoryEntry entry;
    entry.name = d->d_name;
    struct stat st;
    const std::string full = native + "/" + entry.name;
    if (::lstat(full.c_str(), &st) == 0) {
      entry.is_link = S_ISLNK(st.st_mode);
      entry.is_directory = S_ISDIR(st.st_mode);
    }
    entries->push_back(std::move(entry));
  }
  ::closedir(dir);
  return true;
}

}  // namespace quvax::platform
