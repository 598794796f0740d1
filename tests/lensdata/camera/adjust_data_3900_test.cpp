#include "lensdata/camera/adjust_data_3900.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/byte_order.h"
#include "lensdata/camera/adjust_data_3500.h"
#include "lensdata/camera/camera_lens_data.h"
#include "lensdata/camera/extender_codes.h"
#include "tests/support/camera_blocks.h"
#include "tests/support/camera_lenses.h"
#include "tests/support/camera_master.h"
#include "tests/support/captured_log.h"
#include "tests/support/lens_records.h"
#include "tests/support/master_records.h"

namespace {

using quvax::testing::CameraLensSet;
using quvax::testing::CapturedLog;
using quvax::testing::GenerationHeader;
using quvax::testing::HeaderOf;
using quvax::testing::MakeBlockImage;
using quvax::testing::MakeCameraLensSet;
using quvax::testing::MakeLens;
using quvax::testing::MasterLens;

constexpr std::uint32_t k14 = kLensFlagExtender14x;
constexpr std::uint32_t k2 = kLensFlagExtender2x;
// Camera bodies of the catalogue: a 3900 body with the newer extender
// names, one with the older names and no extender entries, and two 3901
// bodies, of level 0 and 1 for flag 0x10000.
constexpr std::uint32_t kCamera3900New = 0x3101;
constexpr std::uint32_t kCamera3900Old = 0x3030;
constexpr std::uint32_t kCameraExLevel0 = 0x4001;
constexpr std::uint32_t kCameraExLevel1 = 0x4004;

std::vector<std::string> Names(const CLensAdjustData& adjust) {
  std::vector<std::string> names;
  for (const LensInfoRecord& r : adjust.GetLenses()) names.emplace_back(r.display_name);
  return names;
}

LensRecordList Dictionary() {
  return {MakeLens(0x0901, 300, 300, "Tele 300", 0x8, 4001),       MakeLens(0x0901, 600, 600, "Tele 300", 0x8 | k2, 4002),
          MakeLens(0x0901, 420, 420, "Tele 300", 0x8 | k14, 4003), MakeLens(0x0902, 20, 20, "Wide 20", 0x2, 4004),
          MakeLens(0x0903, 20, 20, "Wide 20", 0x2, 4005),          MakeLens(0x0910, 50, 50, "Prime 50", 0x1, 4006),
          MakeLens(0x0907, 35, 35, "Orphan 35", 0x1, 4007),        MakeLens(0x0920, 24, 70, "Zoom 24-70", 0x1, 4008)};
}

std::vector<MasterLens> Master() {
  return {{0x0901, 300, 0},           {0x0901, 600, 0},       {0x0901, 600, 0, 1, 1, 1}, {0x0901, 420, 0, 1, 1, 1},
          {0x0902, 20, 0},            {0x0903, 20, 0},        {0x0910, 50, 0},           {0x0910, 50, 0, 1, 1, 1},
          {0x0920, 70, 24, 1, 1, 0, 12}};
}

// One adjust data of a generation over its own master list.
struct Camera {
  quvax::testing::MasterListPtr master;
  std::unique_ptr<CLensAdjustData> adjust;
  std::uint32_t block_size = 0;

  Camera(std::int32_t format, std::uint32_t camera_model, bool plus_2_0x, const LensRecordList& dictionary,
         const std::vector<MasterLens>& lenses) {
    LensDictionary() = dictionary;
    master = quvax::testing::MakeMasterList(quvax::testing::MakeMasterImage(lenses), camera_model);
    EXPECT_NE(master, nullptr);
    EXPECT_EQ(CreateAdjustData(format, plus_2_0x, &adjust), 0u);
    EXPECT_EQ(adjust->ReadCameraBlock(nullptr, 0, master.get()), 0u);
    std::uint32_t type = 0;
    adjust->GetCameraBlockSize(&type, &block_size);
  }
  DaxResult Add(const std::string& name) { return Add(name, static_cast<std::int32_t>(adjust->GetLenses().size())); }
  DaxResult Add(const std::string& name, std::int32_t index) {
    char buffer[64] = {};
    std::strncpy(buffer, name.c_str(), sizeof buffer - 1);
    return adjust->SetPropertyData(kPropAdjustLensName, index, sizeof buffer, buffer);
  }
  std::vector<std::uint8_t> Write(DaxResult expected = 0) const {
    std::vector<std::uint8_t> block(block_size, 0xAB);
    EXPECT_EQ(adjust->WriteCameraBlock(block.data(), &block_size), expected);
    return block;
  }
  // A fresh adjust data of the same class over the same master list, having read the block.
  std::unique_ptr<CLensAdjustData> Reader(std::int32_t format, const std::vector<std::uint8_t>& block,
                                          DaxResult expected = 0) const {
    std::unique_ptr<CLensAdjustData> other;
    CreateAdjustData(format, false, &other);
    EXPECT_EQ(other->ReadCameraBlock(block.data(), static_cast<std::uint32_t>(block.size()), master.get()), expected);
    return other;
  }
};



class Family : public ::testing::TestWithParam<std::int32_t> {
 protected:
  void TearDown() override { LensDictionary().clear(); }
  std::uint32_t CameraModel() const { return GetParam() == 3900 ? kCamera3900New : kCameraExLevel0; }
};

TEST_P(Family, ExtenderKindsRoundTrip) {
  Camera camera(GetParam(), CameraModel(), false, Dictionary(), Master());
  const CameraGenerationLayout& layout = camera.adjust->GetLayout();
  for (const char* name : {"Tele 300", "Tele 300 +2x", "Tele 300 +2x III", "Tele 300 +1.4x III", "Wide 20"}) {
    ASSERT_EQ(camera.Add(name), 0u) << name;
  }
  const std::vector<std::uint8_t> block = camera.Write();
  const CameraBlockHeader header = HeaderOf(block);
  EXPECT_EQ(header.version, 3900u);
  EXPECT_EQ(header.entries_in_use, 6u);
  EXPECT_EQ(header.entry_capacity, layout.entry_capacity);
  EXPECT_EQ(header.part_sizes[kCameraPartDistortion], 224u);
  EXPECT_EQ(header.part_sizes[4], 1600u);
  const struct {
    std::uint16_t lens_id, focal, extender_code;
    std::uint32_t block;
  } expected[] = {{0x0901, 300, 0xFF, 0}, {0x0901, 600, 0, 1}, {0x0901, 600, 2, 2}, {0x0901, 420, 1, 3},
                  {0x0902, 20, 0xFF, 4},  {0x0903, 20, 0xFF, 4}};
  for (std::size_t i = 0; i < 6; ++i) {
    const CameraEntry3900 entry = quvax::testing::EntryAt<CameraEntry3900>(block, i);
    EXPECT_EQ(entry.lens_id_low, expected[i].lens_id) << i;
    EXPECT_EQ(entry.focal_length, expected[i].focal) << i;
    EXPECT_EQ(entry.extender_code, expected[i].extender_code) << i;
    EXPECT_EQ(entry.flag80, 0u) << i;
    EXPECT_EQ(entry.lens_id_high, 0u) << i;
    EXPECT_EQ(entry.block_offset, expected[i].block * 2704) << i;
  }
  // The lens block carries the lens id and the extender generation.
  ByteReader in(block.data() + layout.lens_area_start + 2 * 2704, 2704);
  CameraLensBlock lens;
  ASSERT_TRUE(ReadCameraLensBlock(&in, true, &lens));
  EXPECT_EQ(lens.header.lens_id, 0x0901u);
  EXPECT_EQ(lens.header.extender_generation, 1u);
  const MasterRecordData source = quvax::testing::MakeMasterRecord({0x0901, 600, 0, 1, 1, 1}, 3);
  EXPECT_EQ(std::memcmp(lens.tables.chromatic, source.tables.chromatic, sizeof lens.tables.chromatic), 0);
  EXPECT_EQ(std::memcmp(lens.tables.distortion, source.tables.distortion, sizeof lens.tables.distortion), 0);
  EXPECT_TRUE(std::all_of(block.begin() + layout.lens_area_start + 5 * 2704, block.end(), [](std::uint8_t b) { return b == 0; }));

  // read(write(x)) = x and write(read(block)) = block.
  const std::unique_ptr<CLensAdjustData> reader = camera.Reader(GetParam(), block);
  ASSERT_EQ(Names(*reader), Names(*camera.adjust));
  for (std::size_t i = 0; i < reader->GetLenses().size(); ++i) {
    EXPECT_EQ(std::memcmp(&reader->GetLenses()[i], &camera.adjust->GetLenses()[i], sizeof(LensInfoRecord)), 0) << i;
  }
  std::vector<std::uint8_t> again(camera.block_size);
  ASSERT_EQ(reader->WriteCameraBlock(again.data(), &camera.block_size), 0u);
  EXPECT_EQ(again, block);
}

TEST_P(Family, AFullCameraAndOneLensTooMany) {
  const CameraGenerationLayout& layout = CameraLayoutOf(GetParam() == 3900 ? CameraGeneration::k3900 : CameraGeneration::k3900Ex);
  // Lens blocks and entries to the generation's limits: x groups of 4 ids and y of 3.
  const std::uint32_t blocks = layout.lens_block_capacity;
  const std::uint32_t four = layout.entry_capacity - 3 * blocks;
  std::vector<std::uint32_t> groups(four, 4);
  groups.insert(groups.end(), blocks - four, 3);
  groups.push_back(1);  // one lens more
  const CameraLensSet set = MakeCameraLensSet(groups);
  Camera camera(GetParam(), CameraModel(), false, set.dictionary, set.master);
  for (std::uint32_t i = 0; i < blocks; ++i) ASSERT_EQ(camera.Add(set.names[i]), 0u) << i;
  const std::vector<std::uint8_t> block = camera.Write();
  EXPECT_EQ(HeaderOf(block).entries_in_use, layout.entry_capacity);
  EXPECT_EQ(quvax::testing::EntryAt<CameraEntry3900>(block, layout.entry_capacity - 1).block_offset, (blocks - 1) * 2704);
  const std::unique_ptr<CLensAdjustData> reader = camera.Reader(GetParam(), block);
  EXPECT_EQ(Names(*reader), Names(*camera.adjust));
  std::vector<std::uint8_t> again(camera.block_size);
  ASSERT_EQ(reader->WriteCameraBlock(again.data(), &camera.block_size), 0u);
  EXPECT_EQ(again, block);

  ASSERT_EQ(camera.Add(set.names[blocks]), 0u);
  const std::vector<std::uint8_t> refused = camera.Write(3);
  EXPECT_TRUE(std::all_of(refused.begin(), refused.end(), [](std::uint8_t b) { return b == 0xAB; }));
}

TEST_P(Family, OneLensOfTwoKindsTakesTwoEntries) {
  Camera camera(GetParam(), CameraModel(), false, Dictionary(), Master());
  ASSERT_EQ(camera.Add("Prime 50"), 0u);
  EXPECT_EQ(camera.Add("Prime 50"), 96u);  // listed already
  std::vector<std::uint8_t> block = camera.Write();
  // A second entry of the lens on a copy of its block read for the "III" extender.
  const std::uint32_t area = camera.adjust->GetLayout().lens_area_start;
  std::copy(block.begin() + area, block.begin() + area + 2704, block.begin() + area + 2704);
  block[area + 2704 + 20] = block[area + 20] ^ 1;  // the other kind, whichever was written
  SpanWriter out(block.data(), block.size());
  out.Seek(2);
  out.U16(2);
  out.Seek(kCameraEntryTableOffset + kCameraEntrySize3900);
  WriteCameraEntry(CameraEntry3900{0x0910, 50, 0xFF, 0, 0, 0, 2704}, &out);
  const std::unique_ptr<CLensAdjustData> reader = camera.Reader(GetParam(), block);
  ASSERT_EQ(Names(*reader), std::vector<std::string>{"Prime 50"});
  EXPECT_EQ(reader->GetLenses()[0].entry_count, 2u);
  // Two entries of one kind add nothing.
  out.Seek(kCameraEntryTableOffset + kCameraEntrySize3900);
  WriteCameraEntry(CameraEntry3900{0x0910, 50, 0xFF, 0, 0, 0, 0}, &out);
  EXPECT_EQ(camera.Reader(GetParam(), block)->GetLenses()[0].entry_count, 1u);
}

TEST_P(Family, UnknownLensesAreLoggedAndRefused) {
  Camera camera(GetParam(), CameraModel(), false, Dictionary(), Master());
  ASSERT_EQ(camera.Add("Wide 20"), 0u);
  std::vector<std::uint8_t> block = camera.Write();
  // The orphan is in the dictionary, not in the master list: its block must say 35 mm.
  const std::uint32_t area = camera.adjust->GetLayout().lens_area_start;
  SpanWriter out(block.data(), block.size());
  out.Seek(kCameraEntryTableOffset);
  WriteCameraEntry(CameraEntry3900{0x0907, 35, 0xFF, 0, 0, 0, 0}, &out);
  out.Seek(area + 4);
  out.U16(35);
  out.U16(35);
  CapturedLog log;
  camera.Reader(GetParam(), block, 6);
  EXPECT_EQ(log.text_, "!!! Unknown lens ID:2311 in camera\n");  // and no line for a lens read
}

// Whatever capacity word the camera's block gave, the rebuilt block carries
// the generation's own, which places the lens area where its lens blocks
// are: the block reads again through its own header. The camera's word
// still bounds the entries the list takes.
TEST_P(Family, ARebuiltBlockReadsAgainThroughItsOwnHeader) {
  struct Case {
    std::uint16_t camera_word;
    std::vector<std::string> lenses;  // "Wide 20" counts one entry in the list and writes two
    std::uint16_t entries;
  };
  const std::vector<Case> cases = {{1, {"Wide 20"}, 2},
                                   {32, {"Zoom 24-70", "Wide 20"}, 3},
                                   {100, {"Zoom 24-70", "Wide 20"}, 3},
                                   {0xFFFF, {"Zoom 24-70", "Wide 20"}, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.camera_word);
    Camera camera(GetParam(), CameraModel(), false, Dictionary(), Master());
    const CameraGenerationLayout& layout = camera.adjust->GetLayout();
    const std::vector<std::uint8_t> camera_block =
        MakeBlockImage<CameraEntry3900>(MakeCameraBlockHeader(layout, 3900, c.camera_word), {}, camera.block_size);
    ASSERT_EQ(camera.adjust->ReadCameraBlock(camera_block.data(), camera.block_size, camera.master.get()), 0u);
    for (const std::string& name : c.lenses) ASSERT_EQ(camera.Add(name), 0u) << name;
    const std::vector<std::uint8_t> block = camera.Write();
    EXPECT_EQ(HeaderOf(block).entry_capacity, layout.entry_capacity);
    EXPECT_EQ(HeaderOf(block).entries_in_use, c.entries);
    const std::unique_ptr<CLensAdjustData> reader = camera.Reader(GetParam(), block);
    EXPECT_EQ(Names(*reader), c.lenses);
    std::vector<std::uint8_t> again(camera.block_size);
    std::uint32_t size = camera.block_size;
    ASSERT_EQ(reader->WriteCameraBlock(again.data(), &size), 0u);
    EXPECT_EQ(again, block);
  }
  // A word of 1 takes no second lens.
  Camera camera(GetParam(), CameraModel(), false, Dictionary(), Master());
  const std::vector<std::uint8_t> one =
      MakeBlockImage<CameraEntry3900>(MakeCameraBlockHeader(camera.adjust->GetLayout(), 3900, 1), {}, camera.block_size);
  ASSERT_EQ(camera.adjust->ReadCameraBlock(one.data(), camera.block_size, camera.master.get()), 0u);
  ASSERT_EQ(camera.Add("Wide 20"), 0u);
  EXPECT_EQ(camera.Add("Zoom 24-70"), 96u);
}

TEST_P(Family, ACameraCapacityWordNeverHoldsMore) {
  const CameraGenerationLayout& layout = CameraLayoutOf(GetParam() == 3900 ? CameraGeneration::k3900 : CameraGeneration::k3900Ex);
  // Lenses of 4 ids each: a few more entries than the generation holds, in fewer lens blocks.
  const std::uint32_t lenses = layout.entry_capacity / 4 + 1;
  const CameraLensSet set = MakeCameraLensSet(std::vector<std::uint32_t>(lenses + 1, 4));
  Camera camera(GetParam(), CameraModel(), false, set.dictionary, set.master);
  CameraBlockHeader header = MakeCameraBlockHeader(layout, 3900, 0xFFFF);
  const std::vector<std::uint8_t> wide = MakeBlockImage<CameraEntry3900>(header, {}, camera.block_size);
  ASSERT_EQ(camera.adjust->ReadCameraBlock(wide.data(), camera.block_size, camera.master.get()), 0u);
  for (std::uint32_t i = 0; i < lenses; ++i) ASSERT_EQ(camera.Add(set.names[i]), 0u) << i;
  const std::vector<std::uint8_t> refused = camera.Write(3);
  EXPECT_TRUE(std::all_of(refused.begin(), refused.end(), [](std::uint8_t b) { return b == 0xAB; }));
  // Size 0 removes the lens at the index; the name given must be one the
  // master list holds and the camera does not.
  ASSERT_EQ(camera.adjust->SetPropertyData(kPropAdjustLensName, 0, 0, set.names[lenses].c_str()), 0u);
  const std::vector<std::uint8_t> block = camera.Write();
  EXPECT_EQ(HeaderOf(block).entries_in_use, layout.entry_capacity);
  EXPECT_EQ(HeaderOf(block).entry_capacity, layout.entry_capacity);
}

INSTANTIATE_TEST_SUITE_P(Generations, Family, ::testing::Values(3900, 3901, 3902));

TEST(Generations, TheFlagWordOfCategory80Lenses) {
  // A 3900 body that takes lenses of category 0x80.
  Camera camera(3900, 0x3140, false, {MakeLens(0x0930, 50, 50, "Adapter lens", 0x80, 4100)}, {{0x0930, 50, 0}});
  ASSERT_EQ(camera.Add("Adapter lens"), 0u);
  const CameraEntry3900 entry = quvax::testing::EntryAt<CameraEntry3900>(camera.Write(), 0);
  EXPECT_EQ(entry.flag80, 1u);
  EXPECT_EQ(entry.extender_code, 0xFFu);
  LensDictionary().clear();
}

TEST(Generations, ChosenByLensDataFormat) {
  struct Case {
    std::int32_t format;
    DaxResult result;
    std::uint32_t block_size;
    bool ex;
  } cases[] = {{3500, 0, 36272, false}, {3600, 0, 36272, false}, {3700, 0, 36272, false}, {3720, 0, 36272, false},
               {3800, 0, 36272, false}, {3900, 0, 110256, false}, {3901, 0, 55152, true},  {3902, 0, 55152, false},
               {-1, 96, 0, false},      {3501, 96, 0, false},    {3903, 96, 0, false},    {0, 96, 0, false}};
  for (const Case& c : cases) {
    std::unique_ptr<CLensAdjustData> adjust;
    ASSERT_EQ(CreateAdjustData(c.format, true, &adjust), c.result) << c.format;
    if (c.result != 0) {
      EXPECT_EQ(adjust, nullptr);
      continue;
    }
    std::uint32_t type = 0, size = 0;
    ASSERT_EQ(adjust->GetCameraBlockSize(&type, &size), 0u);
    EXPECT_EQ(type, 6u);
    EXPECT_EQ(size, c.block_size) << c.format;
    // Only the Ex form keeps a ZTA list and compares versions.
    const std::vector<std::uint8_t> list = MakeZtaListImage({});
    EXPECT_EQ(adjust->SetCameraZtaList(list.data(), 16), c.ex ? 0u : 7u) << c.format;
    EXPECT_EQ(adjust->CompareCameraVersions(nullptr, 0), c.ex ? 96u : 7u) << c.format;
  }
  EXPECT_EQ(CreateAdjustData(3900, true, nullptr), 96u);
}

TEST(Generations, TheNamingFlagOfTheCamera) {
  // A 3900 body with the older names: its master list and its lens data
  // objects both spell "+2.0x", so a block of the 2x variant reads back.
  Camera camera(3900, kCamera3900Old, true, Dictionary(), Master());
  ASSERT_EQ(camera.Add("Tele 300 +2.0x"), 0u);
  EXPECT_EQ(camera.Add("Tele 300 +2x III"), 96u);  // not for this body
  const std::vector<std::uint8_t> block = camera.Write();
  std::unique_ptr<CLensAdjustData> reader(new CLensAdjustData3900(true));
  ASSERT_EQ(reader->ReadCameraBlock(block.data(), camera.block_size, camera.master.get()), 0u);
  EXPECT_EQ(Names(*reader), std::vector<std::string>{"Tele 300 +2.0x"});
  // A reader spelling "+2x" finds no such lens in this master list.
  std::unique_ptr<CLensAdjustData> other(new CLensAdjustData3900(false));
  EXPECT_EQ(other->ReadCameraBlock(block.data(), camera.block_size, camera.master.get()), 6u);
  LensDictionary().clear();
}

class ExCamera : public ::testing::Test {
 protected:
  void TearDown() override { LensDictionary().clear(); }
  static ZtaListItem Item(std::uint16_t lens_id, std::uint16_t focal, std::uint16_t code, std::uint16_t version) {
    ZtaListItem item{};
    item.lens_id_low = lens_id;
    item.focal_length = focal;
    item.extender_code = code;
    item.version = version;
    item.file_id = static_cast<std::uint16_t>(lens_id + 1000);
    return item;
  }
};

TEST_F(ExCamera, ZtaListAndVersions) {
  CLensAdjustData3900Ex ex(false);
  CapturedLog log;
  const std::vector<std::uint8_t> list = MakeZtaListImage({Item(0x0901, 0, 2, 7), Item(0x0902, 20, 0, 3), Item(0x0910, 85, 4, 9)});
  ASSERT_EQ(ex.SetCameraZtaList(list.data(), static_cast<std::uint32_t>(list.size())), 0u);
  ASSERT_EQ(ex.GetCameraZtaList().size(), 3u);
  EXPECT_EQ(log.text_,
            "#camera ZTA List# 2305 0 2 ver:7 fileID:3305\n#camera ZTA List# 2306 20 0 ver:3 fileID:3306\n"
            "#camera ZTA List# 2320 85 4 ver:9 fileID:3320\n");
  struct Case {
    std::uint16_t lens_id, wide;
    std::uint32_t kind, flags;
    std::uint32_t status;
    std::uint16_t version;
  } cases[] = {
      {0x0901, 600, 1, k2, 1, 7},         // 2x of the plain extender; focal 0 matches any wide end
      {0x0901, 123, 1, k2 | k14, 1, 7},   // the 2x flag first
      {0x0901, 600, 2, k2, 0, 0xEEEE},    // the "III" 2x is code 4
      {0x0902, 20, 0, 0, 1, 3},           // no extender, focal as listed
      {0x0902, 21, 0, 0, 0, 0xEEEE},      // another focal length
      {0x0910, 85, 2, k2 | k14, 1, 9},    // kind 2 with both flags: ZTA code 4
      {0x0910, 85, 2, k14, 0, 0xEEEE},
      {0x0999, 0, 0, 0, 0, 0xEEEE},
  };
  for (const Case& c : cases) {
    LensInfoRecord record{};
    record.lens_id_data_code = std::uint32_t{c.lens_id} << 16 | 1234;
    record.wide_end_variant = c.wide;
    record.extender_kind = c.kind;
    record.flags = c.flags;
    record.status = 5;
    std::uint16_t version = 0xEEEE;
    ASSERT_EQ(ex.FindCameraZtaVersion(&record, &version), 0u);
    EXPECT_EQ(record.status, c.status) << std::hex << c.lens_id << " " << c.wide << " " << c.kind;
    EXPECT_EQ(version, c.version) << std::hex << c.lens_id << " " << c.wide << " " << c.kind;
  }
  EXPECT_EQ(ex.FindCameraZtaVersion(nullptr, nullptr), 96u);

  // Count 0 empties the list; an item beyond the data keeps those before it; null data changes nothing.
  std::vector<std::uint8_t> shorter = list;
  shorter.pop_back();
  EXPECT_EQ(ex.SetCameraZtaList(shorter.data(), static_cast<std::uint32_t>(shorter.size())), 96u);
  EXPECT_EQ(ex.GetCameraZtaList().size(), 2u);
  EXPECT_EQ(ex.SetCameraZtaList(nullptr, 64), 96u);
  EXPECT_EQ(ex.GetCameraZtaList().size(), 2u);
  const std::vector<std::uint8_t> empty = MakeZtaListImage({});
  EXPECT_EQ(ex.SetCameraZtaList(empty.data(), 16), 0u);
  EXPECT_TRUE(ex.GetCameraZtaList().empty());
}

TEST_F(ExCamera, VersionsComparedAsUnsignedWords) {
  // The lens is marked up to date unless the master data's version is the greater, as 16-bit words.
  struct Case {
    std::uint16_t master, camera;
    bool marked;
  } cases[] = {{10, 10, true},       {12, 11, false},     {10, 200, true},
               {0xFFFF, 1, false},   {1, 0xFFFF, true},   {0x8000, 0x7FFF, false}};
  for (const Case& c : cases) {
    Camera camera(3901, kCameraExLevel1, false, {MakeLens(0x0910, 50, 50, "Prime 50", 0x1, 4006)},
                  {{0x0910, 50, 0, 1, 1, 0, c.master}});
    ASSERT_EQ(camera.Add("Prime 50"), 0u);
    std::vector<std::uint8_t> block = camera.Write();
    SpanWriter out(block.data(), block.size());
    out.Seek(camera.adjust->GetLayout().lens_area_start + 2);  // the lens block's data version
    out.U16(c.camera);
    ASSERT_EQ(camera.adjust->CompareCameraVersions(block.data(), camera.block_size), 0u);
    const std::uint32_t flags = camera.master->ListedAt(0)->GetLensInfo().flags;
    EXPECT_EQ((flags & kLensFlagCameraDependent) != 0, c.marked) << c.master << " / " << c.camera;
    EXPECT_EQ(Names(*camera.adjust), std::vector<std::string>{"Prime 50"});  // the list is not touched
  }
}

TEST_F(ExCamera, VersionsComparedOnALevelOneCamera) {
  Camera camera(3901, kCameraExLevel1, false, Dictionary(), Master());
  camera.adjust->SetAttr10000Level(1);
  // The camera holds "Wide 20" at the master's version and "Zoom 24-70" (master version 12) at 11.
  ASSERT_EQ(camera.Add("Wide 20"), 0u);
  ASSERT_EQ(camera.Add("Zoom 24-70"), 0u);
  std::vector<std::uint8_t> block = camera.Write();
  const std::uint32_t area = camera.adjust->GetLayout().lens_area_start;
  block[area + 2704 + 2] = 11;
  Camera fresh(3901, kCameraExLevel1, false, Dictionary(), Master());
  fresh.adjust->SetAttr10000Level(1);
  ASSERT_EQ(fresh.adjust->CompareCameraVersions(block.data(), fresh.block_size), 0u);
  EXPECT_TRUE(fresh.adjust->GetLenses().empty());
  // The lens up to date is counted, not listed: the highest index accepted grows by one.
  ASSERT_EQ(fresh.Add("Wide 20", 0), 0u);
  EXPECT_TRUE(fresh.adjust->GetLenses().empty());
  EXPECT_EQ(fresh.adjust->GetCountedNotListed(), 1u);
  ASSERT_EQ(fresh.Add("Zoom 24-70", 1), 0u);
  EXPECT_EQ(Names(*fresh.adjust), std::vector<std::string>{"Zoom 24-70"});
  EXPECT_EQ(fresh.Add("Tele 300", 3), 0u);  // past listed + counted: nothing
  EXPECT_EQ(fresh.adjust->GetLenses().size(), 1u);

  // A lens block outside the data: 6 at the end, the marks before stay; a
  // lens the master list lacks: 2 at once.
  Camera again(3901, kCameraExLevel1, false, Dictionary(), Master());
  std::vector<std::uint8_t> outside = block;
  SpanWriter out(outside.data(), outside.size());
  out.Seek(kCameraEntryTableOffset);
  WriteCameraEntry(CameraEntry3900{0x0902, 20, 0xFF, 0, 0, 0, 0xFFFFFF00u}, &out);
  EXPECT_EQ(again.adjust->CompareCameraVersions(outside.data(), again.block_size), 6u);
  std::vector<std::uint8_t> orphan = block;
  SpanWriter change(orphan.data(), orphan.size());
  change.Seek(kCameraEntryTableOffset + 2 * kCameraEntrySize3900);
  WriteCameraEntry(CameraEntry3900{0x0907, 35, 0xFF, 0, 0, 0, 2 * 2704}, &change);
  change.Seek(2);
  change.U16(3);
  change.Seek(area + 2 * 2704 + 4);
  change.U16(35);
  change.U16(35);
  EXPECT_EQ(again.adjust->CompareCameraVersions(orphan.data(), again.block_size), 2u);
  // A header that does not fit, and entries past the data.
  EXPECT_EQ(again.adjust->CompareCameraVersions(block.data(), 47), 96u);
  EXPECT_EQ(again.adjust->CompareCameraVersions(block.data(), 48 + 16), 96u);
}

}  // namespace
