/*
 * Reads files whole into a WholeFile and writes them whole through a rename. ReadWholeFile and its
 * throwing form open through OpenFileToRead and report only open, size and memory failures, so
 * their callers compare delivered with the size of bytes. ReadOwnFile takes the link-refusing
 * stream instead and makes that comparison itself. Both writers share WriteByRename and differ
 * just in what happens to a file already there.
 */
#include "framework/whole_file.h"

#include <memory>
#include <new>

#include "framework/win_file_stream.h"
#include "platform/file.h"

DaxResult OpenFileToRead(const char* path, WinFileStreamPtr* stream, std::uint64_t* length) {
  DaxResult opened = kDaxOk;
  *stream = OpenWinFileStream(path, kAccessRead, kOpenExisting, &opened);
  if (!*stream) return opened;
  // A failed length query counts as an empty file here, whereas ReadOwnFile answers kUnreadable.
  if (!(*stream)->GetLength64(length)) *length = 0;
  return *length > kMaxWholeFileSize ? kErrReadFailed : kDaxOk;
}

DaxResult ReadWholeFile(const char* path, WholeFile* out) {
  out->bytes.clear();
  out->delivered = 0;
  WinFileStreamPtr stream;
  std::uint64_t length = 0;
  const DaxResult opened = OpenFileToRead(path, &stream, &length);
  if (opened != kDaxOk) return opened;
  try {
    out->bytes.assign(static_cast<std::size_t>(length), 0);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  if (length != 0) stream->Read(static_cast<std::uint32_t>(length), out->bytes.data(), &out->delivered);
  return kDaxOk;
}

DaxResult ReadWholeFileOrThrow(const char* path, WholeFile* out) {
  const DaxResult read = ReadWholeFile(path, out);
  if (read == kErrNoMemory) throw std::bad_alloc();
  return read;
}

OwnFileRead ReadOwnFile(const char* path, WholeFile* out) {
  out->bytes.clear();
  out->delivered = 0;
  WinFileStreamPtr stream = OpenOwnFileForReading(path);
  // The name is looked up only after the open failed, so a file that is there but refused is not
  // taken for a missing one.
  if (!stream) return quvax::platform::EntryExists(path) ? OwnFileRead::kUnreadable : OwnFileRead::kMissing;
  std::uint64_t length = 0;
  if (!stream->GetLength64(&length) || length > kMaxWholeFileSize) return OwnFileRead::kUnreadable;
  out->bytes.assign(static_cast<std::size_t>(length), 0);
  if (length == 0) return OwnFileRead::kWhole;
  const DaxResult read = stream->Read(static_cast<std::uint32_t>(length), out->bytes.data(), &out->delivered);
  // A read may succeed and still stop short, so the count is compared as well.
  return read == kDaxOk && out->delivered == length ? OwnFileRead::kWhole : OwnFileRead::kUnreadable;
}

namespace {

DaxResult WriteByRename(const char* path, const std::uint8_t* data, std::size_t size,
                        quvax::platform::ExistingFile existing) {
  using quvax::platform::ReplaceOutcome;
  // Sizes above 32 bits are refused before anything is written; a null path is reported first, as
  // a failed open.
  if (path == nullptr || size > 0xFFFFFFFFu) return path == nullptr ? kErrOpenFailed : kErrWriteFailed;
  try {
    switch (quvax::platform::WriteFileByRename(path, data, size, existing)) {
      case ReplaceOutcome::Done: return kDaxOk;
      case ReplaceOutcome::NotWritten: return kErrWriteFailed;
      case ReplaceOutcome::Kept: return kErrFileExists;
      case ReplaceOutcome::NotCreated: break;
    }
    return kErrOpenFailed;
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
}

}  // namespace

DaxResult WriteWholeFile(const char* path, const std::uint8_t* data, std::size_t size) {
  return WriteByRename(path, data, size, quvax::platform::ExistingFile::Replace);
}

DaxResult WriteWholeFileIfMissing(const char* path, const std::uint8_t* data, std::size_t size) {
  return WriteByRename(path, data, size, quvax::platform::ExistingFile::Keep);
}
