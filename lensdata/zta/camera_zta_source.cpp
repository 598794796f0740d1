#include "lensdata/zta/camera_zta_source.h"

#include <limits>
#include <new>

#include "framework/byte_order.h"
#include "framework/whole_file.h"

namespace {

constexpr std::uint64_t kMaxBlockSize = std::numeric_limits<std::uint32_t>::max();

// a x b, false once the product passes the limit (never overflowing on the way).
bool MultiplyWithin(std::uint64_t a, std::uint64_t b, std::uint64_t limit, std::uint64_t* product) {
  if (a != 0 && b > limit / a) return false;
  *product = a * b;
  return *product <= limit;
}

void ReadZtaSourceHeader(ByteReader* reader, ZtaSourceHeader* header) {
  header->data_file_id = reader->U32();
  header->version = reader->U32();
  header->unused_8 = reader->U32();
  header->entry_count = reader->U32();
  reader->Bytes(header->unused_16, sizeof header->unused_16);
}

bool ReadZtaSourceEntry(ByteReader* reader, ZtaSourceEntry* entry) {
  std::uint32_t* const words[] = {
      &entry->lens_id,    &entry->item_code,   &entry->extender_code, &entry->unused_12,
      &entry->value_block_size, &entry->grid_block_size, &entry->unused_24, &entry->grid_parameter,
      &entry->grid_edge,  &entry->plane_count, &entry->count_a,       &entry->count_b,
      &entry->rows_b,     &entry->count_c,     &entry->rows_c,
  };
  for (std::uint32_t* word : words) *word = reader->U32();
  reader->Bytes(entry->unused_60, sizeof entry->unused_60);
  return reader->ok();
}

void ReadDoubles(ByteReader* reader, std::uint64_t count, std::vector<double>* table) {
  table->resize(static_cast<std::size_t>(count));
  for (double& value : *table) value = reader->F64();
}

// The value block: tables A, B and C as doubles; bytes beyond them are
// skipped, since the block size, not the counts, says where the grids start.
void ReadZtaSourceArrays(ByteReader* reader, const ZtaEntryShape& shape, ZtaSourceSlot* slot) {
  const ZtaSourceEntry& e = slot->entry;
  ReadDoubles(reader, e.count_a, &slot->table_a);
  ReadDoubles(reader, std::uint64_t{e.count_b} * e.rows_b, &slot->table_b);
  ReadDoubles(reader, std::uint64_t{e.count_c} * e.rows_c, &slot->table_c);
  reader->Skip(e.value_block_size - 8 * shape.value_count);
}

// The grid block stays as stored; only the grids the counts describe are kept.
void ReadZtaSourceGrid(ByteReader* reader, const ZtaEntryShape& shape, ZtaSourceSlot* slot) {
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
  shape->value_count = std::uint64_t{e.count_a} + std::uint64_t{e.count_b} * e.rows_b + std::uint64_t{e.count_c} * e.rows_c;
  shape->grid_count = std::uint64_t{e.count_a} * e.count_b * e.count_c;
  const std::uint64_t point_bytes = std::uint64_t{kZtaGridSets} * kZtaPointComponents * sizeof(float) * e.plane_count;
  std::uint64_t row_bytes = 0;
  std::uint64_t grid_bytes = 0;
  return MultiplyWithin(point_bytes, e.grid_edge, kMaxBlockSize, &row_bytes) &&
         MultiplyWithin(row_bytes, e.grid_edge, kMaxBlockSize, &grid_bytes) &&
         MultiplyWithin(grid_bytes, shape->grid_count, kMaxBlockSize, &shape->grid_bytes) &&
         8 * shape->value_count <= kMaxBlockSize;
}

DaxResult ParseZtaSource(const std::uint8_t* data, std::size_t size, ZtaSourceImage* image) {
  *image = ZtaSourceImage{};
  ByteReader reader(data, size, kBigEndian);
  ReadZtaSourceHeader(&reader, &image->header);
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
  return kDaxOk;
}

DaxResult ReadZtaSource(const char* path, ZtaSourceImage* image) {
  WholeFile file;
  const DaxResult read = ReadWholeFile(path, &file);
  if (read != kDaxOk) return read;
  if (file.delivered != file.bytes.size()) return kErrReadFailed;
  return ParseZtaSource(file.bytes.data(), file.bytes.size(), image);
}
