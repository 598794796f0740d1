#include "framework/whole_file.h"

#include <memory>
#include <new>

#include "framework/win_file_stream.h"


DaxResult ReadWholeFile(const char* path, WholeFile* out) {
  out->bytes.clear();
  out->delivered = 0;
  DaxResult opened = kDaxOk;
  WinFileStreamPtr stream = OpenWinFileStream(path, kAccessRead, kOpenExisting, &opened);
  if (!stream) return opened;
  std::uint64_t length = 0;
  if (!stream->GetLength64(&length)) length = 0;
  if (length > kMaxWholeFileSize) return kErrReadFailed;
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

DaxResult WriteWholeFile(const char* path, const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFFu) return kErrWriteFailed;
  DaxResult opened = kDaxOk;
  WinFileStreamPtr stream = OpenWinFileStream(path, kAccessWrite, kCreateAlways, &opened);
  if (!stream) return opened;
  std::uint32_t done = 0;
  const DaxResult written = stream->Write(static_cast<std::uint32_t>(size), data, &done);
  return written == kDaxOk && done == size ? kDaxOk : kErrWriteFailed;
}
