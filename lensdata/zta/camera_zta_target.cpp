#include "lensdata/zta/camera_zta_target.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <new>

#include "framework/byte_order.h"
#include "lensdata/zta/collect_table.h"
#include "resources/catalogue.h"

namespace {

namespace catalogue = quvax::catalogue;

// Set 1 and set 2 of the kept corner of one grid, each indexed by
// component, plane, row and column.
struct GridPlanes {
  std::vector<float> sets[kZtaGridSets];
};

std::uint16_t Low16(std::uint32_t value) { return static_cast<std::uint16_t>(value); }
std::uint16_t Low16(std::int32_t value) { return static_cast<std::uint16_t>(static_cast<std::uint32_t>(value)); }

// Truncation toward zero defined for every input: NaN gives 0, a value
// beyond the integer's range the nearest end of it.
template <typename Int, typename Float>
Int TruncateTowardZero(Float scaled) {
  constexpr Float kLimit = -static_cast<Float>(std::numeric_limits<Int>::min());  // 2^(bits - 1), exact
  if (std::isnan(scaled)) return 0;
  if (scaled >= kLimit) return std::numeric_limits<Int>::max();
  if (scaled < -kLimit) return std::numeric_limits<Int>::min();
  return static_cast<Int>(scaled);
}

template <std::size_t N>
bool InGroup(const std::uint32_t (&group)[N], std::int64_t lens_id) {
  return std::find(std::begin(group), std::end(group), lens_id) != std::end(group);
}

// The slot as the reader leaves it: counts the camera file can hold and
// tables and grids of the sizes they call for. An image assembled any other
// way is refused rather than read past its vectors.
bool SlotShape(const ZtaSourceSlot& slot, ZtaEntryShape* shape) {
  const ZtaSourceEntry& e = slot.entry;
  return ZtaEntryShapeOf(e, shape) && slot.table_a.size() == e.count_a &&
         slot.table_b.size() == std::uint64_t{e.count_b} * e.rows_b &&
         slot.table_c.size() == std::uint64_t{e.count_c} * e.rows_c && slot.grid_block.size() >= shape->grid_bytes;
}

void InitZtaHeader(const ZtaSourceImage& source, ZtaTargetHeader* header) {
  header->version = Low16(source.header.version);
  header->item_count = 0;
  header->header_size = kZtaTargetHeaderSize;
}

void InitZtaItem(const ZtaSourceEntry& e, const ZtaEntryShape& shape, ZtaTargetItem* item) {
  item->item_code = Low16(e.item_code);
  item->header_size = kZtaTargetItemSize;
  item->table_size = static_cast<std::uint32_t>(sizeof(std::uint32_t) * shape.value_count);
  item->grid_parameter = Low16(e.grid_parameter);
  item->plane_count = Low16(e.plane_count);
  item->count_a = Low16(e.count_a);
  item->count_b = Low16(e.count_b);
  item->rows_b = Low16(e.rows_b);
  item->count_c = Low16(e.count_c);
  item->rows_c = Low16(e.rows_c);
  item->grid_edge = kZtaTargetGridEdge;
  item->word_24 = kZtaItemWord24;
}

void ConvertTable(const std::vector<double>& values, std::vector<std::uint32_t>* out) {
  out->resize(values.size());
  std::transform(values.begin(), values.end(), out->begin(), ZtaTableValue);
}

void ConvertZtaTables(const ZtaSourceSlot& source, ZtaTargetSlot* target) {
  ConvertTable(source.table_a, &target->table_a);
  ConvertTable(source.table_b, &target->table_b);
  ConvertTable(source.table_c, &target->table_c);
}

// One grid's points, each P triples of set 1 then P triples of set 2, into
// the two sets. Only the corner the camera keeps is separated: the points
// beyond row and column 13 are passed over.
void SplitGridPlanes(const std::uint8_t* grid, std::uint64_t size, std::uint32_t n, std::uint32_t planes,
                     GridPlanes* out) {
  constexpr std::uint32_t kEdge = kZtaTargetGridEdge;
  for (std::vector<float>& set : out->sets) set.resize(std::size_t{kZtaPointComponents} * planes * kZtaCornerPoints);
  const std::uint64_t point_bytes = std::uint64_t{kZtaGridSets} * planes * kZtaPointComponents * sizeof(float);
  ByteReader reader(grid, size, kLittleEndian);
  for (std::uint32_t row = 0; row < kEdge; ++row) {
    for (std::uint32_t column = 0; column < kEdge; ++column) {
      const std::size_t point = std::size_t{row} * kEdge + column;
      for (std::vector<float>& set : out->sets) {
        for (std::uint32_t p = 0; p < planes; ++p) {
          for (std::uint32_t c = 0; c < kZtaPointComponents; ++c) {
            set[(std::size_t{c} * planes + p) * kZtaCornerPoints + point] = reader.F32();
          }
        }
      }
    }
    reader.Skip(point_bytes * (n - kEdge));
  }
}

// Per grid, component and plane: the top-left 14 x 14 corner of set 1, then of set 2.
void ConvertZtaGrid(const ZtaSourceSlot& source, const ZtaEntryShape& shape, ZtaTargetSlot* target) {
  const std::uint32_t planes = source.entry.plane_count;
  const std::uint64_t grid_bytes = shape.grid_count != 0 ? shape.grid_bytes / shape.grid_count : 0;
  target->grid.resize(static_cast<std::size_t>(shape.grid_count * kZtaPointComponents * planes * kZtaGridSets *
                                               kZtaCornerPoints));
  GridPlanes split;
  std::uint16_t* out = target->grid.data();
  for (std::uint64_t g = 0; g < shape.grid_count; ++g) {
    SplitGridPlanes(source.grid_block.data() + g * grid_bytes, grid_bytes, source.entry.grid_edge, planes, &split);
    for (std::uint32_t c = 0; c < kZtaPointComponents; ++c) {
      for (std::uint32_t p = 0; p < planes; ++p) {
        for (const std::vector<float>& set : split.sets) {
          const float* plane = set.data() + (std::size_t{c} * planes + p) * kZtaCornerPoints;
          out = std::transform(plane, plane + kZtaCornerPoints, out, ZtaGridValue);
        }
      }
    }
  }
  target->item.grid_size = static_cast<std::uint32_t>(target->grid.size() * sizeof(std::uint16_t));
}

void ApplyCollectValues(const CollectRecord& row, ZtaTargetHeader* header, ZtaTargetItem* item) {
  const std::int32_t* f = row.fields;
  header->camera_lens_id = Low16(f[kCollectCameraLensId]);
  item->tele_end = Low16(f[kCollectTeleEnd]);
  item->wide_end = Low16(f[kCollectWideEnd]);
  item->value_8 = Low16(f[8]);
  item->value_9 = Low16(f[9]);
  item->value_10 = Low16(f[10]);
  for (int i = 0; i < kZtaItemValueCount; ++i) item->values[i] = Low16(f[11 + i]);
}

DaxResult BuildTarget(const ZtaSourceImage& source, std::int32_t extender_code, std::int32_t lens_id,
                      std::int32_t variant, ZtaTargetImage* target) {
  ZtaTargetHeader& header = target->header;
  InitZtaHeader(source, &header);
  const std::uint32_t entries = std::min(source.header.entry_count, kZtaMaxEntries);
  std::uint64_t total = kZtaTargetHeaderSize + kZtaEndMarkSize;
  std::uint32_t k = 0;
  for (std::uint32_t j = 0; j < entries; ++j) {
    const ZtaSourceSlot& slot = source.slots[j];
    const ZtaSourceEntry& e = slot.entry;
    if (extender_code >= 0 && static_cast<std::uint32_t>(extender_code) != e.extender_code) continue;
    // A file of one entry serves whatever lens asks for it.
    if (entries != 1 && !IsLensIdMatch(e.lens_id, lens_id)) continue;
    ZtaEntryShape shape{};
    if (!SlotShape(slot, &shape)) return kErrInvalidParameter;
    ZtaTargetSlot& item = target->slots[k];
    header.extender_code = Low16(e.extender_code);
    ++header.item_count;
    InitZtaItem(e, shape, &item.item);
    // With every entry asked for, the second is the lens's second entry
    // without an extender.
    const bool second_entry = extender_code == -1 && k == 1;
    item.item.second_entry = second_entry ? 1 : 0;
    if (second_entry) header.extender_code = kZtaNoExtender;
    // Looked up before the conversion: without a row nothing is built anyway.
    const CollectRecord* row = FindCollectRecord(
        {lens_id, source.header.data_file_id, header.extender_code, second_entry ? 1 : 0, variant});
    if (row == nullptr) return kErrNotReady;
    ConvertZtaTables(slot, &item);
    ConvertZtaGrid(slot, shape, &item);
    header.lens_id = Low16(row->fields[kCollectLensId]);
    ApplyCollectValues(*row, &header, &item.item);
    if (extender_code != -1 || k == 0) {
      header.prime_focal_length = row->fields[kCollectWideEnd] == 0 ? Low16(row->fields[kCollectTeleEnd]) : 0;
    }
    // Each item's tables and grids are at most half the source blocks they
    // come from, so the sum stays far within 32 bits.
    total += kZtaTargetItemSize + std::uint64_t{item.item.table_size} + item.item.grid_size;
    ++k;
  }
  if (k == 0) return kErrNotReady;
  target->end_mark = kZtaEndMark;
  header.total_size = static_cast<std::uint32_t>(total);
  return kDaxOk;
}

}  // namespace

std::uint32_t ZtaTableValue(double value) {
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(TruncateTowardZero<std::int64_t>(value * 1000.0)));
}

std::uint16_t ZtaGridValue(float value) { return Low16(TruncateTowardZero<std::int32_t>(value * 1024.0f * 16.0f)); }

bool IsLensIdMatch(std::uint32_t entry_lens_id, std::int32_t requested_lens_id) {
  if (requested_lens_id < 1) return true;
  if (InGroup(catalogue::kLensGroup1, entry_lens_id)) {
    return InGroup(catalogue::kLensGroup1, requested_lens_id) || InGroup(catalogue::kLensGroup2, requested_lens_id);
  }
  if (InGroup(catalogue::kLensGroup2, entry_lens_id)) return InGroup(catalogue::kLensGroup2, requested_lens_id);
  return entry_lens_id == static_cast<std::uint32_t>(requested_lens_id);
}

void PatchZtaSource(ZtaSourceImage* source) {
  if (source->header.version != 1) return;
  const std::uint32_t id = source->header.data_file_id;
  const auto& ids = catalogue::kPatchedSourceIds;
  const auto& lens = catalogue::kPatchLensIds;
  auto& s = source->slots;
  if (id == ids[0]) {
    s[0].entry.extender_code = kZtaExtender2x;
    s[1].entry.extender_code = kZtaExtender2xIII;
  } else if (id == ids[1]) {
    s[0].entry.lens_id = lens[0];
  } else if (id == ids[2]) {
    s[0].entry.lens_id = lens[0];
    s[1].entry.extender_code = kZtaExtender14xIII;
  } else if (id == ids[3]) {
    s[0].entry.lens_id = s[1].entry.lens_id = lens[1];
    s[2].entry.lens_id = s[3].entry.lens_id = lens[2];
  } else if (id == ids[4]) {
    s[0].entry.lens_id = s[1].entry.lens_id = lens[3];
    s[2].entry.lens_id = s[3].entry.lens_id = lens[4];
  }
}

DaxResult BuildZtaTarget(const ZtaSourceImage& source, std::int32_t extender_code, std::int32_t lens_id,
                         std::int32_t variant, ZtaTargetImage* target) {
  *target = ZtaTargetImage{};
  DaxResult result;
  try {
    result = BuildTarget(source, extender_code, lens_id, variant, target);
  } catch (const std::bad_alloc&) {
    result = kErrNoMemory;
  }
  if (result != kDaxOk) *target = ZtaTargetImage{};
  return result;
}
