// Reading a file whole, the way the library's readers take their input (but
// the lens lists, which read the dictionary store a piece at a time, see
// lensdata/store/store_file.h): one open (read access, open existing), one
// length query, one read; and
// writing one whole, into a new file renamed over the old one, so that a
// write that fails never leaves the old file cut.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/result_codes.h"
#include "framework/win_file_stream.h"

// The largest file a reader takes: lengths travel as signed 32-bit values.
inline constexpr std::uint64_t kMaxWholeFileSize = 0x7FFFFFFF;

struct WholeFile {
  std::vector<std::uint8_t> bytes;  // the file's length; bytes the read did not deliver are zero
  std::uint32_t delivered = 0;      // bytes the read delivered
};

// The first steps of every such read, whole or in pieces: the open and the
// length. 0 with both, else the open code (3 without memory for the stream)
// or 167 for a file larger than kMaxWholeFileSize.
DaxResult OpenFileToRead(const char* path, WinFileStreamPtr* stream, std::uint64_t* length);

// 0 when the file opened and was read (a short or failed read only shows in
// delivered), else the open code (34 for a missing file), 3 when there is no
// memory for it, or 167 for a file larger than kMaxWholeFileSize.
DaxResult ReadWholeFile(const char* path, WholeFile* out);

// The same, for a reader that falls back to other data when its file is not
// there: no memory for the file is no verdict on it, so that throws
// std::bad_alloc instead of answering 3.
DaxResult ReadWholeFileOrThrow(const char* path, WholeFile* out);

// How a file that the library keeps in its data folder and replaces stood
// when it was read, so that only a file that is not there is replaced by
// what a reader makes of nothing.
enum class OwnFileRead {
  kWhole,       // read whole into out
  kMissing,     // nothing has its name
  kUnreadable,  // there, but not opened or not read whole: a link, a file with a second
                // name, a folder, no permission, over kMaxWholeFileSize, a read error
};
// Reads such a file without following a link; no memory throws std::bad_alloc.
OwnFileRead ReadOwnFile(const char* path, WholeFile* out);

// 0 when every byte was written and the new file took the name, else 163
// when no new file could be made or it could not replace the old one (a
// folder has the name, say), 3 when there is no memory for it, or 168 for a
// write that fails or stops short. On every failure the old file stays as
// it was.
DaxResult WriteWholeFile(const char* path, const std::uint8_t* data, std::size_t size);

// The same for a file written only when nothing has its name yet: 43 when
// something has, and that is left as it is.
DaxResult WriteWholeFileIfMissing(const char* path, const std::uint8_t* data, std::size_t size);
