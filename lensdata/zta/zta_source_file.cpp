#include "lensdata/zta/zta_source_file.h"

#include "framework/byte_order.h"
#include "lensdata/builtin_tables.h"
#include "lensdata/zta/camera_zta_source.h"

namespace quvax::zta {

std::uint64_t GridCount(const EntryDescription& e) { return std::uint64_t{e.count_a} * e.count_b * e.count_c; }

std::uint64_t GridFloatCount(const EntryDescription& e) {
  return GridCount(e) * e.grid_edge * e.grid_edge * kZtaGridSets * e.plane_count * kZtaPointComponents;
}

void FillTables(EntryDescription* e, const std::function<double(int table, std::uint32_t index)>& value) {
  const std::uint64_t counts[] = {e->count_a, std::uint64_t{e->count_b} * e->rows_b,
                                  std::uint64_t{e->count_c} * e->rows_c};
  std::vector<double>* tables[] = {&e->table_a, &e->table_b, &e->table_c};
  for (int t = 0; t < 3; ++t) {
    tables[t]->clear();
    for (std::uint32_t i = 0; i < counts[t]; ++i) tables[t]->push_back(value(t, i));
  }
}

void FillGrids(EntryDescription* e, const GridFunction& value) {
  e->grids.clear();
  e->grids.reserve(static_cast<std::size_t>(GridFloatCount(*e)));
  GridPoint at{};
  for (at.grid = 0; at.grid < GridCount(*e); ++at.grid) {
    for (at.row = 0; at.row < e->grid_edge; ++at.row) {
      for (at.column = 0; at.column < e->grid_edge; ++at.column) {
        for (at.set = 0; at.set < kZtaGridSets; ++at.set) {
          for (at.plane = 0; at.plane < e->plane_count; ++at.plane) {
            for (at.component = 0; at.component < kZtaPointComponents; ++at.component) e->grids.push_back(value(at));
          }
        }
      }
    }
  }
}

std::vector<std::uint8_t> MakeSourceFile(const SourceDescription& source) {
  ZtaSourceHeader header{};
  header.data_file_id = source.data_file_id;
  header.version = source.version;
  header.entry_count = source.entry_count.value_or(static_cast<std::uint32_t>(source.entries.size()));
  std::vector<std::uint8_t> bytes;
  ByteWriter writer(&bytes, kBigEndian);
  WriteZtaSourceHeader(header, &writer);
  for (const EntryDescription& e : source.entries) {
    ZtaSourceSlot slot;
    const auto values = static_cast<std::uint32_t>(e.table_a.size() + e.table_b.size() + e.table_c.size());
    const auto grid_bytes = static_cast<std::uint32_t>(e.grids.size() * sizeof(float));
    slot.entry.lens_id = e.lens_id;
    slot.entry.item_code = e.item_code;
    slot.entry.extender_code = e.extender_code;
    slot.entry.value_block_size = e.value_block_size.value_or(8 * values);
    slot.entry.grid_block_size = e.grid_block_size.value_or(grid_bytes);
    slot.entry.grid_parameter = e.grid_parameter;
    slot.entry.grid_edge = e.grid_edge;
    slot.entry.plane_count = e.plane_count;
    slot.entry.count_a = e.count_a;
    slot.entry.count_b = e.count_b;
    slot.entry.rows_b = e.rows_b;
    slot.entry.count_c = e.count_c;
    slot.entry.rows_c = e.rows_c;
    slot.table_a = e.table_a;
    slot.table_b = e.table_b;
    slot.table_c = e.table_c;
    ByteWriter grids(&slot.grid_block, kLittleEndian);
    for (float value : e.grids) grids.F32(value);
    WriteZtaSourceSlot(slot, &writer);
  }
  return bytes;
}

bool MakeSourceForDataCode(std::uint32_t data_code, const SourceShape& shape, std::uint32_t version,
                           SourceDescription* source) {
  *source = SourceDescription{};
  source->data_file_id = data_code;
  source->version = version;
  for (const CollectRecord* row = quvax::catalogue::kBuiltinCollectRows; row->fields[kCollectLensId] != -1; ++row) {
    if (row->fields[kCollectSourceId] != static_cast<std::int32_t>(data_code)) continue;
    if (source->entries.size() == kZtaMaxEntries) break;
    EntryDescription e;
    e.lens_id = static_cast<std::uint32_t>(row->fields[kCollectLensId]);
    e.extender_code = static_cast<std::uint32_t>(row->fields[kCollectExtenderCode]);
    e.item_code = static_cast<std::uint32_t>(source->entries.size() + 1);
    e.grid_parameter = 0x100;
    e.grid_edge = shape.grid_edge;
    e.plane_count = shape.plane_count;
    e.count_a = shape.count_a;
    e.count_b = shape.count_b;
    e.rows_b = shape.rows_b;
    e.count_c = shape.count_c;
    e.rows_c = shape.rows_c;
    // Table A like focus positions, B and C like slowly varying coefficients.
    FillTables(&e, [](int table, std::uint32_t i) {
      return table == 0 ? 0.5 + 0.25 * i : (table == 1 ? 1.0 : -1.0) * (0.001 * (i % 17) + 0.0125 * table);
    });
    // Offsets that grow toward the corners of the field, below one unit.
    const float half = static_cast<float>(shape.grid_edge - 1) / 2.0f;
    FillGrids(&e, [half](const GridPoint& at) {
      const float x = (static_cast<float>(at.column) - half) / (half + 1.0f);
      const float y = (static_cast<float>(at.row) - half) / (half + 1.0f);
      const float r2 = x * x + y * y;
      const float along = at.component == 0 ? x : at.component == 1 ? y : r2;
      const float scale = 0.05f * static_cast<float>(at.plane + 1) * (at.set == 0 ? 1.0f : -0.5f);
      return scale * along * (1.0f + 0.1f * static_cast<float>(at.grid % 7));
    });
    source->entries.push_back(std::move(e));
  }
  return !source->entries.empty();
}

}  // namespace quvax::zta
