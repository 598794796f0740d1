/*
 * Implements a file stream on platform file handles. Construction opens nothing; Open turns the
 * stored access and disposition codes into platform values, takes the handle and moves to the
 * start, and until it succeeds the reads, writes, seeks and position queries answer
 * kErrStreamNotOpen. The destructor closes the handle. The free functions at the end build a
 * stream, open it and hand it over only when that worked, so a stream they return is ready to use.
 */
#include "framework/win_file_stream.h"

#include "framework/dax_exception.h"

#include <new>

namespace platform = quvax::platform;

namespace {

// Pairs the platform's disposition with the code Open returns when the platform gives no file.
struct OpenCode {
  platform::FileDisposition disposition;
  DaxResult refused;
};

// Indexed by the disposition code; the failure code depends only on it.
constexpr OpenCode kOpenCodes[] = {
    {platform::FileDisposition::CreateNew, kErrFileExists},
    {platform::FileDisposition::CreateAlways, kErrOpenFailed},
    {platform::FileDisposition::OpenExisting, kErrFileNotFound},
    {platform::FileDisposition::OpenAlways, kErrOpenFailed},
    {platform::FileDisposition::TruncateExisting, kErrFileNotFound},
};

}  // namespace

CWinFileStream::CWinFileStream(const char* path, std::uint32_t access, std::uint32_t disposition)
    : CDaxFileStream(path, access, disposition), file_(platform::kInvalidFile), wide_path_{} {}

CWinFileStream::CWinFileStream(const DaxWideChar* path, std::uint32_t access, std::uint32_t disposition)
    : CDaxFileStream(path, access, disposition), file_(platform::kInvalidFile), wide_path_{} {
  if (path == nullptr) return;
  std::uint32_t length = 0;
  while (length < kMaxPathChars && path[length] != 0) ++length;
  // A wide path without a terminator in its first kMaxPathChars characters is dropped whole, never
  // cut, so Open cannot reach a different file by a shortened name.
  if (length >= kMaxPathChars) return;
  for (std::uint32_t i = 0; i <= length; ++i) wide_path_[i] = path[i];
}

CWinFileStream::~CWinFileStream() {
  if (IsOpen()) platform::CloseFile(file_);
}

DaxResult CWinFileStream::Open() {
  try {
    const std::uint32_t disposition = GetDisposition();
    // The disposition indexes kOpenCodes, so its range is checked first. The exceptions thrown
    // here are caught below and become the return code.
    if (disposition >= sizeof(kOpenCodes) / sizeof(kOpenCodes[0])) throw CDaxException(kErrBadOpenCode);
    platform::FileAccess access;
    switch (GetAccess()) {
      case kAccessRead: access = platform::FileAccess::Read; break;
      case kAccessWrite: access = platform::FileAccess::Write; break;
      case kAccessReadWrite: access = platform::FileAccess::ReadWrite; break;
      default: throw CDaxException(kErrBadOpenCode);
    }
    const OpenCode& code = kOpenCodes[disposition];
    const char* narrow = GetPath();
    platform::FileHandle file = platform::kInvalidFile;
    // The narrow path wins when both are set, and links are refused only on this branch. With both
    // paths empty the file stays invalid and the disposition's own code is returned.
    if (narrow[0] != '\0') {
      file = refuse_links_ ? platform::OpenOwnFile(narrow, access, code.disposition)
                           : platform::OpenFile(narrow, access, code.disposition);
    } else if (wide_path_[0] != 0) {
      file = platform::OpenFile(wide_path_, access, code.disposition);
    }
    if (file == platform::kInvalidFile) throw CDaxException(code.refused);
    // The earlier file is closed only once the new one is open, so a failed second Open leaves the
    // stream on its old file.
    if (IsOpen()) platform::CloseFile(file_);
    file_ = file;
    ClearCancelled();
    platform::SeekFile(file_, 0, platform::SeekOrigin::Begin, nullptr);
    return kDaxOk;
  } catch (const CDaxException& e) {
    return e.GetCode();
  }
}

DaxResult CWinFileStream::Read(std::uint32_t size, void* buffer, std::uint32_t* done) {
  if (!IsOpen()) return kErrStreamNotOpen;
  std::uint32_t moved = 0;
  // A null buffer passes only with size 0; otherwise nothing is moved and done receives 0.
  const bool ok = buffer != nullptr || size == 0 ? platform::ReadFile(file_, buffer, size, &moved) : false;
  if (done != nullptr) *done = moved;
  return ok ? kDaxOk : kErrReadFailed;
}

DaxResult CWinFileStream::Write(std::uint32_t size, const void* buffer, std::uint32_t* done) {
  if (!IsOpen()) return kErrStreamNotOpen;
  std::uint32_t moved = 0;
  const bool ok = buffer != nullptr || size == 0 ? platform::WriteFile(file_, buffer, size, &moved) : false;
  if (done != nullptr) *done = moved;
  return ok ? kDaxOk : kErrWriteFailed;
}

DaxResult CWinFileStream::Seek(std::int32_t offset, std::uint32_t origin) {
  if (!IsOpen()) return kErrStreamNotOpen;
  if (offset > 0) {
    std::uint32_t position = 0;
    std::uint32_t length = 0;
    const DaxResult result = GetPosition(&position);
    if (result != kDaxOk) return result;
    // GetLength gives 0 for a file of 4 GiB or more, and then the checks below refuse a positive
    // offset from any known origin.
    GetLength(&length);
    // In 64 bits: a u32 sum would wrap for large files and let a target past the end pass.
    const auto target = std::uint64_t{position} + static_cast<std::uint64_t>(offset);
    if (origin == kSeekCurrent && target >= length) return kErrSeekBeyondEnd;
    // In a file of 100 bytes offset 99 is accepted and 100 is refused, so a positive offset cannot
    // land exactly at the end.
    if (origin == kSeekBegin && static_cast<std::uint32_t>(offset) >= length) return kErrSeekBeyondEnd;
    if (origin == kSeekEnd) return kErrSeekBeyondEnd;
  }
  platform::SeekOrigin from;
  switch (origin) {
    case kSeekCurrent: from = platform::SeekOrigin::Current; break;
    case kSeekBegin: from = platform::SeekOrigin::Begin; break;
    case kSeekEnd: from = platform::SeekOrigin::End; break;
    default: return kErrSeekFailed;
  }
  return platform::SeekFile(file_, std::int64_t{offset}, from, nullptr) ? kDaxOk : kErrSeekFailed;
}

DaxResult CWinFileStream::GetPosition(std::uint32_t* position) {
  if (!IsOpen()) return kErrStreamNotOpen;
  std::uint64_t where = 0;
  if (!platform::SeekFile(file_, 0, platform::SeekOrigin::Current, &where)) return kErrPositionFailed;
  if (position != nullptr) *position = static_cast<std::uint32_t>(where);
  return kDaxOk;
}

DaxResult CWinFileStream::GetLength(std::uint32_t* length) {
  if (length == nullptr) return kDaxOk;
  *length = 0;
  std::uint64_t size = 0;
  // Failure also answers kDaxOk with 0, which looks like an empty file; GetLength64 returns false
  // instead.
  if (!IsOpen() || !platform::GetFileSize(file_, &size)) return kDaxOk;
  // The whole-file readers trust this length: a truncated low half would
  // pass a prefix off as the file.
  if (size <= 0xFFFFFFFFull) *length = static_cast<std::uint32_t>(size);
  return kDaxOk;
}

const DaxWideChar* CWinFileStream::GetWidePath() { return wide_path_; }

bool CWinFileStream::GetLength64(std::uint64_t* length) {
  return IsOpen() && length != nullptr && platform::GetFileSize(file_, length);
}

WinFileStreamPtr OpenWinFileStream(const char* path, std::uint32_t access, std::uint32_t disposition, DaxResult* code) {
  WinFileStreamPtr stream(new (std::nothrow) CWinFileStream(path, access, disposition));
  *code = stream ? stream->Open() : kErrNoMemory;
  // A stream that did not open is released here, so the result is null exactly when code is not
  // kDaxOk.
  if (*code != kDaxOk) stream.reset();
  return stream;
}

WinFileStreamPtr OpenWinFileStreamOrThrow(const char* path, std::uint32_t access, std::uint32_t disposition,
                                          DaxResult* code) {
  WinFileStreamPtr stream = OpenWinFileStream(path, access, disposition, code);
  if (*code == kErrNoMemory) throw std::bad_alloc();
  return stream;
}

WinFileStreamPtr OpenOwnFileForReading(const char* path) {
  WinFileStreamPtr stream(new CWinFileStream(path, kAccessRead, kOpenExisting));
  // Open reads this flag, so it must be set before.
  stream->RefuseLinks();
  if (stream->Open() != kDaxOk) stream.reset();
  return stream;
}
