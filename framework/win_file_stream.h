// CWinFileStream: the file stream the library makes for every file it reads
// or writes, on the platform file layer. The file closes when the stream is
// destroyed; there is no separate close.
#pragma once

#include <memory>

#include "framework/file_stream.h"

class CWinFileStream : public CDaxFileStream {
 public:
  CWinFileStream(const char* path, std::uint32_t access, std::uint32_t disposition);
  CWinFileStream(const DaxWideChar* path, std::uint32_t access, std::uint32_t disposition);
  ~CWinFileStream() override;

  DaxResult Open() override;
  DaxResult Read(std::uint32_t size, void* buffer, std::uint32_t* done) override;
  DaxResult Write(std::uint32_t size, const void* buffer, std::uint32_t* done) override;
  // A positive offset must stay before the end; zero and negative ones go to the platform.
  DaxResult Seek(std::int32_t offset, std::uint32_t origin) override;
  DaxResult GetPosition(std::uint32_t* position) override;
  // 0 when not open, when the size query fails, and for files of 4 GiB or more.
  DaxResult GetLength(std::uint32_t* length) override;
  virtual const DaxWideChar* GetWidePath();  // 47

  // The whole 64-bit size, for readers that must refuse what GetLength cannot tell.
  bool GetLength64(std::uint64_t* length);

  bool IsOpen() const { return file_ != quvax::platform::kInvalidFile; }

  // Before Open, for a file the library keeps in its own folder: only a file
  // the path names directly opens, never one through a link or a second name.
  void RefuseLinks() { refuse_links_ = true; }

 private:
  quvax::platform::FileHandle file_;
  DaxWideChar wide_path_[kMaxPathChars];
  bool refuse_links_ = false;
};

// A stream the library made for one operation; going out of scope drops its
// hold, which closes the file.
struct WinFileStreamRelease {
  void operator()(CWinFileStream* stream) const { stream->InternalRelease(); }
};
using WinFileStreamPtr = std::unique_ptr<CWinFileStream, WinFileStreamRelease>;

// A new stream over path, opened; none when it cannot be, with code saying
// why (3 without memory for the stream, else the open code).
WinFileStreamPtr OpenWinFileStream(const char* path, std::uint32_t access, std::uint32_t disposition, DaxResult* code);

// The same for callers whose answer has no room for 3 (a length, a flag):
// a stream that cannot be allocated throws std::bad_alloc, as new would,
// instead of passing for a file that does not open.
WinFileStreamPtr OpenWinFileStreamOrThrow(const char* path, std::uint32_t access, std::uint32_t disposition,
                                          DaxResult* code);

// A stream over a file the library keeps in its own folder, opened for
// reading with links refused (RefuseLinks); none when it does not open. No
// memory for the stream throws std::bad_alloc.
WinFileStreamPtr OpenOwnFileForReading(const char* path);
