/*
 * Turns a source file's bytes into a bounded ZtaSourceImage and writes a header or slot back out.
 * ReadZtaSource loads the file for ParseZtaSource, which takes the header, then each entry's
 * words, value block and grid block in turn. The array and grid readers rely on the parser having
 * checked the sizes from ZtaEntryShapeOf first. Reading and writing walk the same member-pointer
 * lists, which keeps their field order equal.
 */
#include "lensdata/zta/camera_zta_source.h"

#include <limits>
#include <new>

#include "framework/byte_order.h"
#include "framework/whole_file.h"

namespace {

constexpr std::uint64_t kMaxBlockSize = std::numeric_limits<std::uint32_t>::max();

// a x b, false once the product passes the limit (never overflowing on the way).
bool MultiplyWithin(std::uint64_t a, std::uint64_t b, std::uint64_t limit, std::uint64_t* product) {
  // Dividing first keeps the product from wrapping: with a = 24 and limit 4294967295, the largest
  // b let through is 178956970. A zero a skips the division and gives 0.
  if (a != 0 && b > limit / a) return false;
  *product = a * b;
  return *product <= limit;
}

// The file's field order, stated once for the reader and the writer: the
// header's four words before its 16 bytes, an entry's fifteen words before
// its 4 bytes, then the entry's tables A, B and C.
constexpr std::uint32_t ZtaSourceHeader::*kHeaderWords[] = {
    &ZtaSourceHeader::data_file_id, &ZtaSourceHeader::version, &ZtaSourceHeader::unused_8,
    &ZtaSourceHeader::entry_count,
};
constexpr std::uint32_t ZtaSourceEntry::*kEntryWords[] = {
    &ZtaSourceEntry::lens_id,          &ZtaSourceEntry::item_code,       &ZtaSourceEntry::extender_code,
    &ZtaSourceEntry::unused_12,        &ZtaSourceEntry::value_block_size, &ZtaSourceEntry::grid_block_size,
    &ZtaSourceEntry::unused_24,        &ZtaSourceEntry::grid_parameter,  &ZtaSourceEntry::grid_edge,
    &ZtaSourceEntry::plane_count,      &ZtaSourceEntry::count_a,         &ZtaSourceEntry::count_b,
    &ZtaSourceEntry::rows_b,           &ZtaSourceEntry::count_c,         &ZtaSourceEntry::rows_c,
};
// Four words and 16 raw bytes make 32, so a word dropped from the list fails the build instead of
// shifting the fields after it.
static_assert(sizeof kHeaderWords / sizeof kHeaderWords[0] * 4 + sizeof ZtaSourceHeader::unused_16 ==
              kZtaSourceHeaderSize);
static_assert(sizeof kEntryWords / sizeof kEntryWords[0] * 4 + sizeof ZtaSourceEntry::unused_60 ==
              kZtaSourceEntrySize);
constexpr std::vector<double> ZtaSourceSlot::*kTables[] = {&ZtaSourceSlot::table_a, &ZtaSourceSlot::table_b,
                                                           &ZtaSourceSlot::table_c};

static_assert(kHeaderWords[1] == &ZtaSourceHeader::version && kZtaSourceVersionEnd == 2 * 4,
              "the version is the header's second word");

void ReadZtaSourceHeader(ByteReader* reader, ZtaSourceHeader* header) {
  for (auto word : kHeaderWords) header->*word = reader->U32();
  reader->Bytes(header->unused_16, sizeof header->unused_16);
}

bool ReadZtaSourceEntry(ByteReader* reader, ZtaSourceEntry* entry) {
  for (auto word : kEntryWords) entry->*word = reader->U32();
  reader->Bytes(entry->unused_60, sizeof entry->unused_60);
  return reader->ok();
}

// Allocates before reading, so count must already be checked against the bytes that remain;
// ParseZtaSource catches a failed allocation.
void ReadDoubles(ByteReader* reader, std::uint64_t count, std::vector<double>* table) {
  table->resize(static_cast<std::size_t>(count));
  for (double& value : *table) value = reader->F64();
}

// The value block: tables A, B and C as doubles; bytes beyond them are
// skipped, since the block size, not the counts, says where the grids start.
void ReadZtaSourceArrays(ByteReader* reader, const ZtaEntryShape& shape, ZtaSourceSlot* slot) {
  const ZtaSourceEntry& e = slot->entry;
  const std::uint64_t counts[] = {e.count_a, std::uint64_t{e.count_b} * e.rows_b, std::uint64_t{e.count_c} * e.rows_c};
  for (std::size_t t = 0; t < 3; ++t) ReadDoubles(reader, counts[t], &(slot->*kTables[t]));
  // The subtraction is unsigned and needs the parser's check that the values fit the block. With
  // 19 values in a 160-byte block, 152 bytes are read and 8 skipped.
  reader->Skip(e.value_block_size - 8 * shape.value_count);
}

// The grid block stays as stored; only the grids the counts describe are kept.
void ReadZtaSourceGrid(ByteReader* reader, const ZtaEntryShape& shape, ZtaSourceSlot* slot) {
  // The start is taken before the skip, which covers the whole declared block so that the next
  // entry is found even when the grids fill only part of it.
  const std::uint8_t* grids = reader->Here();
  if (grids == nullptr || !reader->Skip(slot->entry.grid_block_size)) return;
  slot->grid_block.assign(grids, grids + shape.grid_bytes);
}

}  // namespace

bool ZtaEntryShapeOf(const ZtaSourceEntry& e, ZtaEntryShape* shape) {
  for (std::uint32_t count : {e.count_a, e.count_b, e.rows_b, e.count_c, e.rows_c, e.plane_count}) {
    if (count > kZtaMaxCount) return false;
  }
  if (e.grid_edge < kZtaTargetGridEdge) return false;
  // A = 2, B = 3 with 4 rows and C = 1 with 5 rows give 2 + 12 + 5 = 19 values and 2 x 3 x 1 = 6
  // grids. Counts of at most 65535 cannot wrap these 64-bit results.
  shape->value_count = std::uint64_t{e.count_a} + std::uint64_t{e.count_b} * e.rows_b + std::uint64_t{e.count_c} * e.rows_c;
  shape->grid_count = std::uint64_t{e.count_a} * e.count_b * e.count_c;
  const std::uint64_t point_bytes = std::uint64_t{kZtaGridSets} * kZtaPointComponents * sizeof(float) * e.plane_count;
  std::uint64_t row_bytes = 0;
  std::uint64_t grid_bytes = 0;
  // Goes from point to row, grid and block, stopping at the first product past 32 bits. One plane
  // and edge 14 give 24, 336 and 4704 bytes, and 6 such grids 28224.
  return MultiplyWithin(point_bytes, e.grid_edge, kMaxBlockSize, &row_bytes) &&
         MultiplyWithin(row_bytes, e.grid_edge, kMaxBlockSize, &grid_bytes) &&
         MultiplyWithin(grid_bytes, shape->grid_count, kMaxBlockSize, &shape->grid_bytes) &&
         8 * shape->value_count <= kMaxBlockSize;
}

bool ZtaSourceVersionOf(const std::uint8_t* data, std::size_t size, std::uint32_t* version) {
  ByteReader reader(data, size, kBigEndian);
  ZtaSourceHeader header{};
  for (auto word : kHeaderWords) {
    header.*word = reader.U32();
    // Stopping here makes eight bytes enough; the later words need not be present.
    if (word == &ZtaSourceHeader::version) break;
  }
  if (!reader.ok()) return false;
  *version = header.version;
  return true;
}

// The image counts only when 0 is returned: a refused file can leave the header and earlier
// entries in it.
DaxResult ParseZtaSource(const std::uint8_t* data, std::size_t size, ZtaSourceImage* image) {
  *image = ZtaSourceImage{};
  ByteReader reader(data, size, kBigEndian);
  ReadZtaSourceHeader(&reader, &image->header);
  // The entry count must be bounded before it indexes the fixed array of slots.
  if (!reader.ok() || image->header.entry_count > kZtaMaxEntries) return kErrInvalidParameter;
  try {
    for (std::uint32_t j = 0; j < image->header.entry_count; ++j) {
      ZtaSourceSlot& slot = image->slots[j];
      const ZtaSourceEntry& e = slot.entry;
      ZtaEntryShape shape{};
      if (!ReadZtaSourceEntry(&reader, &slot.entry) || !ZtaEntryShapeOf(e, &shape)) return kErrInvalidParameter;
      // Every size against the declarations and the bytes that are there,
      // before anything is allocated for this entry.
      if (8 * shape.value_count > e.value_block_size || shape.grid_bytes > e.grid_block_size ||
          std::uint64_t{e.value_block_size} + e.grid_block_size > reader.remaining()) {
        return kErrInvalidParameter;
      }
      ReadZtaSourceArrays(&reader, shape, &slot);
      ReadZtaSourceGrid(&reader, shape, &slot);
      if (!reader.ok()) return kErrInvalidParameter;
    }
  } catch (const std::bad_alloc&) {
    *image = ZtaSourceImage{};
    return kErrNoMemory;
  }
  // Bytes after the last declared entry are ignored.
  return kDaxOk;
}

void WriteZtaSourceHeader(const ZtaSourceHeader& header, ByteWriter* writer) {
  for (auto word : kHeaderWords) writer->U32(header.*word);
  writer->Bytes(header.unused_16, sizeof header.unused_16);
}

// Tables go out at their own lengths, with no padding up to value_block_size, and the grid bytes
// are copied without reordering.
void WriteZtaSourceSlot(const ZtaSourceSlot& slot, ByteWriter* writer) {
  for (auto word : kEntryWords) writer->U32(slot.entry.*word);
  writer->Bytes(slot.entry.unused_60, sizeof slot.entry.unused_60);
  for (auto table : kTables) {
    for (double value : slot.*table) writer->F64(value);
  }
  writer->Bytes(slot.grid_block.data(), slot.grid_block.size());
}

DaxResult ReadZtaSource(const char* path, ZtaSourceImage* image) {
  WholeFile file;
  const DaxResult read = ReadWholeFile(path, &file);
  if (read != kDaxOk) return read;
  // After a short read the buffer's tail holds no file data, so this is a failed read, not a
  // malformed file.
  if (file.delivered != file.bytes.size()) return kErrReadFailed;
  return ParseZtaSource(file.bytes.data(), file.bytes.size(), image);
}
