// The body of QuvaxGetCameraZTA: what the builder is asked for, derived from
// one lens's LensInfoRecord and the download folder, then the build itself,
// without a reference.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/result_codes.h"
#include "interface/quvax.h"

// The source path is formed in a buffer of this size, its NUL included.
inline constexpr std::size_t kZtaSourcePathBuffer = 260;

struct ZtaRequest {
  std::string source_path;     // download folder "/" data code ".bin"
  std::int32_t extender_code;  // ZtaExtenderCode, or -1 for every entry of the file
  std::int32_t lens_id;
  std::int32_t variant;
};

// -1 for a lens whose flags take every entry; else by extender kind and flags.
std::int32_t ZtaExtenderCodeOf(const LensInfoRecord& info);

// 0, or 96 when the source path would not fit its buffer: a cut path would
// name another file.
DaxResult MakeZtaRequest(const LensInfoRecord& info, const std::string& download_folder, ZtaRequest* request);

DaxResult BuildCameraZtaForHost(const LensInfoRecord& info, const char* path);
