// Reading a file whole, the way every reader of the library takes its input:
// one open (read access, open existing), one length query, one read.
#pragma once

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
