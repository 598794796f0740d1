// Writing the camera ZTA data file: the target image serialised into one
// buffer (big-endian, grid data little-endian), then written in one piece.
// Used by the builder.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/result_codes.h"
#include "lensdata/zta/camera_zta_target.h"

// The file's bytes: header, each item's header, tables and grid data, the
// end mark; the header's total size long.
void SerializeZtaTarget(const ZtaTargetImage& target, std::vector<std::uint8_t>* out);

// 96 for a null path; 3 without memory for the buffer; the open code (163);
// 168 when the write fails or stops short; else 0. The destination is
// opened (and so truncated) only once the whole buffer is built.
DaxResult WriteZtaTarget(const char* path, const ZtaTargetImage& target);
