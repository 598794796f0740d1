// The lens-correction image an '.AUM' reference builds for its camera from
// camera container B: B's entries that the master does not know, carried
// over with their blocks, then one entry per master record the camera is to
// hold, each with a lens block made from the record. The parser's members
// (container B, the write list, the build) are in camera_image_builder.cpp;
// the layout itself is the camera block codec's.
#pragma once

#include <cstdint>

#include "framework/result_codes.h"
#include "lensdata/camera/camera_block.h"

class DaxLensCorrectionData;

// Whether lens blocks of this header's size hold the 32-byte lens data
// header and every table it declares: the master's blocks are written only then.
bool LensBlocksHoldTables(const CameraBlockHeader& header);

// The lens block of a master record for a container of this header, into
// block (the header's lens-block size, which LensBlocksHoldTables has
// accepted): the lens data header (lens ids 0 for 8-byte entries), then
// each table the header declares, in order. 100 when a table's own size is
// not the declared one (as much of it as both allow is copied, the rest of
// its place zero); else 0.
DaxResult MakeMasterLensBlock(const DaxLensCorrectionData& record, const CameraBlockHeader& header,
                              std::uint8_t* block);
