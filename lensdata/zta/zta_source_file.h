// Making per-lens source files (the download folder's "<code>.bin") as the
// host's download delivers them: from a description of entries with their
// tables and grids, or a realistic one for a data code of the catalogue,
// written by the format's own writer (camera_zta_source.h). Shared by the
// quvax-zta-source tool, the tests and the benchmark.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

namespace quvax::zta {

// Where one float of a grid block sits.
struct GridPoint {
  std::uint32_t grid;
  std::uint32_t row;
  std::uint32_t column;
  std::uint32_t set;  // 0 or 1
  std::uint32_t plane;
  std::uint32_t component;  // 0 to 2
};
using GridFunction = std::function<float(const GridPoint&)>;

struct EntryDescription {
  std::uint32_t lens_id = 0;
  std::uint32_t item_code = 0;
  std::uint32_t extender_code = 0;
  std::uint32_t grid_parameter = 0;
  std::uint32_t grid_edge = 16;
  std::uint32_t plane_count = 1;
  std::uint32_t count_a = 1;
  std::uint32_t count_b = 1;
  std::uint32_t rows_b = 1;
  std::uint32_t count_c = 1;
  std::uint32_t rows_c = 1;
  // Written as given: A values, rows B x count B, rows C x count C.
  std::vector<double> table_a;
  std::vector<double> table_b;
  std::vector<double> table_c;
  // Written as given, in file order (see FillGrids).
  std::vector<float> grids;
  // The block sizes the entry declares; unset, the sizes of what is written.
  std::optional<std::uint32_t> value_block_size;
  std::optional<std::uint32_t> grid_block_size;
};

struct SourceDescription {
  std::uint32_t data_file_id = 0;
  std::uint32_t version = 1;
  std::vector<EntryDescription> entries;
  std::optional<std::uint32_t> entry_count;  // unset: the entries written
};

// G = A x B x C grids, each n x n points of P triples of set 1 then P of set 2.
std::uint64_t GridCount(const EntryDescription& entry);
std::uint64_t GridFloatCount(const EntryDescription& entry);

// The tables sized from the counts, each value from the function (table 0 A, 1 B, 2 C).
void FillTables(EntryDescription* entry, const std::function<double(int table, std::uint32_t index)>& value);
// The grids sized from the counts, each float from the function.
void FillGrids(EntryDescription* entry, const GridFunction& value);

std::vector<std::uint8_t> MakeSourceFile(const SourceDescription& source);

// The shape of every entry of a realistic file.
struct SourceShape {
  std::uint32_t grid_edge = 16;
  std::uint32_t plane_count = 2;
  std::uint32_t count_a = 3;
  std::uint32_t count_b = 3;
  std::uint32_t count_c = 4;
  std::uint32_t rows_b = 2;
  std::uint32_t rows_c = 2;
};

// A source for a data code as the download delivers it: one entry per
// built-in collect row of that source id, in table order (lens id and
// extender code from the row), smooth tables and small grid offsets.
// False when no collect row names the code.
bool MakeSourceForDataCode(std::uint32_t data_code, const SourceShape& shape, std::uint32_t version,
                           SourceDescription* source);

}  // namespace quvax::zta
