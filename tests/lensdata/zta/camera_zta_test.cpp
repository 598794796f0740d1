#include "lensdata/zta/camera_zta_builder.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "framework/byte_order.h"
#include "lensdata/zta/camera_zta_source.h"
#include "lensdata/zta/camera_zta_target.h"
#include "lensdata/zta/collect_table.h"
#include "platform/file.h"
#include "resources/catalogue.h"
#include "tests/support/temp_dir.h"
#include "lensdata/zta/zta_source_file.h"

namespace {

using quvax::testing::TempDir;
using quvax::zta::EntryDescription;
using quvax::zta::GridPoint;
using quvax::zta::SourceDescription;

constexpr std::uint32_t kSourceId = 0x10000 + 4321;  // only the low half is looked up
constexpr std::uint32_t kLens = 0x2A31;

CollectRecord Row(std::int32_t lens_id, std::int32_t extender, std::int32_t second, std::int32_t camera_id,
                  std::int32_t tele, std::int32_t wide) {
  CollectRecord row{};
  row.fields[kCollectLensId] = lens_id;
  row.fields[kCollectExtenderCode] = extender;
  row.fields[kCollectSecondEntry] = second;
  row.fields[kCollectSourceId] = 4321;
  row.fields[kCollectCameraLensId] = camera_id;
  row.fields[kCollectTeleEnd] = tele;
  row.fields[kCollectWideEnd] = wide;
  row.fields[8] = 0x10008;  // low halves only
  row.fields[9] = 9;
  row.fields[10] = -1;
  for (int i = 11; i < kCollectFieldCount; ++i) row.fields[i] = 1000 + i;
  return row;
}

// A distinct grid value per position that scales to an exact integer, so
// every converted point can be checked against where it came from.
std::int16_t GridCode(const GridPoint& at) {
  return static_cast<std::int16_t>(
      (at.grid * 7 + at.row * 131 + at.column * 17 + at.set * 1000 + at.plane * 2000 + at.component * 5000) % 30000 -
      15000);
}

double TableValue(int table, std::uint32_t index) { return (table + 1) * 10.0 + index * 0.5 - 7.25; }

EntryDescription Entry(std::uint32_t lens_id, std::uint32_t extender, std::uint32_t edge = 16, std::uint32_t planes = 2,
                       std::uint32_t a = 2, std::uint32_t b = 1, std::uint32_t c = 2) {
  EntryDescription e;
  e.lens_id = lens_id;
  e.extender_code = extender;
  e.item_code = 0x30000 + 0x77;
  e.grid_parameter = 0x20005;
  e.grid_edge = edge;
  e.plane_count = planes;
  e.count_a = a;
  e.count_b = b;
  e.rows_b = 2;
  e.count_c = c;
  e.rows_c = 3;
  quvax::zta::FillTables(&e, TableValue);
  quvax::zta::FillGrids(&e, [](const GridPoint& at) { return GridCode(at) / 16384.0f; });
  return e;
}

SourceDescription Source(std::vector<EntryDescription> entries, std::uint32_t version = 0x20007) {
  SourceDescription s;
  s.data_file_id = kSourceId;
  s.version = version;
  s.entries = std::move(entries);
  return s;
}

std::uint32_t Get32(const std::string& bytes, std::size_t at) {
  ByteReader r(bytes.data() + at, bytes.size() - at, kBigEndian);
  return r.U32();
}
std::uint16_t Get16(const std::string& bytes, std::size_t at) {
  ByteReader r(bytes.data() + at, bytes.size() - at, kBigEndian);
  return r.U16();
}

class CameraZta : public ::testing::Test {
 protected:
  void SetUp() override { CollectTable() = {Row(kLens, 0, 0, 0x1C001, 300, 0), Row(kLens, 0, 1, 502, 200, 0),
                                            Row(kLens, 1, 0, 503, 420, 105), Row(kLens, 2, 0, 504, 600, 0),
                                            Row(0, 2, 0, 505, 35, 16)}; }
  void TearDown() override {
    CollectTable().clear();
    quvax::platform::SetWriteFailureForTesting(false);
  }

  DaxResult Build(const SourceDescription& source, std::int32_t extender, std::int32_t lens_id = kLens,
                  std::int32_t variant = -1) {
    return BuildBytes(quvax::zta::MakeSourceFile(source), extender, lens_id, variant);
  }
  DaxResult BuildBytes(const std::vector<std::uint8_t>& file, std::int32_t extender, std::int32_t lens_id = kLens,
                       std::int32_t variant = -1) {
    const std::string source = dir_.Write("source.bin", std::string(file.begin(), file.end()));
    return BuildCameraZtaFile(source.c_str(), Destination().c_str(), extender, lens_id, variant);
  }
  std::string Destination() const { return dir_.File("camera.zta"); }
  std::string Output() const { return dir_.Read("camera.zta"); }
  bool OutputExists() const { return std::filesystem::exists(dir_.path() / "camera.zta"); }

  TempDir dir_;
};

TEST_F(CameraZta, OneEntryByteForByte) {
  const EntryDescription e = Entry(kLens, 0);
  ASSERT_EQ(Build(Source({e}), 0), 0u);
  const std::string out = Output();
  const std::uint32_t table_size = 4 * (2 + 1 * 2 + 2 * 3);
  const std::uint32_t grid_size = 12 * 196 * 2 * 4;  // P = 2, G = 2 x 1 x 2
  ASSERT_EQ(out.size(), 32u + 80 + table_size + grid_size + 4);
  // Header.
  EXPECT_EQ(Get16(out, 0), 0xC001);  // camera lens id, low half of the row's field
  EXPECT_EQ(Get16(out, 2), 0x0007);  // version, low half
  EXPECT_EQ(Get16(out, 4), kLens);
  EXPECT_EQ(Get16(out, 6), 300);  // a prime lens: its focal length
  EXPECT_EQ(Get16(out, 8), 0);
  EXPECT_EQ(Get16(out, 10), 1);
  EXPECT_EQ(Get32(out, 12), out.size());
  EXPECT_EQ(Get32(out, 16), 32u);
  EXPECT_EQ(out.substr(20, 12), std::string(12, '\0'));
  // Item header.
  const std::size_t item = 32;
  const std::uint16_t words[] = {0x77, 300, 0, 8, 9, 0xFFFF};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Get16(out, item + 2 * i), words[i]) << "item word " << 2 * i;
  EXPECT_EQ(Get32(out, item + 12), 80u);
  EXPECT_EQ(Get32(out, item + 16), table_size);
  EXPECT_EQ(Get32(out, item + 20), grid_size);
  const std::uint16_t shape[] = {32, 5, 14, 2, 2, 1, 2, 2, 3, 0};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Get16(out, item + 24 + 2 * i), shape[i]) << "item word " << 24 + 2 * i;
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Get16(out, item + 44 + 2 * i), 1011 + i);
  EXPECT_EQ(out.substr(item + 64, 16), std::string(16, '\0'));
  // Tables: big-endian, x 1000, in the source's order.
  std::size_t at = item + 80;
  for (const auto* table : {&e.table_a, &e.table_b, &e.table_c}) {
    for (double value : *table) {
      EXPECT_EQ(static_cast<std::int32_t>(Get32(out, at)), static_cast<std::int32_t>(value * 1000.0));
      at += 4;
    }
  }
  // Grids: little-endian, per grid, component and plane the 14 x 14 corner
  // of set 1 then of set 2; the grid edge of 16 loses rows and columns 14, 15.
  ByteReader grid(out.data() + at, grid_size, kLittleEndian);
  int mismatches = 0;
  for (std::uint32_t g = 0; g < 4; ++g) {
    for (std::uint32_t c = 0; c < 3; ++c) {
      for (std::uint32_t p = 0; p < 2; ++p) {
        for (std::uint32_t set = 0; set < 2; ++set) {
          for (std::uint32_t row = 0; row < 14; ++row) {
            for (std::uint32_t column = 0; column < 14; ++column) {
              mismatches += grid.I16() != GridCode({g, row, column, set, p, c});
            }
          }
        }
      }
    }
  }
  EXPECT_TRUE(grid.ok());
  EXPECT_EQ(mismatches, 0);
  EXPECT_EQ(out.substr(out.size() - 4), std::string(4, '\x11'));
}

TEST_F(CameraZta, OneEntryServesAnyRequestedLens) {
  CollectTable().push_back(Row(0x5150, 0, 0, 600, 50, 0));
  ASSERT_EQ(Build(Source({Entry(0x0BAD, 0)}), 0, 0x5150), 0u);
  const std::string out = Output();
  EXPECT_EQ(Get16(out, 0), 600);
  EXPECT_EQ(Get16(out, 4), 0x5150);
  // With two entries the lens id decides.
  EXPECT_EQ(Build(Source({Entry(0x0BAD, 0), Entry(0x0BAD, 0)}), 0, 0x5150), 2u);
}

TEST_F(CameraZta, EveryEntryTakesTheSecondAsSecondEntry) {
  ASSERT_EQ(Build(Source({Entry(kLens, 0), Entry(kLens, 1)}), -1), 0u);
  const std::string out = Output();
  EXPECT_EQ(Get16(out, 10), 2);
  EXPECT_EQ(Get16(out, 8), 0);     // the second entry is looked up, and recorded, without an extender
  EXPECT_EQ(Get16(out, 0), 502);   // from the last item's row (lens, 0, second entry)
  EXPECT_EQ(Get16(out, 6), 300);   // the prime focal length stays the first item's
  const std::size_t first = 32;
  const std::size_t second = first + 80 + Get32(out, first + 16) + Get32(out, first + 20);
  EXPECT_EQ(Get16(out, first + 42), 0);
  EXPECT_EQ(Get16(out, second + 42), 1);
  EXPECT_EQ(Get16(out, second + 2), 200);
  EXPECT_EQ(Get32(out, 12), out.size());
  // A third entry is looked up under its own extender code again.
  ASSERT_EQ(Build(Source({Entry(kLens, 0), Entry(kLens, 1), Entry(kLens, 2)}), -1), 0u);
  EXPECT_EQ(Get16(Output(), 8), 2);
  EXPECT_EQ(Get16(Output(), 6), 300);
}

TEST_F(CameraZta, AnExtenderCodeTakesOnlyItsEntries) {
  ASSERT_EQ(Build(Source({Entry(kLens, 1), Entry(kLens, 2)}), 2), 0u);
  const std::string out = Output();
  EXPECT_EQ(Get16(out, 10), 1);
  EXPECT_EQ(Get16(out, 8), 2);
  EXPECT_EQ(Get16(out, 0), 504);
  EXPECT_EQ(Get16(out, 32 + 42), 0);
  // Every code, but not the -1 rule: each item under its own code, the header from the last.
  ASSERT_EQ(Build(Source({Entry(kLens, 1), Entry(kLens, 2)}), -2), 0u);
  EXPECT_EQ(Get16(Output(), 10), 2);
  EXPECT_EQ(Get16(Output(), 6), 600);
  EXPECT_EQ(Build(Source({Entry(kLens, 1), Entry(kLens, 2)}), 3), 2u);
}

TEST_F(CameraZta, LensIdZeroNeedsRowsOfLensZero) {
  const SourceDescription source = Source({Entry(0x1111, 2), Entry(0x2222, 2)});
  CollectTable().erase(CollectTable().end() - 1);
  EXPECT_EQ(Build(source, 2, 0), 2u);
  CollectTable().push_back(Row(0, 2, 0, 505, 35, 16));
  ASSERT_EQ(Build(source, 2, 0), 0u);
  EXPECT_EQ(Get16(Output(), 10), 2);
  EXPECT_EQ(Get16(Output(), 6), 0);  // a zoom: no prime focal length
}

TEST_F(CameraZta, VariantSelectsTheRow) {
  CollectTable() = {Row(kLens, 0, 0, 700, 50, 0), Row(kLens, 0, 0, 701, 50, 0)};
  CollectTable()[1].fields[kCollectVariant] = 1;
  ASSERT_EQ(Build(Source({Entry(kLens, 0)}), 0, kLens, 1), 0u);
  EXPECT_EQ(Get16(Output(), 0), 701);
  ASSERT_EQ(Build(Source({Entry(kLens, 0)}), 0, kLens, -1), 0u);
  EXPECT_EQ(Get16(Output(), 0), 700);
}

TEST_F(CameraZta, NothingIsWrittenWithoutATarget) {
  dir_.Write("camera.zta", "keep");
  CollectTable().clear();
  EXPECT_EQ(Build(Source({Entry(kLens, 0)}), 0), 2u);
  EXPECT_EQ(Output(), "keep");
  EXPECT_EQ(Build(Source({}), 0), 2u);
  EXPECT_EQ(Output(), "keep");
}

// A source that breaks its own declarations is refused with 96 and nothing
// is written; one at the limits is taken.
TEST_F(CameraZta, SourceDeclarationsAreChecked) {
  std::vector<EntryDescription> ten(10, Entry(kLens, 0, 14, 1, 1, 1, 1));
  std::vector<EntryDescription> eleven = ten;
  eleven.push_back(ten[0]);
  EntryDescription wide_b = Entry(kLens, 0, 14, 1, 0, 0xFFFF, 0);  // no grids, 0xFFFF x 2 values of table B
  const struct Case {
    const char* what;
    std::function<void(SourceDescription*)> change;
    DaxResult expected;
  } cases[] = {
      {"as made", [](SourceDescription*) {}, 0},
      {"ten entries", [&](SourceDescription* s) { s->entries = ten; }, 0},
      {"eleven entries", [&](SourceDescription* s) { s->entries = eleven; }, 96},
      {"eleven declared, ten there", [&](SourceDescription* s) { s->entries = ten; s->entry_count = 11; }, 96},
      {"three declared, two there", [](SourceDescription* s) { s->entries.push_back(s->entries[0]); s->entry_count = 3; }, 96},
      {"huge entry count", [](SourceDescription* s) { s->entry_count = 0xFFFFFFFF; }, 96},
      {"value block short by one double", [](SourceDescription* s) { s->entries[0].value_block_size = 8 * 10 - 8; }, 96},
      {"grid block short by one float", [](SourceDescription* s) { s->entries[0].grid_block_size = 24 * 2 * 256 * 4 - 4; }, 96},
      {"value block beyond the file", [](SourceDescription* s) { s->entries[0].value_block_size = 0x7FFFFFF0; }, 96},
      {"grid block beyond the file", [](SourceDescription* s) { s->entries[0].grid_block_size = 0xFFFFFFFF; }, 96},
      {"grid edge 13", [](SourceDescription* s) { s->entries[0] = Entry(kLens, 0, 13); }, 96},
      {"grid edge 14", [](SourceDescription* s) { s->entries[0] = Entry(kLens, 0, 14); }, 0},
      {"count B 0xFFFF", [&](SourceDescription* s) { s->entries[0] = wide_b; }, 0},
      {"count B 0x10000", [&](SourceDescription* s) { s->entries[0] = wide_b; s->entries[0].count_b = 0x10000; }, 96},
      {"counts whose grids pass 32 bits",
       [](SourceDescription* s) { s->entries[0].count_a = s->entries[0].count_b = s->entries[0].count_c = 0xFFFF; }, 96},
      {"planes 0x10000", [](SourceDescription* s) { s->entries[0].plane_count = 0x10000; }, 96},
      {"grid edge 0x10000", [](SourceDescription* s) { s->entries[0].grid_edge = 0x10000; }, 96},
      {"grid edge 0xFFFFFFFF", [](SourceDescription* s) { s->entries[0].grid_edge = 0xFFFFFFFF; }, 96},
      {"rows C 0xFFFFFFFF", [](SourceDescription* s) { s->entries[0].rows_c = 0xFFFFFFFF; }, 96},
  };
  for (const Case& c : cases) {
    SourceDescription source = Source({Entry(kLens, 0)});
    c.change(&source);
    std::filesystem::remove(dir_.path() / "camera.zta");
    EXPECT_EQ(Build(source, 0), c.expected) << c.what;
    EXPECT_EQ(OutputExists(), c.expected == 0) << c.what;
  }
  ASSERT_EQ(Build(Source(ten), 0), 0u);
  EXPECT_EQ(Get16(Output(), 10), 10);
  EXPECT_EQ(Get32(Output(), 12), Output().size());
}

TEST_F(CameraZta, TruncatedFilesAreRefused) {
  const std::vector<std::uint8_t> whole = quvax::zta::MakeSourceFile(Source({Entry(kLens, 0), Entry(kLens, 0)}));
  for (std::size_t size : {std::size_t{0}, std::size_t{31}, std::size_t{32}, std::size_t{95}, std::size_t{96},
                           std::size_t{96 + 80}, whole.size() / 2, whole.size() - 1}) {
    EXPECT_EQ(BuildBytes({whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size)}, 0), 96u) << size;
    EXPECT_FALSE(OutputExists()) << size;
  }
  // Bytes after the last entry are not the file's concern.
  std::vector<std::uint8_t> longer = whole;
  longer.resize(whole.size() + 100, 0xEE);
  EXPECT_EQ(BuildBytes(longer, 0), 0u);
}

// Bytes a block holds beyond what its counts need are skipped, so the next
// entry and the grids are read from where the block sizes put them.
TEST_F(CameraZta, LargerBlocksAreSkippedPastTheirCounts) {
  const SourceDescription plain = Source({Entry(kLens, 0), Entry(kLens, 0)});
  ASSERT_EQ(Build(plain, -1), 0u);
  const std::string expected = Output();
  std::vector<std::uint8_t> padded;
  ByteWriter out(&padded, kBigEndian);
  const std::vector<std::uint8_t> plain_bytes = quvax::zta::MakeSourceFile(plain);
  // Rebuilt with 16 extra bytes after each block, declared in the block sizes.
  padded.assign(plain_bytes.begin(), plain_bytes.begin() + 32);
  std::size_t at = 32;
  for (const EntryDescription& e : plain.entries) {
    const std::uint32_t values = 8 * static_cast<std::uint32_t>(e.table_a.size() + e.table_b.size() + e.table_c.size());
    const auto grids = static_cast<std::uint32_t>(4 * e.grids.size());
    SourceDescription one = Source({e});
    one.entries[0].value_block_size = values + 16;
    one.entries[0].grid_block_size = grids + 16;
    const std::vector<std::uint8_t> record = quvax::zta::MakeSourceFile(one);
    padded.insert(padded.end(), record.begin() + 32, record.begin() + 96);
    padded.insert(padded.end(), plain_bytes.begin() + static_cast<std::ptrdiff_t>(at + 64),
                  plain_bytes.begin() + static_cast<std::ptrdiff_t>(at + 64 + values));
    out.Zeros(16);
    padded.insert(padded.end(), plain_bytes.begin() + static_cast<std::ptrdiff_t>(at + 64 + values),
                  plain_bytes.begin() + static_cast<std::ptrdiff_t>(at + 64 + values + grids));
    out.Zeros(16);
    at += 64 + values + grids;
  }
  ASSERT_EQ(BuildBytes(padded, -1), 0u);
  EXPECT_EQ(Output(), expected);
}

TEST_F(CameraZta, FileErrors) {
  const std::string missing = dir_.File("missing.bin");
  EXPECT_EQ(BuildCameraZtaFile(missing.c_str(), Destination().c_str(), 0, kLens, -1), 34u);
  EXPECT_EQ(BuildCameraZtaFile(missing.c_str(), nullptr, 0, kLens, -1), 34u);  // the source is read first
  const std::string source = dir_.Write("source.bin", [] {
    const auto bytes = quvax::zta::MakeSourceFile(Source({Entry(kLens, 0)}));
    return std::string(bytes.begin(), bytes.end());
  }());
  EXPECT_EQ(BuildCameraZtaFile(source.c_str(), nullptr, 0, kLens, -1), 96u);
  EXPECT_EQ(BuildCameraZtaFile(source.c_str(), dir_.File("no/such/folder/camera.zta").c_str(), 0, kLens, -1), 163u);
  quvax::platform::SetWriteFailureForTesting(true);
  EXPECT_EQ(BuildCameraZtaFile(source.c_str(), Destination().c_str(), 0, kLens, -1), 168u);
  quvax::platform::SetWriteFailureForTesting(false);
  EXPECT_EQ(BuildCameraZtaFile(source.c_str(), Destination().c_str(), 0, kLens, -1), 0u);
}

// Five particular source files of version 1 are patched before entries are
// chosen; any other version or id is left as it is.
TEST_F(CameraZta, PatchedSourceFiles) {
  namespace catalogue = quvax::catalogue;
  const auto& ids = catalogue::kPatchedSourceIds;
  const auto& lens = catalogue::kPatchLensIds;
  const struct Case {
    std::uint32_t id;
    std::uint32_t lens_ids[4];
    std::uint32_t codes[4];
  } cases[] = {
      {ids[0], {1, 1, 1, 1}, {2, 4, 0, 0}},
      {ids[1], {lens[0], 1, 1, 1}, {0, 0, 0, 0}},
      {ids[2], {lens[0], 1, 1, 1}, {0, 3, 0, 0}},
      {ids[3], {lens[1], lens[1], lens[2], lens[2]}, {0, 0, 0, 0}},
      {ids[4], {lens[3], lens[3], lens[4], lens[4]}, {0, 0, 0, 0}},
      {4321, {1, 1, 1, 1}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    for (std::uint32_t version : {1u, 2u, 0x10001u}) {
      ZtaSourceImage image;
      image.header.data_file_id = c.id;
      image.header.version = version;
      for (auto& slot : image.slots) slot.entry.lens_id = 1;
      PatchZtaSource(&image);
      for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(image.slots[j].entry.lens_id, version == 1 ? c.lens_ids[j] : 1u) << c.id << " entry " << j;
        EXPECT_EQ(image.slots[j].entry.extender_code, version == 1 ? c.codes[j] : 0u) << c.id << " entry " << j;
      }
      EXPECT_EQ(image.slots[4].entry.lens_id, 1u);
    }
  }
  // Through the builder: the patched lens id decides which entry a request takes.
  SourceDescription source = Source({Entry(0x0BAD, 0, 14, 1, 1, 1, 1), Entry(0x0BAD, 0, 14, 1, 1, 1, 1)}, 1);
  source.data_file_id = ids[1];
  CollectTable() = {Row(static_cast<std::int32_t>(lens[0]), 0, 0, 800, 50, 0)};
  CollectTable()[0].fields[kCollectSourceId] = static_cast<std::int32_t>(ids[1]);
  ASSERT_EQ(Build(source, 0, static_cast<std::int32_t>(lens[0])), 0u);
  EXPECT_EQ(Get16(Output(), 10), 1);
  source.version = 2;
  EXPECT_EQ(Build(source, 0, static_cast<std::int32_t>(lens[0])), 2u);
}

TEST(CameraZtaLensGroups, IsLensIdMatch) {
  const auto& g1 = quvax::catalogue::kLensGroup1;
  const auto& g2 = quvax::catalogue::kLensGroup2;
  const auto id = [](std::uint32_t v) { return static_cast<std::int32_t>(v); };
  const struct {
    std::uint32_t entry;
    std::int32_t requested;
    bool match;
  } cases[] = {
      {0x1234, 0, true},          {0x1234, -7, true},          {0x1234, 0x1234, true},
      {0x1234, 0x1235, false},    {g1[0], id(g1[2]), true},    {g1[1], id(g1[1]), true},
      {g1[2], id(g2[0]), true},   {g2[0], id(g2[1]), true},    {g2[1], id(g1[0]), false},
      {g1[0], 0x1234, false},     {g2[0], 0x1234, false},      {0x1234, id(g1[0]), false},
      {g1[0] + 0x10000, id(g1[0]), false},
  };
  for (const auto& c : cases) EXPECT_EQ(IsLensIdMatch(c.entry, c.requested), c.match) << c.entry << " " << c.requested;
}

TEST(CameraZtaConversion, EveryValueHasOneAnswer) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const struct {
    float value;
    std::uint16_t stored;
  } grid[] = {
      {0.5f, 8192},        {-0.25f, 0xF000},     {-2.0f, 0x8000},       {2.5f, 0xA000},  // 40960, low half
      {0.0f, 0},           {-0.0f, 0},           {1.0f / 16384, 1},     {-1.0f / 16384, 0xFFFF},
      {0.9999f / 16384, 0}, {-0.9999f / 16384, 0},  // toward zero
      {nan, 0},            {-nan, 0},            {inf, 0xFFFF},         {-inf, 0},
      {131072.0f - 1.0f / 128, 0xFF80},  // the float below 2^17, just in range: 2^31 - 128
      {131072.0f, 0xFFFF}, {-131072.0f, 0},      {1e30f, 0xFFFF},       {-1e30f, 0},
  };
  for (const auto& c : grid) EXPECT_EQ(ZtaGridValue(c.value), c.stored) << c.value;
  const double dinf = std::numeric_limits<double>::infinity();
  const struct {
    double value;
    std::uint32_t stored;
  } table[] = {
      {1.2345, 1234},       {-1.2345, static_cast<std::uint32_t>(-1234)}, {0.0009, 0}, {-0.0009, 0},
      {3000000.0, 0xB2D05E00u},  // beyond 32 bits: the low half of the 64-bit integer
      {5000000.0, 0x2A05F200u},  {9e15, 0xE2840000u},
      {std::nan(""), 0},    {dinf, 0xFFFFFFFFu}, {-dinf, 0},  {1e300, 0xFFFFFFFFu}, {-1e300, 0},
      {1e16, 0xFFFFFFFFu},  {-1e16, 0},  // scaled past 2^63
  };
  for (const auto& c : table) EXPECT_EQ(ZtaTableValue(c.value), c.stored) << c.value;
}

// The native and the 32-bit Windows build write the same bytes, the edge
// values of both conversions among them: one digest for both.
TEST_F(CameraZta, SameBytesInBothBuilds) {
  SourceDescription source;
  ASSERT_TRUE(quvax::zta::MakeSourceForDataCode(8719, {}, 1, &source));
  const float special[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                           -std::numeric_limits<float>::infinity(), 1e30f, -131072.0f, 2.5f, -2.0f, 0.99999994f};
  const double table[] = {std::nan(""), 1e300, -1e300, 1.2345, -1.2345, 3000000.0, 0.0015, 2.0004999999999997};
  for (std::size_t i = 0; i < 8; ++i) {
    source.entries[0].grids[i * 7] = special[i];
    source.entries[0].table_c[i] = table[i];
  }
  source.data_file_id = 4321;
  CollectTable().push_back(Row(0x196D, 0, 0, 900, 17, 0));
  ASSERT_EQ(Build(source, 0, 0x196D), 0u);
  std::uint64_t digest = 0xCBF29CE484222325ull;  // FNV-1a
  for (unsigned char byte : Output()) digest = (digest ^ byte) * 0x100000001B3ull;
  EXPECT_EQ(Output().size(), 32u + 80 + 4 * 17 + 12 * 196 * 2 * 36 + 4);
  EXPECT_EQ(digest, 0x23CF0222008CD95Cull);
}

// The generator's realistic files are what the reader takes: every entry of
// a catalogue data code, with its lens id and extender code.
TEST(CameraZtaSourceFile, RealisticFileForADataCode) {
  quvax::zta::SourceDescription source;
  ASSERT_TRUE(quvax::zta::MakeSourceForDataCode(8719, {}, 1, &source));
  ASSERT_EQ(source.entries.size(), 3u);
  const std::vector<std::uint8_t> bytes = quvax::zta::MakeSourceFile(source);
  ZtaSourceImage image;
  ASSERT_EQ(ParseZtaSource(bytes.data(), bytes.size(), &image), 0u);
  EXPECT_EQ(image.header.data_file_id, 8719u);
  EXPECT_EQ(image.header.entry_count, 3u);
  for (std::uint32_t j = 0; j < 3; ++j) {
    EXPECT_EQ(image.slots[j].entry.lens_id, 0x196Du);
    EXPECT_EQ(image.slots[j].entry.extender_code, j);
    EXPECT_EQ(image.slots[j].grid_block.size(), 24u * 2 * 16 * 16 * 36);
  }
  EXPECT_FALSE(quvax::zta::MakeSourceForDataCode(1, {}, 1, &source));
}

// The writer takes the fields in the reader's order: a file read and written
// again is the same bytes.
TEST(CameraZtaSourceFile, ReadAndWrittenAgainIsTheSameFile) {
  SourceDescription source;
  ASSERT_TRUE(quvax::zta::MakeSourceForDataCode(8719, {14, 3, 2, 3, 4, 1, 2}, 7, &source));
  source.entries[1].grid_parameter = 0x1234;
  const std::vector<std::uint8_t> bytes = quvax::zta::MakeSourceFile(source);
  ZtaSourceImage image;
  ASSERT_EQ(ParseZtaSource(bytes.data(), bytes.size(), &image), 0u);
  std::vector<std::uint8_t> again;
  ByteWriter writer(&again, kBigEndian);
  WriteZtaSourceHeader(image.header, &writer);
  for (std::uint32_t j = 0; j < image.header.entry_count; ++j) WriteZtaSourceSlot(image.slots[j], &writer);
  EXPECT_EQ(again, bytes);
}

}  // namespace
