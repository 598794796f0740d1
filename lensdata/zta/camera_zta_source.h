// ZtaSourceFile: the per-lens source file the host downloads (big-endian,
// grid blocks little-endian), the bounded image the camera ZTA data builder
// reads it into, and its writer, which takes the fields in the reader's
// order. Used by the builder and by the source generator.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/result_codes.h"

class ByteWriter;

inline constexpr std::uint32_t kZtaMaxEntries = 10;
inline constexpr std::uint32_t kZtaSourceHeaderSize = 32;
inline constexpr std::uint32_t kZtaSourceEntrySize = 64;
// The camera's grid edge: a source grid must have at least this many points a side.
inline constexpr std::uint32_t kZtaTargetGridEdge = 14;
// Counts travel on as u16 fields of the camera file.
inline constexpr std::uint32_t kZtaMaxCount = 0xFFFF;
// Each grid point holds a triple of floats per plane, for two sets.
inline constexpr std::uint32_t kZtaPointComponents = 3;
inline constexpr std::uint32_t kZtaGridSets = 2;

// ZtaExtenderCode values: the extender an entry (and a camera file) is made for.
inline constexpr std::uint32_t kZtaNoExtender = 0;
inline constexpr std::uint32_t kZtaExtender14x = 1;
inline constexpr std::uint32_t kZtaExtender2x = 2;
inline constexpr std::uint32_t kZtaExtender14xIII = 3;
inline constexpr std::uint32_t kZtaExtender2xIII = 4;

// The file's header as stored (big-endian words).
struct ZtaSourceHeader {
  std::uint32_t data_file_id;
  std::uint32_t version;
  std::uint32_t unused_8;
  std::uint32_t entry_count;
  std::uint8_t unused_16[16];
};
static_assert(sizeof(ZtaSourceHeader) == kZtaSourceHeaderSize, "ZtaSourceHeader is 32 bytes");

// One entry record as stored: fifteen big-endian words and four unread bytes.
struct ZtaSourceEntry {
  std::uint32_t lens_id;
  std::uint32_t item_code;
  std::uint32_t extender_code;  // ZtaExtenderCode
  std::uint32_t unused_12;
  std::uint32_t value_block_size;
  std::uint32_t grid_block_size;
  std::uint32_t unused_24;
  std::uint32_t grid_parameter;
  std::uint32_t grid_edge;    // n: points per row and per column of a grid plane
  std::uint32_t plane_count;  // P
  std::uint32_t count_a;
  std::uint32_t count_b;
  std::uint32_t rows_b;
  std::uint32_t count_c;
  std::uint32_t rows_c;
  std::uint8_t unused_60[4];
};
static_assert(sizeof(ZtaSourceEntry) == kZtaSourceEntrySize, "ZtaSourceEntry is 64 bytes");
static_assert(offsetof(ZtaSourceEntry, value_block_size) == 16);
static_assert(offsetof(ZtaSourceEntry, grid_parameter) == 28);
static_assert(offsetof(ZtaSourceEntry, rows_c) == 56);

// The first bytes of a file that hold its version word (the header's words
// up to it), and the version read from them; false when fewer are given.
inline constexpr std::uint32_t kZtaSourceVersionEnd = 8;
bool ZtaSourceVersionOf(const std::uint8_t* data, std::size_t size, std::uint32_t* version);

// The sizes an entry's counts call for, in 64 bits.
struct ZtaEntryShape {
  std::uint64_t value_count;  // A + B x rows B + C x rows C
  std::uint64_t grid_count;   // G = A x B x C
  std::uint64_t grid_bytes;   // 24 x P x n^2 x G
};

// False when the counts do not fit the camera file (a count beyond 16 bits,
// a grid edge below 14) or call for a block no u32 block size can declare.
bool ZtaEntryShapeOf(const ZtaSourceEntry& entry, ZtaEntryShape* shape);

struct ZtaSourceSlot {
  ZtaSourceEntry entry{};
  std::vector<double> table_a;           // count A values
  std::vector<double> table_b;           // rows B x count B, row by row
  std::vector<double> table_c;           // rows C x count C, row by row
  std::vector<std::uint8_t> grid_block;  // G grids as stored (little-endian floats)
};

// Room for the ten entries a source may hold; only entry_count slots are read.
struct ZtaSourceImage {
  ZtaSourceHeader header{};
  std::array<ZtaSourceSlot, kZtaMaxEntries> slots;
};

// Reads the source file at path. 0; the open code (34 for a missing file);
// 167 for a failed read; 3 without memory; 96 for a file that breaks its own
// declarations (more than ten entries, a count the camera file cannot hold,
// a grid edge below 14, a block smaller than its counts need, or fewer
// bytes than the header and entries declare).
DaxResult ReadZtaSource(const char* path, ZtaSourceImage* image);

// The same over bytes in memory. Everything is checked before a table or a
// grid block is allocated.
DaxResult ParseZtaSource(const std::uint8_t* data, std::size_t size, ZtaSourceImage* image);

// The header, and one entry followed by its tables A, B and C and its grid
// block as the slot holds them, in the order the reader takes them, through
// a big-endian writer. The entry's words are written as given: a declared
// block size the tables or grids do not fill makes a file the reader refuses.
void WriteZtaSourceHeader(const ZtaSourceHeader& header, ByteWriter* writer);
void WriteZtaSourceSlot(const ZtaSourceSlot& slot, ByteWriter* writer);
