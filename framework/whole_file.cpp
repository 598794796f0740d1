#include "framework/whole_file.h"

#include <memory>
#include <new>

#include "framework/win_file_stream.h"

namespace {
struct StreamRelease {
  void operator()(CWinFileStream* stream) const { stream->InternalRelease(); }
};
}  // namespace

DaxResult ReadWholeFile(const char* path, WholeFile* out) {
  out->bytes.clear();
  out->delivered = 0;
  std::unique_ptr<CWinFileStream, StreamRelease> stream(new (std::nothrow)
                                                            CWinFileStream(path, kAccessRead, kOpenExisting));
  if (!stream) return kErrNoMemory;
  const DaxResult opened = stream->Open();
  if (opened != kDaxOk) return opened;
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
