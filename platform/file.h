// Files and folders, the only place the library touches the file system.
// One backend per platform (file_posix.cpp, file_win32.cpp); everything above
// sees only these calls and their plain success answers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace quvax::platform {

// UTF-16 text on every platform: wchar_t is 16-bit only on Windows.
#ifdef _WIN32
using WideChar = wchar_t;
#else
using WideChar = char16_t;
#endif

enum class FileAccess {
  Read,
  Write,
  ReadWrite,
  // Write access where every write lands at the file's end as it is then, in
  // one step, whatever the position: writers never share an offset, at any
  // size of the file. It never cuts the file.
  Append,
};

enum class FileDisposition {
  CreateNew,         // fails when the file exists
  CreateAlways,      // truncates an existing file
  OpenExisting,
  OpenAlways,        // creates when missing
  TruncateExisting,  // the file must exist; needs write access
};

enum class SeekOrigin { Begin, Current, End };

// Opens that would cut the file through a handle without the right to:
// truncating needs write access (Windows refuses it through a read-only
// handle, but Wine truncates anyway), and an append handle never cuts.
// Both backends refuse them.
inline bool TruncatesWithoutRight(FileAccess access, FileDisposition disposition) {
  if (disposition == FileDisposition::TruncateExisting) return access == FileAccess::Read || access == FileAccess::Append;
  return disposition == FileDisposition::CreateAlways && access == FileAccess::Append;
}

// An open file; kInvalidFile while closed.
using FileHandle = std::intptr_t;
inline constexpr FileHandle kInvalidFile = -1;

// Opens with a share mode that lets others read but neither write nor delete
// (POSIX has no such mode: there other handles are not restricted).
// Only regular files open: a folder, pipe, socket or device is refused as
// the platform refuses a file it cannot open, and is never opened in a way
// that could wait (a pipe without a writer would block a reader forever).
FileHandle OpenFile(const char* path, FileAccess access, FileDisposition disposition);
FileHandle OpenFile(const WideChar* path, FileAccess access, FileDisposition disposition);

// The same, for the files the library keeps in its own folder and replaces:
// only a file the path names directly opens. A symbolic link, junction or
// other reparse point at the path is refused, not followed, and so is a file
// with a second name (a hard link made to a file elsewhere).
FileHandle OpenOwnFile(const char* path, FileAccess access, FileDisposition disposition);

// True when the path names anything at all: a file, a folder, a link
// (whether or not it points anywhere).
bool EntryExists(const char* path);
void CloseFile(FileHandle file);

// One platform transfer; done receives the bytes moved, also on failure.
bool ReadFile(FileHandle file, void* buffer, std::uint32_t size, std::uint32_t* done);
bool WriteFile(FileHandle file, const void* buffer, std::uint32_t size, std::uint32_t* done);
bool SeekFile(FileHandle file, std::int64_t offset, SeekOrigin origin, std::uint64_t* position);
bool GetFileSize(FileHandle file, std::uint64_t* size);

bool DeleteFile(const char* path);
bool RemoveDirectory(const char* path);
bool CreateDirectory(const char* path);

struct DirectoryEntry {
  std::string name;
  bool is_directory = false;
  bool is_link = false;  // symbolic link or junction: never followed by the library
};

// The entries of a folder, without "." and "..", in the platform's order.
bool ListDirectory(const char* folder, std::vector<DirectoryEntry>* entries);

// What tells whether a folder's entries may have changed: which folder it is
// and the times the system keeps for it. Two equal stamps of one path mean
// no entry was added, removed or renamed in between, provided the later
// change came at least kFolderStampStep after the earlier stamp's times
// (file systems keep those times in steps; FAT's are 2 s).
struct FolderStamp {
  std::uint64_t identity[2] = {0, 0};  // device and file number; the creation time on Windows
  std::int64_t changed[2] = {0, 0};    // the times of its last changes, in ns of the file clock
  bool operator==(const FolderStamp& other) const {
    return identity[0] == other.identity[0] && identity[1] == other.identity[1] && changed[0] == other.changed[0] &&
           changed[1] == other.changed[1];
  }
};
inline constexpr std::int64_t kFolderStampStep = 2'000'000'000;

// False when the path is not a folder (a link to one counts as the folder).
bool GetFolderStamp(const char* folder, FolderStamp* stamp);
// Whether the folder's file system keeps such stamps: a local one that sets
// a folder's times whenever its entries change. Elsewhere (FAT, network
// shares, file systems in user space) equal stamps prove nothing.
bool FolderStampsAreKept(const char* folder);
// The clock the file system's times come from, now, in ns.
std::int64_t FileClockNow();
// For tests: FileClockNow runs this many ns ahead, so that folders made just
// now pass for old ones. 0 restores it.
void SetFileClockOffsetForTesting(std::int64_t offset);
std::int64_t FileClockOffsetForTesting();

// Whether a file that already has the name is replaced or kept.
enum class ExistingFile { Replace, Keep };

enum class ReplaceOutcome {
  Done,
  NotCreated,  // no new file could be made, or it could not take the name
  NotWritten,  // a write or the flush to disk failed
  Kept,        // ExistingFile::Keep and the name was taken
};

// Writes data as the whole content of path without ever cutting what is
// there: into a new file beside it in the same folder, flushed to disk, then
// renamed to path in one step. Until that step the old file stays whole; a
// failure removes the new file and leaves the old one. The rename replaces a
// link at path itself, never what it points at; a folder or other entry
// that is not a file, or a file that could not be written in place (read
// only), is never replaced. Saves inside one process take turns,
// so the later one decides the content. An allocation failure throws
// std::bad_alloc before anything is made.
ReplaceOutcome WriteFileByRename(const char* path, const void* data, std::size_t size,
                                 ExistingFile existing = ExistingFile::Replace);

// Whether a folder entry's name is that of a new file WriteFileByRename
// makes: "<name>.<process>-<count>.quvax-new". No reader takes such a name.
bool IsRenameLeftover(const char* name);

// Removes the new files of writes that never reached their rename (the
// process ended first) from a folder: those whose process has ended, and
// any older than kRenameLeftoverAge, whose writer cannot still be at work.
void RemoveRenameLeftovers(const char* folder);
inline constexpr std::int64_t kRenameLeftoverAge = 3600'000'000'000;

// The platform path a library path stands for. On POSIX "X:..." maps to
// $QUVAX_ROOT/drive_x/... (QUVAX_ROOT defaults to $HOME/.quvax) with
// backslashes read as separators, "." and ".." resolved as Windows resolves
// them: ".." at the drive's root stays there, so no drive path leaves its
// drive_x folder. On Windows the path is used as given.
std::string NativePath(const char* path);

// For tests: DeleteFile fails for every path the filter accepts, as for a
// file another program holds open. Null removes the filter.
using DeleteFailureFilter = bool (*)(const char* path);
void SetDeleteFailureForTesting(DeleteFailureFilter filter);
bool DeleteRefusedForTesting(const char* path);

// For tests: while set, WriteFile moves nothing and fails, as on a full disk.
void SetWriteFailureForTesting(bool fail);
bool WriteRefusedForTesting();

// For tests: WriteFile moves at most this many bytes more in all, then
// stops short and fails, as a disk that fills up. The largest value lifts it.
void LimitWritesForTesting(std::uint64_t bytes);
// Counts the bytes of one write; what the limit lets through of size.
std::uint32_t WriteAllowanceForTesting(std::uint32_t size);

// For tests: the step of WriteFileByRename that fails, as the system would
// fail it; None fails none.
enum class RenameStep { None, Create, Flush, Rename };
void FailRenameStepForTesting(RenameStep step);
bool RenameStepRefusedForTesting(RenameStep step);

// For tests: the nth ReadFile from now (1 for the next) moves nothing and
// fails, as on a bad sector; the ones after it read again. 0 fails none.
void FailReadForTesting(std::uint64_t nth);
// Counts one read; true when it is the one to fail.
bool ReadRefusedForTesting();

// UTF-16 to UTF-8, unpaired surrogates replaced by U+FFFD.
std::string WideToUtf8(const WideChar* text);

}  // namespace quvax::platform
