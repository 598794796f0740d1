// POSIX backend of the file layer. Paths with a drive letter live under the
// data root, laid out as a Wine prefix so one fixture tree serves both builds.
#include "platform/file.h"

#include "platform/file_replace.h"

#include <dirent.h>
#include <errno.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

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

// Only regular files are the library's files. What is not one is refused
// before it is opened when the path shows it already; the open itself never
// waits (a pipe without a writer, a terminal) and never makes a terminal the
// process's own, and what it opened is checked again, as the path may have
// changed in between.
// A file of the library's own (Own::Yes) is also no link and has no second
// name, so that no other file is read or kept through it.
enum class Own { No, Yes };

bool IsOtherThanRegularFile(const std::string& path, Own own) {
  struct stat st;
  const int found = own == Own::Yes ? ::lstat(path.c_str(), &st) : ::stat(path.c_str(), &st);
  return found == 0 && !S_ISREG(st.st_mode);
}

FileHandle OpenNative(const std::string& path, FileAccess access, FileDisposition disposition, Own own = Own::No) {
  // Truncating through a read-only handle is refused on Windows and
  // unspecified on POSIX: refuse it here too.
  if (TruncatesWithoutRight(access, disposition)) return kInvalidFile;
  if (path.empty() || IsOtherThanRegularFile(path, own)) return kInvalidFile;
  const int no_follow = own == Own::Yes ? O_NOFOLLOW : 0;
  int fd;
  do {
    fd = ::open(path.c_str(), OpenFlags(access, disposition) | O_NONBLOCK | O_NOCTTY | no_follow, 0666);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return kInvalidFile;
  struct stat st;
  const int flags = ::fcntl(fd, F_GETFL);
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || (own == Own::Yes && st.st_nlink > 1) || flags < 0 ||
      ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
    ::close(fd);
    return kInvalidFile;
  }
  return fd;
}

// The part of a drive path after "X:", resolved as Windows resolves it: one
// separator between names, "." dropped, ".." taking back the name before it
// and nothing at the root. A trailing separator is kept.
std::string ResolveWithinDrive(const std::string& rest) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= rest.size()) {
    std::size_t end = rest.find_first_of("/\\", start);
    if (end == std::string::npos) end = rest.size();
    const std::string name = rest.substr(start, end - start);
    if (name == "..") {
      if (!names.empty()) names.pop_back();
    } else if (!name.empty() && name != ".") {
      names.push_back(name);
    }
    start = end + 1;
  }
  std::string resolved;
  for (const std::string& name : names) resolved += "/" + name;
  const bool trailing = !rest.empty() && (rest.back() == '/' || rest.back() == '\\');
  if (trailing && !names.empty()) resolved += '/';
  return resolved;
}

}  // namespace

std::string NativePath(const char* path) {
  if (path == nullptr) return std::string();
  std::string text(path);
  if (text.size() >= 2 && IsDriveLetter(text[0]) && text[1] == ':') {
    std::string mapped = DataRoot() + "/drive_";
    mapped += static_cast<char>(text[0] | 0x20);
    return mapped + ResolveWithinDrive(text.substr(2));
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

FileHandle OpenOwnFile(const char* path, FileAccess access, FileDisposition disposition) {
  return OpenNative(NativePath(path), access, disposition, Own::Yes);
}

bool EntryExists(const char* path) {
  const std::string native = NativePath(path);
  struct stat st;
  return !native.empty() && ::lstat(native.c_str(), &st) == 0;
}

void CloseFile(FileHandle file) {
  if (file != kInvalidFile) ::close(static_cast<int>(file));
}

// Windows answers a whole read or write in one call; POSIX may stop short,
// so both loops run until the size is reached, the end of file, or an error.
bool ReadFile(FileHandle file, void* buffer, std::uint32_t size, std::uint32_t* done) {
  if (ReadRefusedForTesting()) {
    if (done != nullptr) *done = 0;
    return false;
  }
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
  const std::uint32_t allowed = WriteAllowanceForTesting(size);
  std::uint32_t total = 0;
  bool ok = allowed == size;
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  while (total < allowed) {
    ssize_t n = ::write(static_cast<int>(file), bytes + total, allowed - total);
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

bool GetFolderStamp(const char* folder, FolderStamp* stamp) {
  const std::string native = NativePath(folder);
  struct stat st;
  if (native.empty() || ::stat(native.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
  stamp->identity[0] = static_cast<std::uint64_t>(st.st_dev);
  stamp->identity[1] = static_cast<std::uint64_t>(st.st_ino);
  // The entries' change sets the modification time, which a program may set
  // back; the status change time it cannot, and it moves with every change.
  stamp->changed[0] = std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  stamp->changed[1] = std::int64_t{st.st_ctim.tv_sec} * 1'000'000'000 + st.st_ctim.tv_nsec;
  return true;
}

bool FolderStampsAreKept(const char* folder) {
  const std::string native = NativePath(folder);
  struct statfs fs;
  if (native.empty() || ::statfs(native.c_str(), &fs) != 0) return false;
  switch (static_cast<std::uint32_t>(fs.f_type)) {
    case 0xEF53:      // ext2, ext3, ext4
    case 0x58465342:  // XFS
    case 0x9123683E:  // Btrfs
    case 0x01021994:  // tmpfs
    case 0xF2F52010:  // F2FS
    case 0x794C7630:  // overlayfs
      return true;
    default:
      return false;
  }
}

std::int64_t FileClockNow() {
  struct timespec now;
  ::clock_gettime(CLOCK_REALTIME, &now);
  return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec + FileClockOffsetForTesting();
}

bool ListDirectory(const char* folder, std::vector<DirectoryEntry>* entries) {
  const std::string native = NativePath(folder);
  if (native.empty()) return false;
  int fd;
  do {
    fd = ::open(native.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  if (fd < 0) return false;
  std::unique_ptr<DIR, int (*)(DIR*)> dir(::fdopendir(fd), ::closedir);
  if (!dir) {
    ::close(fd);
    return false;
  }
  std::vector<DirectoryEntry> found;
  while (struct dirent* d = ::readdir(dir.get())) {
    if (std::strcmp(d->d_name, ".") == 0 || std::strcmp(d->d_name, "..") == 0) continue;
    DirectoryEntry entry;
    entry.name = d->d_name;
    // The entry's own type, as the folder records it (a stat of each entry
    // would make a folder of thousands of files slow to list); asked for
    // only where the file system does not record it.
    struct stat st;
    if (d->d_type != DT_UNKNOWN) {
      entry.is_link = d->d_type == DT_LNK;
      entry.is_directory = d->d_type == DT_DIR;
    } else if (::fstatat(fd, d->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0) {
      entry.is_link = S_ISLNK(st.st_mode);
      entry.is_directory = S_ISDIR(st.st_mode);
    }
    found.push_back(std::move(entry));
  }
  entries->swap(found);
  return true;
}

namespace {

int Close(int fd) {
  // A close cut short by a signal has closed the file all the same.
  const int closed = ::close(fd);
  return closed == 0 || errno == EINTR ? 0 : -1;
}

// Takes the name only while nothing has it: a hard link fails on a taken
// name; where the file system has none, a rename after a last look.
bool TakeFreeName(const std::string& temp, const std::string& path, bool* taken) {
  *taken = false;
  if (::link(temp.c_str(), path.c_str()) == 0) {
    ::unlink(temp.c_str());
    return true;
  }
  if (errno == EEXIST) {
    *taken = true;
    return false;
  }
  struct stat st;
  if (::lstat(path.c_str(), &st) == 0) {
    *taken = true;
    return false;
  }
  return ::rename(temp.c_str(), path.c_str()) == 0;
}

}  // namespace

ReplaceOutcome WriteFileByRename(const char* path, const void* data, std::size_t size, ExistingFile existing) {
  const std::string native = NativePath(path);
  if (native.empty() || native.back() == '/') return ReplaceOutcome::NotCreated;
  std::lock_guard<std::mutex> lock(detail::RenameMutex());
  struct stat old;
  const bool had = ::lstat(native.c_str(), &old) == 0;
  // A folder, pipe or device with that name is not the library's to replace.
  if (had && !S_ISREG(old.st_mode) && !S_ISLNK(old.st_mode)) return ReplaceOutcome::NotCreated;
  // Nor is a file it could not write in place: read-only says keep it.
  if (had && S_ISREG(old.st_mode) && ::faccessat(AT_FDCWD, native.c_str(), W_OK, AT_EACCESS) != 0) {
    return ReplaceOutcome::NotCreated;
  }
  if (had && existing == ExistingFile::Keep) return ReplaceOutcome::Kept;
  std::string temp;
  int fd = -1;
  // Names are unique to the process and the call; one left by an ended
  // process of the same id is stepped over.
  for (int attempt = 0; fd < 0 && attempt < 8; ++attempt) {
    temp = detail::RenameTempPath(native);
    if (RenameStepRefusedForTesting(RenameStep::Create)) return ReplaceOutcome::NotCreated;
    do {
      fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, 0666);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0 && errno != EEXIST) return ReplaceOutcome::NotCreated;
  }
  if (fd < 0) return ReplaceOutcome::NotCreated;
  // The file it replaces keeps its permissions (others may share the list).
  if (had && S_ISREG(old.st_mode)) ::fchmod(fd, old.st_mode & 0777);
  // The content reaches the disk before the name does, so that a crash
  // leaves the old file or the new one, never an empty one. The folder is
  // not flushed after the rename: until it is, a crash gives back the old
  // file, whole.
  const bool written =
      detail::WriteAll(fd, data, size) && !RenameStepRefusedForTesting(RenameStep::Flush) && ::fsync(fd) == 0;
  if (Close(fd) != 0 || !written) {
    ::unlink(temp.c_str());
    return ReplaceOutcome::NotWritten;
  }
  bool taken = false;
  bool renamed = false;
  if (!RenameStepRefusedForTesting(RenameStep::Rename)) {
    renamed = existing == ExistingFile::Keep ? TakeFreeName(temp, native, &taken)
                                             : ::rename(temp.c_str(), native.c_str()) == 0;
  }
  if (!renamed) {
    ::unlink(temp.c_str());
    return taken ? ReplaceOutcome::Kept : ReplaceOutcome::NotCreated;
  }
  return ReplaceOutcome::Done;
}

namespace detail {

std::uint32_t CurrentProcessId() { return static_cast<std::uint32_t>(::getpid()); }

bool ProcessHasEnded(std::uint32_t id) {
  if (id == 0 || id > static_cast<std::uint32_t>(INT32_MAX)) return false;
  return ::kill(static_cast<pid_t>(id), 0) != 0 && errno == ESRCH;
}

bool EntryModifiedTime(const std::string& path, std::int64_t* time) {
  struct stat st;
  if (path.empty() || ::lstat(path.c_str(), &st) != 0) return false;
  *time = std::int64_t{st.st_mtim.tv_sec} * 1'000'000'000 + st.st_mtim.tv_nsec;
  return true;
}

}  // namespace detail

}  // namespace quvax::platform
