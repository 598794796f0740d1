/*
 * Turns camera correction blocks into structures and back, and works out where their entries and
 * lens blocks lie. A fixed table gives the limits of each generation. The reading and writing
 * functions go through the fields in the same order, so a change to one side must be made to the
 * other. To walk a block, its header comes first, then a shape derived from it, the check that the
 * entries fit, and the locating of each lens block.
 */
#include "lensdata/camera/camera_block.h"

#include <cstring>
#include <vector>

#include "framework/byte_order.h"

namespace {

// For the first row: 48 + 8 * 128 + 880 * 40 = 48 + 1024 + 35200 = 36272.
constexpr std::uint32_t BlockSize(std::uint32_t entry_size, std::uint32_t entries, std::uint32_t lens_block_size,
                                  std::uint32_t lens_blocks) {
  return kCameraBlockHeaderSize + entry_size * entries + lens_block_size * lens_blocks;
}

// CameraLayoutOf uses the enum value as the index, so the rows must stay in the order of
// CameraGeneration.
constexpr CameraGenerationLayout kLayouts[] = {
    {CameraGeneration::k3500, BlockSize(8, 128, 880, 40), 8, 128, 1072, 880, 40, kCameraStartVersion3500, false},
    {CameraGeneration::k3900, BlockSize(16, 128, 2704, 40), 16, 128, 2096, 2704, 40, kCameraStartVersion3900, true},
    {CameraGeneration::k3900Ex, BlockSize(16, 64, 2704, 20), 16, 64, 1072, 2704, 20, kCameraStartVersion3900, true},
    {CameraGeneration::k3900Narrow, BlockSize(16, 64, 2704, 20), 16, 64, 1072, 2704, 20, kCameraStartVersion3900,
     true},
};
static_assert(kLayouts[0].block_size == 36272 && kLayouts[1].block_size == 110256 && kLayouts[2].block_size == 55152);
static_assert(kLayouts[0].lens_area_start == kCameraBlockHeaderSize + 8 * 128);
static_assert(kLayouts[1].lens_area_start == kCameraBlockHeaderSize + 16 * 128);
static_assert(kLayouts[2].lens_area_start == kCameraBlockHeaderSize + 16 * 64);
static_assert(kLayouts[0].lens_block_size == kCameraLensBlockSize3500);
static_assert(kLayouts[1].lens_block_size == kCameraLensBlockSize3900);

}  // namespace

const CameraGenerationLayout& CameraLayoutOf(CameraGeneration generation) {
  return kLayouts[static_cast<int>(generation)];
}

// The reader's state is checked once, after the last field; a short header is zeroed whole, so
// that no half-read count or offset is left in it.
bool ReadCameraBlockHeader(ByteReader* in, CameraBlockHeader* header) {
  header->version = in->U16();
  header->entries_in_use = in->U16();
  header->entry_table_offset = in->U16();
  header->entry_capacity = in->U16();
  in->Bytes(header->reserved, sizeof header->reserved);
  in->U16s(header->part_sizes, kCameraPartSizeWords);
  if (!in->ok()) std::memset(header, 0, sizeof *header);
  return in->ok();
}

void WriteCameraBlockHeader(const CameraBlockHeader& header, SpanWriter* out) {
  out->U16(header.version);
  out->U16(header.entries_in_use);
  out->U16(header.entry_table_offset);
  out->U16(header.entry_capacity);
  out->Bytes(header.reserved, sizeof header.reserved);
  out->U16s(header.part_sizes, kCameraPartSizeWords);
}

bool ReadCameraEntry(ByteReader* in, CameraEntry3500* entry) {
  entry->lens_id = in->U16();
  entry->focal_length = in->U16();
  entry->block_offset = in->U32();
  return in->ok();
}

// Six words and a 32-bit offset make the 16 bytes; the id's high word stands apart from its low
// one, after the flag.
bool ReadCameraEntry(ByteReader* in, CameraEntry3900* entry) {
  entry->lens_id_low = in->U16();
  entry->focal_length = in->U16();
  entry->extender_code = in->U16();
  entry->flag80 = in->U16();
  entry->lens_id_high = in->U16();
  entry->reserved = in->U16();
  entry->block_offset = in->U32();
  return in->ok();
}

void WriteCameraEntry(const CameraEntry3500& entry, SpanWriter* out) {
  out->U16(entry.lens_id);
  out->U16(entry.focal_length);
  out->U32(entry.block_offset);
}

void WriteCameraEntry(const CameraEntry3900& entry, SpanWriter* out) {
  out->U16(entry.lens_id_low);
  out->U16(entry.focal_length);
  out->U16(entry.extender_code);
  out->U16(entry.flag80);
  out->U16(entry.lens_id_high);
  out->U16(entry.reserved);
  out->U32(entry.block_offset);
}

bool ReadCameraLensBlock(ByteReader* in, bool has_3900_tables, CameraLensBlock* block) {
  const std::uint64_t size = has_3900_tables ? kCameraLensBlockSize3900 : kCameraLensBlockSize3500;
  // A block that does not fit is skipped whole, which leaves the reader failed and the structure
  // untouched.
  if (in->remaining() < size) {
    in->Skip(size);
    return false;
  }
  ReadLensDataHeader(in, &block->header);
  MasterTables& t = block->tables;
  in->U16s(t.illumination, kIlluminationValues);
  in->U32s(t.open_fnumber, kOpenFNumberValues);
  // Without these tables the distortion and chromatic arrays keep what they held, so callers must
  // not take them for data of this block.
  if (has_3900_tables) {
    in->U16s(t.distortion, kDistortionValues);
    in->U16s(t.chromatic, kChromaticValues);
  }
  return in->ok();
}

void WriteCameraLensBlock(const LensDataHeaderFields& header, const MasterTables& tables, bool has_3900_tables,
                          SpanWriter* out, std::vector<std::uint8_t>* scratch) {
  const std::uint64_t size = has_3900_tables ? kCameraLensBlockSize3900 : kCameraLensBlockSize3500;
  // The room is tested for the whole block before the first byte, so no part of a block that does
  // not fit is written.
  if (out->remaining() < size) {
    out->Skip(size);
    return;
  }
  std::vector<std::uint8_t> own;
  std::vector<std::uint8_t>* bytes = scratch != nullptr ? scratch : &own;
  // A lent buffer may still hold the previous header, and the header writer appends: without this,
  // the old header would go out in front of the new one.
  bytes->clear();
  ByteWriter header_writer(bytes, out->order());
  WriteLensDataHeader(&header_writer, header);
  out->Bytes(bytes->data(), bytes->size());
  out->U16s(tables.illumination, kIlluminationValues);
  out->U32s(tables.open_fnumber, kOpenFNumberValues);
  if (has_3900_tables) {
    out->U16s(tables.distortion, kDistortionValues);
    out->U16s(tables.chromatic, kChromaticValues);
  }
}

CameraBlockHeader MakeCameraBlockHeader(const CameraGenerationLayout& layout, std::uint16_t version,
                                        std::uint16_t entry_capacity) {
  // Zeroing covers the entry count, the reserved bytes and the unused size words. The sizes set
  // below add up to 880, or to 2704 with 224 and 1600, which CameraLensBlockSizeOf gives back.
  CameraBlockHeader header{};
  header.version = version;
  header.entry_table_offset = kCameraEntryTableOffset;
  header.entry_capacity = entry_capacity;
  header.part_sizes[0] = kCameraLensHeaderSize;
  header.part_sizes[1] = kCameraIlluminationSize;
  header.part_sizes[2] = kCameraOpenFNumberSize;
  if (layout.has_3900_tables) {
    header.part_sizes[kCameraPartDistortion] = kCameraDistortionSize;
    header.part_sizes[4] = kCameraChromaticSize;
  }
  return header;
}

// Version 3900 alone does not decide: with a distortion size of 0 the entries count as 8 bytes,
// with 224 as 16.
std::uint32_t CameraEntrySizeOf(const CameraBlockHeader& header) {
  return header.version == kCameraFormatVersion3900 && header.part_sizes[kCameraPartDistortion] != 0
             ? kCameraEntrySize3900
             : kCameraEntrySize3500;
}

std::uint32_t CameraLensBlockSizeOf(const CameraBlockHeader& header) {
  std::uint32_t sum = 0;
  for (std::uint16_t size : header.part_sizes) sum += size;
  return sum;
}

CameraBlockShape CameraBlockShapeOf(const CameraBlockHeader& header, std::uint32_t entry_size,
                                    std::uint32_t lens_block_size) {
  CameraBlockShape shape{};
  shape.entry_table_offset = header.entry_table_offset;
  shape.entry_size = entry_size;
  shape.entry_capacity = header.entry_capacity;
  shape.entries_in_use = header.entries_in_use;
  // The lens area follows the full capacity, not the entries in use: 64 entries of 16 bytes from
  // 48 put it at 1072 even when 3 are used.
  shape.lens_area_start = shape.entry_table_offset + shape.entry_capacity * shape.entry_size;
  shape.lens_block_size = lens_block_size;
  return shape;
}

bool CameraEntriesInside(const CameraBlockShape& shape, std::uint64_t size) {
  // Every term is at most 2^32, so the sum cannot wrap.
  return shape.entry_table_offset + shape.entries_in_use * shape.entry_size <= size;
}

bool LocateCameraLensBlock(const CameraBlockShape& shape, std::uint32_t block_offset, std::uint64_t size,
                           std::uint64_t* start) {
  const std::uint64_t at = shape.lens_area_start + block_offset;
  // The first test must precede the subtraction, which would wrap for a start beyond the end. In
  // 36272 bytes with the area at 1072, offset 34320 starts at 35392 and leaves exactly 880, so it
  // fits; one byte further does not.
  if (at > size || shape.lens_block_size > size - at) return false;
  *start = at;
  return true;
}
