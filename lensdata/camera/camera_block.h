// CameraCorrectionBlock: the block in which a camera keeps the correction
// data of its registered lenses, in four generations (little-endian
// throughout). This pair owns the layout: the constants of each generation,
// the 48-byte header with its sixteen part-size words, the 8- and 16-byte
// entries, the entry-size rule of readers that do not know the generation,
// and the bounded locator of an entry's lens block. The adjust data, the
// container view and the camera image builder all read and write through it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "lensdata/master/master_file.h"

class ByteReader;
class SpanWriter;

inline constexpr std::uint32_t kCameraBlockHeaderSize = 48;
inline constexpr std::uint32_t kCameraEntryTableOffset = 48;  // as the library writes it
inline constexpr std::uint32_t kCameraEntrySize3500 = 8;
inline constexpr std::uint32_t kCameraEntrySize3900 = 16;
inline constexpr std::uint32_t kCameraPartSizeWords = 16;

// The parts of a lens block, in the order they follow each other.
inline constexpr std::uint32_t kCameraLensHeaderSize = 32;
inline constexpr std::uint32_t kCameraIlluminationSize = 832;   // 416 u16, table 0x2001
inline constexpr std::uint32_t kCameraOpenFNumberSize = 16;     // 4 u32, block 0x2002
inline constexpr std::uint32_t kCameraDistortionSize = 224;     // 112 u16, table 0x2012
inline constexpr std::uint32_t kCameraChromaticSize = 1600;     // 800 u16, table 0x2013
inline constexpr std::uint32_t kCameraLensBlockSize3500 =
    kCameraLensHeaderSize + kCameraIlluminationSize + kCameraOpenFNumberSize;
inline constexpr std::uint32_t kCameraLensBlockSize3900 =
    kCameraLensBlockSize3500 + kCameraDistortionSize + kCameraChromaticSize;
static_assert(kCameraLensBlockSize3500 == 880 && kCameraLensBlockSize3900 == 2704);
static_assert(kCameraLensHeaderSize == kLensDataHeaderSize && kCameraIlluminationSize / 2 == kIlluminationValues &&
              kCameraOpenFNumberSize / 4 == kOpenFNumberValues && kCameraDistortionSize / 2 == kDistortionValues &&
              kCameraChromaticSize / 2 == kChromaticValues, "a lens block carries the master data's tables");

// Version words: the one that (with a 0x2012 size word) marks 16-byte
// entries, and the ones the writers start from before the master data's.
inline constexpr std::uint16_t kCameraFormatVersion3500 = 3500;
inline constexpr std::uint16_t kCameraFormatVersion3900 = 3900;
inline constexpr std::uint16_t kCameraStartVersion3500 = 3501;
inline constexpr std::uint16_t kCameraStartVersion3900 = 3900;

enum class CameraGeneration { k3500, k3900, k3900Ex, k3900Narrow };

// The fixed shape of one generation: hard limits for every writer.
struct CameraGenerationLayout {
  CameraGeneration generation;
  std::uint32_t block_size;
  std::uint32_t entry_size;
  std::uint32_t entry_capacity;
  std::uint32_t lens_area_start;
  std::uint32_t lens_block_size;
  std::uint32_t lens_block_capacity;
  std::uint16_t start_version;
  bool has_3900_tables;  // 0x2012 and 0x2013 follow 0x2001 and 0x2002
};

const CameraGenerationLayout& CameraLayoutOf(CameraGeneration generation);

// The header as stored.
struct CameraBlockHeader {
  std::uint16_t version;
  std::uint16_t entries_in_use;
  std::uint16_t entry_table_offset;
  std::uint16_t entry_capacity;
  std::uint8_t reserved[8];
  // Lens data header, 0x2001, 0x2002, 0x2012, 0x2013, then words the library writes as 0.
  std::uint16_t part_sizes[kCameraPartSizeWords];
};
static_assert(sizeof(CameraBlockHeader) == kCameraBlockHeaderSize, "the header is 48 bytes");
static_assert(offsetof(CameraBlockHeader, entry_capacity) == 6);
static_assert(offsetof(CameraBlockHeader, reserved) == 8);
static_assert(offsetof(CameraBlockHeader, part_sizes) == 16);

// Indexes of the part-size words.
inline constexpr std::size_t kCameraPartLensHeader = 0;   // the word at offset 16
inline constexpr std::size_t kCameraPartIllumination = 1;  // 18
inline constexpr std::size_t kCameraPartOpenFNumber = 2;   // 20
inline constexpr std::size_t kCameraPartDistortion = 3;  // the word at offset 22
inline constexpr std::size_t kCameraPartChromatic = 4;     // 24

// An entry of the 3500 generation.
struct CameraEntry3500 {
  std::uint16_t lens_id;
  std::uint16_t focal_length;  // a prime lens's; 0 for a zoom
  std::uint32_t block_offset;  // from the start of the lens area
};
static_assert(sizeof(CameraEntry3500) == kCameraEntrySize3500, "a 3500 entry is 8 bytes");
static_assert(offsetof(CameraEntry3500, block_offset) == 4);

// An entry of the 3900 family.
struct CameraEntry3900 {
  std::uint16_t lens_id_low;
  std::uint16_t focal_length;
  std::uint16_t extender_code;  // CameraExtenderCode
  std::uint16_t flag80;         // 1 when the lens flags carry 0x80
  std::uint16_t lens_id_high;
  std::uint16_t reserved;
  std::uint32_t block_offset;
};
static_assert(sizeof(CameraEntry3900) == kCameraEntrySize3900, "a 3900 entry is 16 bytes");
static_assert(offsetof(CameraEntry3900, extender_code) == 4);
static_assert(offsetof(CameraEntry3900, lens_id_high) == 8);
static_assert(offsetof(CameraEntry3900, block_offset) == 12);

// Each reader answers false (and a zeroed value) when the bytes run out.
bool ReadCameraBlockHeader(ByteReader* in, CameraBlockHeader* header);
void WriteCameraBlockHeader(const CameraBlockHeader& header, SpanWriter* out);
bool ReadCameraEntry(ByteReader* in, CameraEntry3500* entry);
bool ReadCameraEntry(ByteReader* in, CameraEntry3900* entry);
void WriteCameraEntry(const CameraEntry3500& entry, SpanWriter* out);
void WriteCameraEntry(const CameraEntry3900& entry, SpanWriter* out);

// One lens block, numbers in host order: the 32-byte lens data header of
// the master data format (stored little-endian here, the wide end first),
// then the master data's tables at fixed places; the 3900 family's blocks
// also carry the distortion and chromatic tables (the colour-blur bytes
// never reach a camera).
struct CameraLensBlock {
  LensDataHeaderFields header;
  MasterTables tables;
};

// From the reader's position, in its byte order; false (the reader failed)
// when the block does not fit.
bool ReadCameraLensBlock(ByteReader* in, bool has_3900_tables, CameraLensBlock* block);
// The header passes through scratch (the master format's header writer
// appends), which a caller writing many blocks may lend.
void WriteCameraLensBlock(const LensDataHeaderFields& header, const MasterTables& tables, bool has_3900_tables,
                          SpanWriter* out, std::vector<std::uint8_t>* scratch = nullptr);

// The header a writer of the generation starts from: version, entry-table
// offset 48, the given capacity and the part sizes; no entries in use.
CameraBlockHeader MakeCameraBlockHeader(const CameraGenerationLayout& layout, std::uint16_t version,
                                        std::uint16_t entry_capacity);

// For a reader that does not know the generation: 16-byte entries when the
// version word is 3900 and the 0x2012 size word is not 0, else 8.
std::uint32_t CameraEntrySizeOf(const CameraBlockHeader& header);
// The sum of the sixteen part-size words.
std::uint32_t CameraLensBlockSizeOf(const CameraBlockHeader& header);

// Where the entries and lens blocks of a block lie, as its header says,
// in 64-bit numbers so that no camera word can wrap them.
struct CameraBlockShape {
  std::uint64_t entry_table_offset;
  std::uint64_t entry_size;
  std::uint64_t entry_capacity;
  std::uint64_t entries_in_use;
  std::uint64_t lens_area_start;  // just after the whole entry table
  std::uint64_t lens_block_size;
};

CameraBlockShape CameraBlockShapeOf(const CameraBlockHeader& header, std::uint32_t entry_size,
                                    std::uint32_t lens_block_size);
// True when entries 0 .. in use - 1 all lie inside size bytes.
bool CameraEntriesInside(const CameraBlockShape& shape, std::uint64_t size);
// The start of the lens block at block_offset from the lens area, when all
// of its lens_block_size bytes lie inside size bytes.
bool LocateCameraLensBlock(const CameraBlockShape& shape, std::uint32_t block_offset, std::uint64_t size,
                           std::uint64_t* start);
