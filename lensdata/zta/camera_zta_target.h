// ZtaTargetFile: the camera ZTA data file in memory (the bounded target
// image), and how the builder makes it from a source image: entry choice,
// the patches of particular source files, fixed-point conversion and the
// collect table's values. Used by the builder and its writer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/result_codes.h"
#include "lensdata/zta/camera_zta_source.h"

inline constexpr std::uint32_t kZtaTargetHeaderSize = 32;
inline constexpr std::uint32_t kZtaTargetItemSize = 80;
inline constexpr std::uint32_t kZtaEndMark = 0x11111111;
inline constexpr std::uint32_t kZtaEndMarkSize = 4;
inline constexpr std::uint32_t kZtaCornerPoints = kZtaTargetGridEdge * kZtaTargetGridEdge;  // 196
inline constexpr std::uint16_t kZtaItemWord24 = 32;
inline constexpr int kZtaItemValueCount = 10;

// The camera file's header, field for field (big-endian when written).
struct ZtaTargetHeader {
  std::uint16_t camera_lens_id;  // collect field 5 of the last item's row
  std::uint16_t version;         // low half of the source version
  std::uint16_t lens_id;         // collect field 0 of the last item's row
  std::uint16_t prime_focal_length;
  std::uint16_t extender_code;   // ZtaExtenderCode
  std::uint16_t item_count;
  std::uint32_t total_size;
  std::uint32_t header_size;
  std::uint8_t reserved[12];
};
static_assert(sizeof(ZtaTargetHeader) == kZtaTargetHeaderSize, "ZtaTargetHeader is 32 bytes");
static_assert(offsetof(ZtaTargetHeader, total_size) == 12);

// One item header, field for field.
struct ZtaTargetItem {
  std::uint16_t item_code;
  std::uint16_t tele_end;  // collect fields 6 to 10
  std::uint16_t wide_end;
  std::uint16_t value_8;
  std::uint16_t value_9;
  std::uint16_t value_10;
  std::uint32_t header_size;
  std::uint32_t table_size;  // 4 x (A + B x rows B + C x rows C)
  std::uint32_t grid_size;   // 12 x 196 x P x G
  std::uint16_t word_24;
  std::uint16_t grid_parameter;
  std::uint16_t grid_edge;
  std::uint16_t plane_count;
  std::uint16_t count_a;
  std::uint16_t count_b;
  std::uint16_t rows_b;
  std::uint16_t count_c;
  std::uint16_t rows_c;
  std::uint16_t second_entry;
  std::uint16_t values[kZtaItemValueCount];  // collect fields 11 to 20
  std::uint8_t reserved[16];
};
static_assert(sizeof(ZtaTargetItem) == kZtaTargetItemSize, "ZtaTargetItem is 80 bytes");
static_assert(offsetof(ZtaTargetItem, header_size) == 12);
static_assert(offsetof(ZtaTargetItem, word_24) == 24);
static_assert(offsetof(ZtaTargetItem, second_entry) == 42);
static_assert(offsetof(ZtaTargetItem, values) == 44);
static_assert(offsetof(ZtaTargetItem, reserved) == 64);

struct ZtaTargetSlot {
  ZtaTargetItem item{};
  std::vector<std::uint32_t> table_a;  // the source's tables in fixed point, same shapes
  std::vector<std::uint32_t> table_b;
  std::vector<std::uint32_t> table_c;
  std::vector<std::uint16_t> grid;     // per grid, component, plane: 196 of set 1, 196 of set 2
};

struct ZtaTargetImage {
  ZtaTargetHeader header{};
  std::array<ZtaTargetSlot, kZtaMaxEntries> slots;
  std::uint32_t end_mark = 0;
};

// Fixed point, defined for every input and the same in both builds. A table
// value is scaled by 1000 in double precision and a grid value by 1024 and
// then 16 in single precision, truncated toward zero to a 64-bit (tables) or
// 32-bit (grids) integer, whose low 32 or 16 bits are kept. NaN gives 0; a
// value beyond that integer's range takes its nearest end (so +inf keeps the
// low bits of the largest integer, all ones, and -inf those of the smallest, 0).
std::uint32_t ZtaTableValue(double value);
std::uint16_t ZtaGridValue(float value);

// Whether an entry made for lens x serves a request for lens y: always for
// y below 1; an entry of the catalogue's lens group 1 serves requests of
// either group, one of group 2 those of group 2; else only x equal to y.
bool IsLensIdMatch(std::uint32_t entry_lens_id, std::int32_t requested_lens_id);

// Rewrites the lens ids and extender codes of five particular source files
// of version 1 (the catalogue's patched ids) before anything uses them.
void PatchZtaSource(ZtaSourceImage* source);

// The target for a request: 0; 2 when no entry fits or a taken entry has no
// collect row; 3 without memory. A negative extender code takes every code,
// and -1 also makes the second item the second entry of extender code 0; a
// negative lens id or variant matches any collect row.
DaxResult BuildZtaTarget(const ZtaSourceImage& source, std::int32_t extender_code, std::int32_t lens_id,
                         std::int32_t variant, ZtaTargetImage* target);
