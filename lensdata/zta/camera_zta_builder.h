// BuildCameraZtaFile: a camera ZTA data file from one downloaded per-lens
// source file, for one lens and extender. Called by QuvaxGetCameraZTA;
// keeps nothing after it returns.
#pragma once

#include <cstdint>

#include "framework/result_codes.h"

// The source's read code (34 missing, 96 malformed, 167, 3); 2 when no entry
// fits the request or a taken entry has no collect row (so always while the
// collect table is empty); then the write's code (96 for a null destination,
// 163, 168); 0 once the file is written. The destination is touched only
// after the whole file is built.
DaxResult BuildCameraZtaFile(const char* source_path, const char* destination_path, std::int32_t extender_code,
                             std::int32_t lens_id, std::int32_t variant);
