// The download and version status an '.LDT' reference adds to every lens
// information block it hands out: whether the lens's per-lens file is in the
// download folder (listed afresh for each block, unless the folder is
// provably unchanged since a kept listing), and whether the camera's, the
// file's and the dictionary's data versions say newer data exists. The
// parser runs the camera's part (its ZTA list) first; this pair the rest.
#pragma once

#include <cstdint>

#include "interface/quvax.h"

// Status values of a completed block.
inline constexpr std::uint32_t kLensStatusNone = 0;             // not in the camera's ZTA list, no file
inline constexpr std::uint32_t kLensStatusInCamera = 1;         // in the ZTA list, no file
inline constexpr std::uint32_t kLensStatusDownloaded = 2;       // a file, not in the ZTA list
inline constexpr std::uint32_t kLensStatusInCameraAndFile = 3;  // both
inline constexpr std::uint32_t kLensStatusNewerFile = 4;        // the file is newer than the camera's data
inline constexpr std::uint32_t kLensStatusNewerData = 5;        // the dictionary knows newer data

// Versions at or below this are not taken as newer data.
inline constexpr std::int32_t kLensVersionThreshold = 10;

// The data code in the low half of a block's lens-id-and-code word.
inline std::uint32_t BlockDataCode(const LensInfoRecord& block) { return block.lens_id_data_code & 0xFFFF; }

// The partner whose file must also be downloaded for a file of this code to
// count; 0 for a code that needs none.
std::uint32_t DownloadPartnerOf(std::uint32_t data_code);

// The data version of the dictionary's first record of this data code; 0
// when none has it (and for code 0, which names no data).
std::uint32_t FindLensDataVersion(std::uint32_t data_code);

// Looks through the download folder's "*.bin" files: when one names the
// block's data code (its leading number; "0034.bin" names 34), the version
// word of the first in ListFiles' order is read into file_version (0 when
// unreadable) and, its partner present when it needs one, the status becomes 2 from 0 and 3 otherwise. file_version is
// 0 when no file names the code. Without memory to read the file it throws
// std::bad_alloc, the block as it was.
void UpdateLensDownloadStatus(LensInfoRecord* block, std::uint32_t* file_version);

// The download part and the version comparisons, on a block whose status
// the camera's ZTA list has set (1 in the list, 0 not) with the camera's
// data version of the lens.
void CompleteDownloadAndVersionStatus(LensInfoRecord* block, std::uint32_t camera_version);
