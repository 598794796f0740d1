// Reading a file whole, the way every reader of the library takes its input:
// one open (read access, open existing), one length query, one read; and
// writing one whole, one open (write access, create or truncate), one write.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/result_codes.h"

// The largest file a reader takes: lengths travel as signed 32-bit values.
inline constexpr std::uint64_t kMaxWholeFileSize = 0x7FFFFFFF;

struct WholeFile {
  std::vector<std::uint8_t> bytes;  // the file's length; bytes the read did not deliver are zero
  std::uint32_t delivered = 0;      // bytes the read delivered
};

// 0 when the file opened and was read (a short or failed read only shows in
// delivered), else the open code (34 for a missing file), 3 when there is no
// memory for it, or 167 for a file larger than kMaxWholeFileSize.
DaxResult ReadWholeFile(const char* path, WholeFile* out);

// The same, for a reader that falls back to other data when its file is not
// there: no memory for the file is no verdict on it, so that throws
// std::bad_alloc instead of answering 3.
DaxResult ReadWholeFileOrThrow(const char* path, WholeFile* out);

// 0 when every byte was written, else the open code (163 when the platform
// refuses), 3 when there is no memory for the stream, or 168 for a write
// that fails or stops short.
DaxResult WriteWholeFile(const char* path, const std::uint8_t* data, std::size_t size);
