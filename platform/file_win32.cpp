// Windows backend of the file layer. Paths go to the system as given; the
// handle value itself is what the layer passes around.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>
// The system's A/W name macros would rename our own calls below.
#undef DeleteFile
#undef RemoveDirectory
#undef CreateDirectory

#include "platform/file.h"

#include <cstring>
#include <mutex>
#include <string>

#include "platform/file_replace.h"

namespace quvax::platform {
namespace {

static_assert(sizeof(FileHandle) == sizeof(HANDLE), "a handle must fit the file handle");

HANDLE ToHandle(FileHandle file) { return reinterpret_cast<HANDLE>(file); }

DWORD DesiredAccess(FileAccess access) {
  switch (access) {
    case FileAccess::Read: return GENERIC_READ;
    case FileAccess::Write: return GENERIC_WRITE;
    case FileAccess::ReadWrite: return GENERIC_READ | GENERIC_WRITE;
    // Without FILE_WRITE_DATA every write goes to the end of the file.
    case FileAccess::Append: return FILE_APPEND_DATA;
  }
  return 0;
}

DWORD CreationDisposition(FileDisposition disposition) {
  switch (disposition) {
    case FileDisposition::CreateNew: return CREATE_NEW;
    case FileDisposition::CreateAlways: return CREATE_ALWAYS;
    case FileDisposition::OpenExisting: return OPEN_EXISTING;
    case FileDisposition::OpenAlways: return OPEN_ALWAYS;
    case FileDisposition::TruncateExisting: return TRUNCATE_EXISTING;
  }
  return 0;
}

// Readers may share the file while we hold it, but nobody may change it or
// pull it away underneath us. Without FILE_FLAG_BACKUP_SEMANTICS the system
// refuses to open a folder, which is exactly the promise of the header.
constexpr DWORD kShareMode = FILE_SHARE_READ;

FileHandle FromHandle(HANDLE handle) {
  // INVALID_HANDLE_VALUE is -1, the same value as kInvalidFile.
  return reinterpret_cast<FileHandle>(handle);
}

bool IsFolder(const char* path) {
  const DWORD attributes = ::GetFileAttributesA(path);
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

// Only disk files are the library's files: a pipe, console or other device
// (also the names the system keeps for devices in every folder, "NUL",
// "CON", ...) is closed again and refused, before anything reads from it.
FileHandle OnlyDiskFile(HANDLE handle) {
  if (handle == INVALID_HANDLE_VALUE) return kInvalidFile;
  if (::GetFileType(handle) != FILE_TYPE_DISK) {
    ::CloseHandle(handle);
    return kInvalidFile;
  }
  return FromHandle(handle);
}

}  // namespace

std::string NativePath(const char* path) { return path != nullptr ? std::string(path) : std::string(); }

FileHandle OpenFile(const char* path, FileAccess access, FileDisposition disposition) {
  if (path == nullptr || *path == '\0' || TruncatesWithoutRight(access, disposition)) return kInvalidFile;
  return OnlyDiskFile(::CreateFileA(path, DesiredAccess(access), kShareMode, nullptr, CreationDisposition(disposition),
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle OpenFile(const WideChar* path, FileAccess access, FileDisposition disposition) {
  if (path == nullptr || *path == L'\0' || TruncatesWithoutRight(access, disposition)) return kInvalidFile;
  return OnlyDiskFile(::CreateFileW(path, DesiredAccess(access), kShareMode, nullptr, CreationDisposition(disposition),
                                    FILE_ATTRIBUTE_NORMAL, nullptr));
}

FileHandle OpenOwnFile(const char* path, FileAccess access, FileDisposition disposition) {
  if (path == nullptr || *path == '\0' || TruncatesWithoutRight(access, disposition)) return kInvalidFile;
  // The link itself is opened, not what it points at, and then refused.
  const FileHandle file =
      OnlyDiskFile(::CreateFileA(path, DesiredAccess(access), kShareMode, nullptr, CreationDisposition(disposition),
                                 FILE_ATTRIBUTE_NORMAL | FILE_FLAG_OPEN_REPARSE_POINT, nullptr));
  if (file == kInvalidFile) return kInvalidFile;
  BY_HANDLE_FILE_INFORMATION info;
  if (::GetFileInformationByHandle(ToHandle(file), &info) == FALSE ||
      (info.dwFileAttributes & (FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DIRECTORY)) != 0 ||
      info.nNumberOfLinks > 1) {
    CloseFile(file);
    return kInvalidFile;
  }
  return file;
}

bool EntryExists(const char* path) {
  return path != nullptr && *path != '\0' && ::GetFileAttributesA(path) != INVALID_FILE_ATTRIBUTES;
}

void CloseFile(FileHandle file) {
  // -1 also names the current process to CloseHandle: never pass it on.
  if (file != kInvalidFile && file != 0) ::CloseHandle(ToHandle(file));
}

bool ReadFile(FileHandle file, void* buffer, std::uint32_t size, std::uint32_t* done) {
  if (ReadRefusedForTesting()) {
    if (done != nullptr) *done = 0;
    return false;
  }
  DWORD moved = 0;
  const BOOL ok = ::ReadFile(ToHandle(file), buffer, size, &moved, nullptr);
  if (done != nullptr) *done = moved;
  return ok != FALSE;
}

// A disk file takes the whole write at once; a short count without an error
// (pipes, some devices) is continued rather than reported as done.
bool WriteFile(FileHandle file, const void* buffer, std::uint32_t size, std::uint32_t* done) {
  if (WriteRefusedForTesting()) {
    if (done != nullptr) *done = 0;
    return false;
  }
  const std::uint32_t allowed = WriteAllowanceForTesting(size);
  const auto* bytes = static_cast<const unsigned char*>(buffer);
  std::uint32_t total = 0;
  bool ok = allowed == size;
  do {
    DWORD moved = 0;
    if (::WriteFile(ToHandle(file), bytes + total, allowed - total, &moved, nullptr) == FALSE) {
      total += moved;
      ok = false;
      break;
    }
    // Nothing taken and no error would loop forever.
    if (moved == 0 && total < allowed) {
      ok = false;
      break;
    }
    total += moved;
  } while (total < allowed);
  if (done != nullptr) *done = total;
  return ok;
}

bool SeekFile(FileHandle file, std::int64_t offset, SeekOrigin origin, std::uint64_t* position) {
  DWORD method = FILE_BEGIN;
  if (origin == SeekOrigin::Current) method = FILE_CURRENT;
  if (origin == SeekOrigin::End) method = FILE_END;
  LARGE_INTEGER distance;
  distance.QuadPart = offset;
  LARGE_INTEGER result;
  result.QuadPart = 0;
  if (::SetFilePointerEx(ToHandle(file), distance, &result, method) == FALSE) return false;
  if (position != nullptr) *position = static_cast<std::uint64_t>(result.QuadPart);
  return true;
}

bool GetFileSize(FileHandle file, std::uint64_t* size) {
  LARGE_INTEGER result;
  if (size == nullptr || ::GetFileSizeEx(ToHandle(file), &result) == FALSE) return false;
  *size = static_cast<std::uint64_t>(result.QuadPart);
  return true;
}

bool DeleteFile(const char* path) {
  if (path == nullptr || *path == '\0' || DeleteRefusedForTesting(path)) return false;
  // The system already refuses folders; asking first keeps that promise
  // independent of how a given system treats linked folders.
  if (IsFolder(path)) return false;
  return ::DeleteFileA(path) != FALSE;
}

bool RemoveDirectory(const char* path) {
  return path != nullptr && *path != '\0' && ::RemoveDirectoryA(path) != FALSE;
}

bool CreateDirectory(const char* path) {
  return path != nullptr && *path != '\0' && ::CreateDirectoryA(path, nullptr) != FALSE;
}

namespace {

std::int64_t Nanoseconds(const FILETIME& time) {
  const std::uint64_t ticks = (std::uint64_t{time.dwHighDateTime} << 32) | time.dwLowDateTime;
  return static_cast<std::int64_t>(ticks) * 100;  // 100 ns ticks since 1601
}

}  // namespace

bool GetFolderStamp(const char* folder, FolderStamp* stamp) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (folder == nullptr || *folder == '\0' || ::GetFileAttributesExA(folder, GetFileExInfoStandard, &data) == FALSE ||
      (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
    return false;
  }
  // A folder put in another's place has another creation time; adding,
  // removing or renaming an entry moves the folder's last write time.
  stamp->identity[0] = static_cast<std::uint64_t>(Nanoseconds(data.ftCreationTime));
  stamp->identity[1] = 0;
  stamp->changed[0] = Nanoseconds(data.ftLastWriteTime);
  stamp->changed[1] = 0;
  return true;
}

bool FolderStampsAreKept(const char* folder) {
  if (folder == nullptr || *folder == '\0') return false;
  char volume[MAX_PATH + 1];
  char system[MAX_PATH + 1];
  if (::GetVolumePathNameA(folder, volume, sizeof volume) == FALSE ||
      ::GetVolumeInformationA(volume, nullptr, 0, nullptr, nullptr, nullptr, system, sizeof system) == FALSE) {
    return false;
  }
  // FAT and exFAT leave a folder's write time alone when files come and go.
  return std::strcmp(system, "NTFS") == 0 || std::strcmp(system, "ReFS") == 0;
}

std::int64_t FileClockNow() {
  FILETIME now;
  ::GetSystemTimeAsFileTime(&now);
  return Nanoseconds(now) + FileClockOffsetForTesting();
}

bool ListDirectory(const char* folder, std::vector<DirectoryEntry>* entries) {
  if (folder == nullptr || *folder == '\0' || entries == nullptr) return false;
  std::string pattern(folder);
  if (pattern.back() != '\\' && pattern.back() != '/') pattern += '\\';
  pattern += '*';

  std::vector<DirectoryEntry> found;
  WIN32_FIND_DATAA data;
  HANDLE search = ::FindFirstFileA(pattern.c_str(), &data);
  // Closed however the listing ends, a failed allocation included: an open
  // search keeps the folder from being removed.
  struct SearchCloser {
    HANDLE search;
    ~SearchCloser() {
      if (search != INVALID_HANDLE_VALUE) ::FindClose(search);
    }
  } closer{search};
  if (search == INVALID_HANDLE_VALUE) {
    // A drive's root has no "." or "..": empty, it matches nothing at all,
    // which is an empty listing rather than a missing folder.
    if (::GetLastError() == ERROR_FILE_NOT_FOUND && IsFolder(folder)) {
      entries->clear();
      return true;
    }
    return false;
  }
  bool ok = true;
  do {
    if (std::strcmp(data.cFileName, ".") == 0 || std::strcmp(data.cFileName, "..") == 0) continue;
    DirectoryEntry entry;
    entry.name = data.cFileName;
    entry.is_directory = (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    entry.is_link = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    found.push_back(std::move(entry));
  } while (::FindNextFileA(search, &data) != FALSE);
  // A listing cut short by an error must not pass for the whole folder.
  if (::GetLastError() != ERROR_NO_MORE_FILES) ok = false;
  if (!ok) return false;
  entries->swap(found);
  return true;
}

ReplaceOutcome WriteFileByRename(const char* path, const void* data, std::size_t size, ExistingFile existing) {
  if (path == nullptr || *path == '\0') return ReplaceOutcome::NotCreated;
  const std::string target(path);
  if (target.back() == '/' || target.back() == '\\') return ReplaceOutcome::NotCreated;
  std::lock_guard<std::mutex> lock(detail::RenameMutex());
  const DWORD attributes = ::GetFileAttributesA(path);
  const bool had = attributes != INVALID_FILE_ATTRIBUTES;
  // A folder (or a link to one) with that name is not the library's to replace.
  if (had && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) return ReplaceOutcome::NotCreated;
  if (had && existing == ExistingFile::Keep) return ReplaceOutcome::Kept;
  std::string temp;
  HANDLE file = INVALID_HANDLE_VALUE;
  for (int attempt = 0; file == INVALID_HANDLE_VALUE && attempt < 8; ++attempt) {
    temp = detail::RenameTempPath(target);
    if (RenameStepRefusedForTesting(RenameStep::Create)) return ReplaceOutcome::NotCreated;
    // CREATE_NEW never opens what is there, a link included.
    file = ::CreateFileA(temp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
      const DWORD error = ::GetLastError();
      if (error != ERROR_FILE_EXISTS && error != ERROR_ALREADY_EXISTS) return ReplaceOutcome::NotCreated;
    }
  }
  if (file == INVALID_HANDLE_VALUE) return ReplaceOutcome::NotCreated;
  if (::GetFileType(file) != FILE_TYPE_DISK) {
    ::CloseHandle(file);
    return ReplaceOutcome::NotCreated;
  }
  // The content reaches the disk before the name does.
  const bool written = detail::WriteAll(FromHandle(file), data, size) &&
                       !RenameStepRefusedForTesting(RenameStep::Flush) && ::FlushFileBuffers(file) != FALSE;
  if (::CloseHandle(file) == FALSE || !written) {
    ::DeleteFileA(temp.c_str());
    return ReplaceOutcome::NotWritten;
  }
  // One step, through to the disk; without MOVEFILE_REPLACE_EXISTING it
  // fails on a taken name.
  DWORD flags = MOVEFILE_WRITE_THROUGH;
  if (existing == ExistingFile::Replace) flags |= MOVEFILE_REPLACE_EXISTING;
  const bool refused = RenameStepRefusedForTesting(RenameStep::Rename);
  if (refused || ::MoveFileExA(temp.c_str(), path, flags) == FALSE) {
    const DWORD error = refused ? ERROR_ACCESS_DENIED : ::GetLastError();
    ::DeleteFileA(temp.c_str());
    const bool taken = existing == ExistingFile::Keep && (error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS);
    return taken ? ReplaceOutcome::Kept : ReplaceOutcome::NotCreated;
  }
  return ReplaceOutcome::Done;
}

namespace detail {

std::uint32_t CurrentProcessId() { return ::GetCurrentProcessId(); }

bool ProcessHasEnded(std::uint32_t id) {
  if (id == 0) return false;
  HANDLE process = ::OpenProcess(SYNCHRONIZE, FALSE, id);
  if (process != nullptr) {
    // A process that has ended but whose handle someone still holds.
    const bool ended = ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0;
    ::CloseHandle(process);
    return ended;
  }
  return ::GetLastError() == ERROR_INVALID_PARAMETER;
}

bool EntryModifiedTime(const std::string& path, std::int64_t* time) {
  WIN32_FILE_ATTRIBUTE_DATA data;
  if (path.empty() || ::GetFileAttributesExA(path.c_str(), GetFileExInfoStandard, &data) == FALSE) return false;
  *time = Nanoseconds(data.ftLastWriteTime);
  return true;
}

}  // namespace detail

}  // namespace quvax::platform
