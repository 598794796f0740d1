/*
 * Adds lenses by name to a 3500 camera's adjust data, writes them out as one 36,272-byte camera
 * block and reads that block back. A name is looked up in the master list that ReadCameraBlock
 * binds, and the record found there joins the list; writing turns the list into a header, a table
 * of 8-byte entries and 880-byte lens blocks. Most round trips are checked twice: a fresh object
 * must read the same records, and must write the same bytes again. The lens dictionary is shared
 * by the whole process, so the fixture fills it before the master list is made and clears it
 * afterwards.
 */
#include "lensdata/camera/adjust_data_3500.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "framework/byte_order.h"
#include "lensdata/camera/camera_lens_data.h"
#include "resources/catalogue.h"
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

// A 48-byte header, 128 entries of 8 bytes and 40 lens blocks of 880 bytes: 48 + 1024 + 35200 =
// 36272. The lens area therefore starts at 1072, the offset used throughout these tests.
constexpr std::uint32_t kBlockSize = 36272;
constexpr std::uint32_t k2 = kLensFlagExtender2x;

std::vector<std::string> Names(const CLensAdjustData& adjust) {
  std::vector<std::string> names;
  for (const LensInfoRecord& r : adjust.GetLenses()) names.emplace_back(r.display_name);
  return names;
}

class Camera3500 : public ::testing::Test {
 protected:
  void SetUp() override {
    // The dictionary gives the wide end first, the master list the tele end first and 0 as the
    // second value of a prime. The set holds the cases the tests need: three ids named "Wide 20"
    // with one focal length, two named "Zoom 18-55" with different tele ends, one id at 300 mm and
    // again at 600 mm with the 2x extender, a lens the master list lacks (0x0907), and two lenses
    // of 24-70 mm with different names.
    Use({MakeLens(0x0900, 24, 70, "Zoom 24-70", 0x1, 3001), MakeLens(0x0901, 300, 300, "Tele 300", 0x8, 3002),
         MakeLens(0x0901, 600, 600, "Tele 300", 0x8 | k2, 3003), MakeLens(0x0902, 20, 20, "Wide 20", 0x2, 3005),
         MakeLens(0x0903, 20, 20, "Wide 20", 0x2, 3006), MakeLens(0x0904, 20, 20, "Wide 20", 0x2, 3007),
         MakeLens(0x0905, 18, 55, "Zoom 18-55", 0x4, 3008), MakeLens(0x0906, 18, 50, "Zoom 18-55", 0x4, 3009),
         MakeLens(0x0907, 35, 35, "Orphan 35", 0x1, 3010),
         MakeLens(0x0908, 70, 200, quvax::catalogue::kNormalizedFamilyName, 0x8, 3011),
         MakeLens(0x090A, 24, 70, "Other 24-70", 0x1, 3012)},
        {{0x0900, 70, 24}, {0x0901, 300, 0}, {0x0901, 600, 0}, {0x0902, 20, 0}, {0x0903, 20, 0}, {0x0904, 20, 0},
         {0x0905, 55, 18}, {0x0906, 50, 18}, {0x0908, 200, 70}, {0x090A, 70, 24}});
  }
  void TearDown() override { LensDictionary().clear(); }

  // A fresh dictionary, master list and adjust data bound to it.
  void Use(const LensRecordList& dictionary, const std::vector<MasterLens>& master) {
    // The adjust data goes first because it keeps a pointer to the master list as its owner. The
    // dictionary is replaced before the new list is made, since the master records given here hold
    // ids and focal lengths but no names.
    adjust_.reset();
    master_.reset();
    LensDictionary() = dictionary;
    master_ = quvax::testing::MakeMasterList(quvax::testing::MakeMasterImage(master), quvax::testing::kCamera3600);
    ASSERT_NE(master_, nullptr);
    adjust_.reset(new CLensAdjustData3500);
    // A null block of size 0 is accepted here: it binds the master list and leaves the list of
    // lenses empty, ready for Add.
    ASSERT_EQ(adjust_->ReadCameraBlock(nullptr, 0, master_.get()), 0u);
  }
  void Use(const CameraLensSet& set) { Use(set.dictionary, set.master); }

  DaxResult Add(const char* name, std::int32_t index = -2, std::uint32_t size = 64) {
    // An index of -2 stands for "append", that is the current number of lenses. It is not -1
    // because a test passes -1 through as a real negative index.
    const std::int32_t at = index == -2 ? static_cast<std::int32_t>(adjust_->GetLenses().size()) : index;
    char buffer[64] = {};
    std::strncpy(buffer, name, sizeof buffer - 1);
    return adjust_->SetPropertyData(kPropAdjustLensName, at, size, buffer);
  }
  std::vector<std::uint8_t> Write(DaxResult expected = 0) {
    // Filled with 0xAB so that a refused write can be seen to leave the buffer alone, and a
    // successful one to have set the whole block, zeros included.
    std::vector<std::uint8_t> block(kBlockSize, 0xAB);
    const std::uint32_t size = kBlockSize;
    EXPECT_EQ(adjust_->GetPropertyData(kPropAdjustCameraBlock, 0, size, block.data()), expected);
    return block;
  }
  // The lenses a fresh adjust data reads from the block.
  std::vector<LensInfoRecord> ReadBack(const std::vector<std::uint8_t>& block, DaxResult expected = 0) {
    CLensAdjustData3500 other;
    EXPECT_EQ(other.ReadCameraBlock(block.data(), static_cast<std::uint32_t>(block.size()), master_.get()), expected);
    return other.GetLenses();
  }
  // The block a fresh adjust data writes after reading this one.
  std::vector<std::uint8_t> Rewritten(const std::vector<std::uint8_t>& block) {
    CLensAdjustData3500 other;
    EXPECT_EQ(other.ReadCameraBlock(block.data(), static_cast<std::uint32_t>(block.size()), master_.get()), 0u);
    std::vector<std::uint8_t> again(kBlockSize);
    const std::uint32_t size = kBlockSize;
    EXPECT_EQ(other.WriteCameraBlock(again.data(), &size), 0u);
    return again;
  }
  // The records are compared as raw bytes, so whatever lies behind the end of a name has to agree
  // as well, not just the visible text.
  static void ExpectSameLenses(const std::vector<LensInfoRecord>& a, const std::vector<LensInfoRecord>& b) {
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
      EXPECT_EQ(std::memcmp(&a[i], &b[i], sizeof a[i]), 0) << a[i].display_name << " / " << b[i].display_name;
    }
  }

  quvax::testing::MasterListPtr master_;
  // Declared after master_, so it is destroyed first and does not outlive the list it points to.
  std::unique_ptr<CLensAdjustData3500> adjust_;
};



TEST_F(Camera3500, EmptyListWritesTheHeaderAlone) {
  const std::vector<std::uint8_t> block = Write();
  // The built-in master data's version word, even in a 3500 block.
  const std::vector<std::uint8_t> expected =
      MakeBlockImage<CameraEntry3500>(GenerationHeader(CameraGeneration::k3500, 3900), {}, kBlockSize);
  EXPECT_EQ(block, expected);
  EXPECT_TRUE(ReadBack(block).empty());
  EXPECT_EQ(Rewritten(block), block);
}

TEST_F(Camera3500, OneLensAtItsPlaces) {
  ASSERT_EQ(Add("Zoom 24-70"), 0u);
  const std::vector<std::uint8_t> block = Write();
  const CameraBlockHeader header = HeaderOf(block);
  EXPECT_EQ(header.entries_in_use, 1u);
  EXPECT_EQ(header.entry_capacity, 128u);
  const CameraEntry3500 entry = quvax::testing::EntryAt<CameraEntry3500>(block, 0);
  EXPECT_EQ(entry.lens_id, 0x0900u);
  EXPECT_EQ(entry.focal_length, 0u);  // a zoom
  EXPECT_EQ(entry.block_offset, 0u);
  // Entry 0 has block offset 0, and offsets count from the start of the lens area, so its lens
  // block is found at 48 + 128 * 8 = 1072.
  ByteReader in(block.data() + 1072, 880);
  CameraLensBlock lens;
  ASSERT_TRUE(ReadCameraLensBlock(&in, false, &lens));
  EXPECT_EQ(lens.header.lens_id, 0u);  // the entries carry the ids
  EXPECT_EQ(lens.header.first_focal, 24u);  // wide end first
  EXPECT_EQ(lens.header.second_focal, 70u);
  EXPECT_EQ(lens.header.data_version, 10u);
  EXPECT_EQ(lens.header.extender_generation, 0u);
  // A record made apart from the fixture's master list, to show that the block carries the
  // record's header words and tables over unchanged.
  const MasterRecordData expected = quvax::testing::MakeMasterRecord({0x0900, 70, 24}, 1);
  EXPECT_EQ(lens.header.word4, expected.header.word4);
  EXPECT_EQ(lens.header.byte16, expected.header.byte16);
  EXPECT_EQ(std::memcmp(lens.tables.illumination, expected.tables.illumination, sizeof lens.tables.illumination), 0);
  EXPECT_EQ(std::memcmp(lens.tables.open_fnumber, expected.tables.open_fnumber, sizeof lens.tables.open_fnumber), 0);
  // Nothing after the one lens block.
  EXPECT_TRUE(std::all_of(block.begin() + 1072 + 880, block.end(), [](std::uint8_t b) { return b == 0; }));
  EXPECT_TRUE(std::all_of(block.begin() + 56, block.begin() + 1072, [](std::uint8_t b) { return b == 0; }));

  const std::vector<LensInfoRecord> back = ReadBack(block);
  ExpectSameLenses(back, adjust_->GetLenses());
  EXPECT_EQ(Rewritten(block), block);
}

TEST_F(Camera3500, SameDataIdsShareOneBlock) {
  ASSERT_EQ(Add("Wide 20"), 0u);
  ASSERT_EQ(Add("Zoom 18-55"), 0u);
  EXPECT_EQ(adjust_->GetLenses()[1].entry_count, 2u);  // its own and its other-data record
  const std::vector<std::uint8_t> block = Write();
  // Three ids for "Wide 20" and two for "Zoom 18-55". The three primes point to one lens block at
  // offset 0; the two zooms differ in their data, 18-55 and 18-50 mm, and take a block each, at
  // 880 and 1760. Zoom entries carry focal length 0, primes their own.
  EXPECT_EQ(HeaderOf(block).entries_in_use, 5u);
  const struct {
    std::uint16_t lens_id, focal;
    std::uint32_t offset;
  } expected[] = {{0x0902, 20, 0}, {0x0903, 20, 0}, {0x0904, 20, 0}, {0x0905, 0, 880}, {0x0906, 0, 1760}};
  for (std::size_t i = 0; i < 5; ++i) {
    const CameraEntry3500 entry = quvax::testing::EntryAt<CameraEntry3500>(block, i);
    EXPECT_EQ(entry.lens_id, expected[i].lens_id) << i;
    EXPECT_EQ(entry.focal_length, expected[i].focal) << i;
    EXPECT_EQ(entry.block_offset, expected[i].offset) << i;
  }
  // Read back: one record per display name, as written.
  std::vector<LensInfoRecord> back = ReadBack(block);
  ASSERT_EQ(back.size(), 2u);
  EXPECT_STREQ(back[0].display_name, "Wide 20");
  EXPECT_STREQ(back[1].display_name, "Zoom 18-55");
  // And the block read back writes the same bytes.
  EXPECT_EQ(Rewritten(block), block);
}

TEST_F(Camera3500, AFullCameraRoundTrips) {
  // 8 lenses under 4 ids and 32 under 3: 40 lens blocks, 128 entries.
  std::vector<std::uint32_t> groups(8, 4);
  // Both limits are met exactly: 8 * 4 + 32 * 3 = 128 entries, and 8 + 32 = 40 lens blocks, so the
  // last block lies at offset 39 * 880.
  groups.insert(groups.end(), 32, 3);
  const CameraLensSet set = MakeCameraLensSet(groups);
  Use(set);
  for (std::size_t i = 0; i < 40; ++i) ASSERT_EQ(Add(set.names[i].c_str()), 0u) << i;
  const std::vector<std::uint8_t> block = Write();
  const CameraBlockHeader header = HeaderOf(block);
  EXPECT_EQ(header.entries_in_use, 128u);
  EXPECT_EQ(quvax::testing::EntryAt<CameraEntry3500>(block, 127).block_offset, 39u * 880);
  ExpectSameLenses(ReadBack(block), adjust_->GetLenses());
  EXPECT_EQ(Rewritten(block), block);
  std::int32_t free_blocks = 7;
  ASSERT_EQ(adjust_->GetPropertyData(kPropAdjustFreeLensBlocks, 0, 4, &free_blocks), 0u);
  EXPECT_EQ(free_blocks, 0);
}

TEST_F(Camera3500, MoreThanTheBlockHoldsIsRefusedWithNoRoom) {
  // 41 lenses: one lens block too many.
  const CameraLensSet many = MakeCameraLensSet(std::vector<std::uint32_t>(41, 1));
  Use(many);
  for (const std::string& name : many.names) ASSERT_EQ(Add(name.c_str()), 0u);
  std::int32_t free_blocks = 0;
  ASSERT_EQ(adjust_->GetPropertyData(kPropAdjustFreeLensBlocks, 0, 4, &free_blocks), 0u);
  // 40 blocks less 41 lenses. The count may go below zero because adding checks the entry
  // capacity, which 41 lenses do not reach, and not the number of lens blocks; that limit is met
  // when the block is written, which answers 3 and leaves the buffer as it was.
  EXPECT_EQ(free_blocks, -1);
  const std::vector<std::uint8_t> refused = Write(3);
  EXPECT_TRUE(std::all_of(refused.begin(), refused.end(), [](std::uint8_t b) { return b == 0xAB; }));

  // 33 lenses of 4 ids: 132 entries, though the list counts 33.
  const CameraLensSet shared = MakeCameraLensSet(std::vector<std::uint32_t>(33, 4));
  Use(shared);
  for (const std::string& name : shared.names) ASSERT_EQ(Add(name.c_str()), 0u);
  const std::vector<std::uint8_t> too_many = Write(3);
  EXPECT_TRUE(std::all_of(too_many.begin(), too_many.end(), [](std::uint8_t b) { return b == 0xAB; }));
}

// Whatever capacity word the camera's block gave, the rebuilt block says
// 128, so its header places the lens area at 1072, where the lens blocks
// are: it reads again through its own header. The camera's word still
// bounds the entries the list takes, and the generation's 128 the entries
// written.
TEST_F(Camera3500, ARebuiltBlockReadsAgainThroughItsOwnHeader) {
  const std::vector<std::uint32_t> groups(33, 4);  // lenses of 4 ids each
  const CameraLensSet set = MakeCameraLensSet(groups);
  for (const std::uint16_t word : {32, 100, 128, 0xFFFF}) {
    SCOPED_TRACE(word);
    Use(set);
    CameraBlockHeader header = GenerationHeader(CameraGeneration::k3500, 3900);
    header.entry_capacity = word;
    const std::vector<std::uint8_t> camera = MakeBlockImage<CameraEntry3500>(header, {}, kBlockSize);
    // A camera block without lenses: reading it changes nothing but the header the list works
    // from, so the capacity word under test is the one that GetEntryCapacity then reports.
    ASSERT_EQ(adjust_->ReadCameraBlock(camera.data(), kBlockSize, master_.get()), 0u);
    EXPECT_EQ(adjust_->GetEntryCapacity(), word);
    for (std::size_t i = 0; i < 8; ++i) ASSERT_EQ(Add(set.names[i].c_str()), 0u) << i;
    const std::vector<std::uint8_t> block = Write();
    EXPECT_EQ(HeaderOf(block).entry_capacity, 128u);
    EXPECT_EQ(HeaderOf(block).entries_in_use, 32u);
    EXPECT_EQ(quvax::testing::EntryAt<CameraEntry3500>(block, 0).block_offset, 0u);
    ByteReader in(block.data() + 1072, 880);
    CameraLensBlock lens;
    ReadCameraLensBlock(&in, false, &lens);
    // Shows that a lens block really lies at 1072 whatever word was read. With the word 100 kept
    // in the header, a reader would look for the lens area at 48 + 100 * 8 = 848.
    EXPECT_EQ(lens.header.first_focal, 20u);
    ExpectSameLenses(ReadBack(block), adjust_->GetLenses());
    EXPECT_EQ(Rewritten(block), block);
    if (word == 32) {
      // The list counts one entry a lens: a 33rd lens is one too many.
      for (std::size_t i = 8; i < 32; ++i) ASSERT_EQ(Add(set.names[i].c_str()), 0u);
      EXPECT_EQ(Add(set.names[32].c_str()), 96u);
    } else if (word == 0xFFFF) {
      for (std::size_t i = 8; i < 33; ++i) ASSERT_EQ(Add(set.names[i].c_str()), 0u);
      Write(3);  // 132 entries never run into the lens blocks
    }
  }
}

TEST_F(Camera3500, HandBuiltBlocks) {
  // Lens blocks copied from a written block of two lenses.
  ASSERT_EQ(Add("Zoom 24-70"), 0u);
  ASSERT_EQ(Add("Tele 300"), 0u);
  const std::vector<std::uint8_t> written = Write();
  const std::vector<std::uint8_t> zoom(written.begin() + 1072, written.begin() + 1072 + 880);
  const std::vector<std::uint8_t> tele(written.begin() + 1072 + 880, written.begin() + 1072 + 1760);
  struct Case {
    const char* what;
    CameraBlockHeader header;
    std::vector<CameraEntry3500> entries;
    std::uint64_t size;
    std::uint64_t zoom_at;  // where the zoom's lens block is put
    DaxResult result;
    std::size_t lenses;
  };
  const CameraBlockHeader two = GenerationHeader(CameraGeneration::k3500, 3900, 2);
  CameraBlockHeader over = two;
  over.entry_capacity = 1;
  CameraBlockHeader narrow = two;
  // With a capacity word of 100 the lens area starts at 848, not 1072, so the case that uses this
  // header puts the zoom's lens block there.
  narrow.entry_capacity = 100;
  CameraBlockHeader far = two;
  // 200 entries need 48 + 200 * 8 = 1648 bytes; the case that uses this header is given 1640, one
  // entry short.
  far.entries_in_use = 200;
  far.entry_capacity = 200;
  // Trouble in the header or the entry table, or data too short for either, answers 96; an entry
  // whose lens block does not fit in the data answers 6. The first case touches the limit without
  // passing it, as 1072 + 39 * 880 + 880 is the block size. In the fourth, 1759 bytes are one
  // fewer than two lens blocks need. A lens given twice is listed once, while two names on the
  // same lens block stay two lenses.
  const std::vector<Case> cases = {
      {"the last lens block ends at the end", two, {{0x0900, 0, 39 * 880}, {0x0901, 300, 0}}, kBlockSize, 1072 + 39 * 880, 0, 2},
      {"a huge entry offset", two, {{0x0900, 0, 0}, {0x0901, 300, 0xFFFFFFF0u}}, kBlockSize, 1072, 6, 0},
      {"entries in use above the capacity", over, {{0x0900, 0, 0}, {0x0901, 300, 0}}, kBlockSize, 1072, 96, 0},
      {"a header in range, its tables past the end", two, {{0x0900, 0, 0}, {0x0901, 300, 880}}, 1072 + 1759, 1072, 6, 0},
      {"a capacity word other than the generation's", narrow, {{0x0900, 0, 0}, {0x0901, 300, 880}}, kBlockSize, 848, 0, 2},
      {"shorter than its header", two, {}, 47, 1072, 96, 0},
      {"entries past the end", far, {{0x0900, 0, 0}}, 48 + 199 * 8, 1072, 96, 0},
      {"the same lens twice", two, {{0x0900, 0, 0}, {0x0900, 0, 0}}, kBlockSize, 1072, 0, 1},
      {"two lenses of other names on one block", two, {{0x0900, 0, 0}, {0x090A, 0, 0}}, kBlockSize, 1072, 0, 2},
      {"no entries", GenerationHeader(CameraGeneration::k3500, 3900, 0), {}, kBlockSize, 1072, 0, 0},
  };
  for (const Case& c : cases) {
    // The image is made with at least the 48 bytes of its header and cut to the case's size
    // afterwards, which is how the 47-byte case comes about.
    std::vector<std::uint8_t> block = MakeBlockImage(c.header, c.entries, std::max<std::uint64_t>(c.size, 48));
    block.resize(c.size);
    const CameraBlockShape shape = CameraBlockShapeOf(c.header, 8, 880);
    auto put = [&](const std::vector<std::uint8_t>& lens, std::uint64_t at) {
      for (std::size_t i = 0; i < lens.size() && at + i < block.size(); ++i) block[at + i] = lens[i];
    };
    put(zoom, c.zoom_at);
    // The tele's lens block goes where its entry points, counted from the lens area its own header
    // gives. The huge offset is left out, as it lies far outside the data.
    if (c.entries.size() > 1 && c.entries[1].lens_id == 0x0901 && c.entries[1].block_offset < 0x100000) {
      put(tele, shape.lens_area_start + c.entries[1].block_offset);
    }
    // After a block of two lenses, so that a refused block must also
    // forget the lenses read before.
    CLensAdjustData3500 adjust;
    ASSERT_EQ(adjust.ReadCameraBlock(written.data(), kBlockSize, master_.get()), 0u);
    ASSERT_EQ(adjust.GetLenses().size(), 2u);
    // An exact heap copy: a read past its end is caught.
    const std::vector<std::uint8_t> exact(block.begin(), block.end());
    EXPECT_EQ(adjust.ReadCameraBlock(exact.data(), static_cast<std::uint32_t>(exact.size()), master_.get()), c.result)
        << c.what;
    EXPECT_EQ(adjust.GetLenses().size(), c.lenses) << c.what;
  }
  CLensAdjustData3500 adjust;
  EXPECT_EQ(adjust.ReadCameraBlock(written.data(), kBlockSize, nullptr), 96u);
  EXPECT_EQ(adjust.GetOwner(), nullptr);
}

TEST_F(Camera3500, LensesTheDictionaryOrTheMasterListLack) {
  ASSERT_EQ(Add("Zoom 24-70"), 0u);
  const std::vector<std::uint8_t> block = Write();
  // An id the dictionary lacks; an id the dictionary has but the master list does not.
  for (std::uint16_t id : {std::uint16_t{0x0999}, std::uint16_t{0x0907}}) {
    std::vector<std::uint8_t> changed = block;
    SpanWriter out(changed.data(), changed.size());
    out.Seek(kCameraEntryTableOffset);
    if (id == 0x0907) {
      // The orphan is a prime of 35 mm: its block must say so.
      WriteCameraEntry(CameraEntry3500{id, 35, 0}, &out);
      // The two focal lengths of a lens block's header are at bytes 4 to 7. A prime has the same
      // value in both, and its entry repeats it, so the block agrees with the dictionary's 35 mm
      // record and the missing master record is what stops the read.
      SpanWriter lens(changed.data() + 1072 + 4, 4);
      lens.U16(35);
      lens.U16(35);
    } else {
      WriteCameraEntry(CameraEntry3500{id, 0, 0}, &out);
    }
    CapturedLog log;
    CLensAdjustData3500 adjust;
    // A good read comes first, so the empty list checked below shows that the refused block also
    // dropped the lens read before it.
    ASSERT_EQ(adjust.ReadCameraBlock(block.data(), kBlockSize, master_.get()), 0u);
    EXPECT_EQ(adjust.ReadCameraBlock(changed.data(), kBlockSize, master_.get()), 6u) << id;
    EXPECT_TRUE(adjust.GetLenses().empty());
    if (id == 0x0999) {
      // The log gives the id in decimal, 0x0999 being 2457, and the focal lengths from the lens
      // block. It is searched, not compared whole, because the good read writes lines too.
      EXPECT_NE(log.text_.find("!!! Database unknown Lens 2457 W:24 T:70\n"), std::string::npos);
    }
  }
}

TEST_F(Camera3500, TheReadLogsEveryRegisteredLens) {
  ASSERT_EQ(Add("Wide 20"), 0u);
  const std::vector<std::uint8_t> block = Write();
  // Opened after the write, so that the text holds nothing but what ReadBack logs: three lines,
  // although a single lens ends up in the list.
  CapturedLog log;
  ASSERT_EQ(ReadBack(block).size(), 1u);
  // "$$ " and the Japanese phrase in code page 932, then the word and the
  // name, for the entry of each of the three lens ids.
  const std::string phrase = "\x83\x4A\x83\x81\x83\x89\x82\xC9\x93\x6F\x98\x5E\x8D\xCF\x82\xDD\x82\xCC\x83\x8C\x83\x93\x83\x59";
  std::string expected;
  for (const auto& [id, code] : {std::pair<unsigned, unsigned>{0x0902, 3005}, {0x0903, 3006}, {0x0904, 3007}}) {
    // The lens id fills the upper 16 bits and the data code the lower: 0x0902 and 3005, which is
    // 0x0BBD, give 0x09020BBD.
    char word[16];
    std::snprintf(word, sizeof word, "0x%08X", id << 16 | code);
    expected += "$$ " + phrase + "{ " + word + " \"Wide 20\" \n";
  }
  EXPECT_EQ(log.text_, expected);
}

TEST_F(Camera3500, AddReplaceAndRemoveByIndex) {
  struct Step {
    const char* what;
    std::uint32_t id;  // 0x40D a name, 0x1003 a record
    std::int32_t index;
    const char* name;
    std::uint32_t size;
    DaxResult result;
    std::vector<std::string> lenses;
  } steps[] = {
      {"append at the count", 0x40D, 0, "Zoom 24-70", 64, 0, {"Zoom 24-70"}},
      {"append the next", 0x40D, 1, "Wide 20", 64, 0, {"Zoom 24-70", "Wide 20"}},
      {"past the count: nothing, and 0", 0x40D, 5, "Tele 300", 64, 0, {"Zoom 24-70", "Wide 20"}},
      {"a negative index: nothing, and 0", 0x40D, -1, "Tele 300", 64, 0, {"Zoom 24-70", "Wide 20"}},
      {"a name the master list lacks", 0x40D, 2, "Orphan 35", 64, 96, {"Zoom 24-70", "Wide 20"}},
      {"a name listed already", 0x40D, 2, "Wide 20", 64, 96, {"Zoom 24-70", "Wide 20"}},
      {"replace: the new one goes to the end", 0x40D, 0, "Tele 300", 64, 0, {"Wide 20", "Tele 300"}},
      {"a record names the lens", 0x1003, 2, "Tele 300 +2.0x", 88, 0, {"Wide 20", "Tele 300", "Tele 300 +2.0x"}},
      {"a record shorter than 88 bytes", 0x1003, 3, "Zoom 24-70", 87, 100, {"Wide 20", "Tele 300", "Tele 300 +2.0x"}},
      {"size 0 removes", 0x40D, 1, "Zoom 24-70", 0, 0, {"Wide 20", "Tele 300 +2.0x"}},
      {"size 0 at the count removes nothing", 0x1003, 2, "Zoom 24-70", 0, 0, {"Wide 20", "Tele 300 +2.0x"}},
      {"a spelling of the family becomes its name", 0x40D, 2, "Tele Zoom 70-200mm f2.8 VR II", 64, 0,
       {"Wide 20", "Tele 300 +2.0x", "Tele Zoom 70-200mm f2.8"}},
      {"the name within the caller's size", 0x40D, 3, "Zoom 24-70 and more", 10, 0,
       {"Wide 20", "Tele 300 +2.0x", "Tele Zoom 70-200mm f2.8", "Zoom 24-70"}},
  };
  // The steps share one list, and each starts from what the step before left, so neither their
  // order nor a single step can be changed without changing the names expected after it.
  for (const Step& step : steps) {
    DaxResult result;
    if (step.id == 0x1003) {
      std::vector<std::uint8_t> bytes(88, 0);
      LensInfoRecord record{};
      // Just the name is filled in and the rest of the record stays zero, so the name is what
      // finds the lens. The buffer keeps its 88 bytes when a step passes 87 as the size.
      std::strncpy(record.display_name, step.name, sizeof record.display_name - 1);
      std::memcpy(bytes.data(), &record, sizeof record);
      result = adjust_->SetPropertyData(kPropAdjustLensInfo, step.index, step.size, bytes.data());
    } else {
      result = Add(step.name, step.index, step.size);
    }
    EXPECT_EQ(result, step.result) << step.what;
    EXPECT_EQ(Names(*adjust_), step.lenses) << step.what;
  }
  // The listed records are the master list's own, not the candidates.
  EXPECT_EQ(adjust_->GetLenses()[1].lens_id_data_code, (0x0901u << 16) | 3003);
  EXPECT_EQ(adjust_->GetLenses()[1].extender_kind, kExtenderPresent);
  // One for each of the four lenses listed. "Wide 20" counts once here, although a written block
  // gives it three entries, one for each of its ids.
  EXPECT_EQ(adjust_->GetBlockHeader().entries_in_use, 4u);
  // A name of 64 characters without its end is refused; null data too.
  const std::string long_name(64, 'L');
  EXPECT_EQ(adjust_->SetPropertyData(kPropAdjustLensName, 4, 64, long_name.data()), 96u);
  EXPECT_EQ(adjust_->SetPropertyData(kPropAdjustLensName, 4, 64, nullptr), 96u);
  EXPECT_EQ(adjust_->SetPropertyData(kPropAdjustOwner, 0, sizeof(void*), master_.get()), 80u);
  EXPECT_EQ(adjust_->GetOwner(), master_.get());
}

TEST_F(Camera3500, ARecordNameWithoutItsEndNamesNoLens) {
  // A lens whose name takes 63 characters: a record naming it with one
  // character more and no end must not be cut down to it.
  const std::string name(63, 'N');
  Use({MakeLens(0x0A00, 50, 50, name.c_str(), 0x1, 3100)}, {{0x0A00, 50, 0}});
  LensInfoRecord record{};
  std::memset(record.display_name, 'N', sizeof record.display_name);
  EXPECT_EQ(adjust_->SetPropertyData(kPropAdjustLensInfo, 0, sizeof record, &record), 96u);
  EXPECT_TRUE(adjust_->GetLenses().empty());
  // Ending the name at its last byte leaves 63 characters, which is the lens's name exactly, so
  // the same record is now accepted.
  record.display_name[63] = '\0';
  ASSERT_EQ(adjust_->SetPropertyData(kPropAdjustLensInfo, 0, sizeof record, &record), 0u);
  EXPECT_EQ(Names(*adjust_), std::vector<std::string>{name});
}

TEST_F(Camera3500, TheEntryCapacityBoundsTheList) {
  // A camera block with room for two entries.
  CameraBlockHeader header = GenerationHeader(CameraGeneration::k3500, 3900);
  header.entry_capacity = 2;
  const std::vector<std::uint8_t> camera = MakeBlockImage<CameraEntry3500>(header, {}, kBlockSize);
  ASSERT_EQ(adjust_->ReadCameraBlock(camera.data(), kBlockSize, master_.get()), 0u);
  ASSERT_EQ(Add("Wide 20"), 0u);
  EXPECT_EQ(Add("Zoom 18-55"), 96u);  // two entries of its own
  // "Wide 20" counts one entry and "Zoom 18-55" two, and 1 + 2 is more than the capacity of 2. The
  // refusal leaves both the list and the header's count as they were.
  EXPECT_EQ(Names(*adjust_), std::vector<std::string>{"Wide 20"});
  EXPECT_EQ(adjust_->GetBlockHeader().entries_in_use, 1u);
  // The entry of the lens being replaced is given back before the room is checked: 1 - 1 + 2 = 2
  // just fits.
  ASSERT_EQ(Add("Zoom 18-55", 0), 0u);  // in place of the one there: room enough
  EXPECT_EQ(Names(*adjust_), std::vector<std::string>{"Zoom 18-55"});
  EXPECT_EQ(adjust_->GetBlockHeader().entries_in_use, 2u);
}

TEST_F(Camera3500, Properties) {
  ASSERT_EQ(Add("Zoom 18-55"), 0u);
  struct Size {
    std::uint32_t id, type, size;
    DaxResult result;
  } sizes[] = {{0x40D, 2, 64, 0},   {0x1002, 9, 4, 0}, {0x1004, 9, 4, 0}, {0x1005, 9, 4, 0},
               {0x20001002, 9, 4, 0}, {0x100041D, 6, kBlockSize, 0}, {0x1003, 0, 0, 80}, {0x2004, 0, 0, 80}};
  for (const Size& s : sizes) {
    std::uint32_t type = 0, size = 0;
    EXPECT_EQ(adjust_->GetPropertySize(s.id, 0, &type, &size), s.result) << std::hex << s.id;
    if (s.result == 0) {
      EXPECT_EQ(type, s.type) << std::hex << s.id;
      EXPECT_EQ(size, s.size) << std::hex << s.id;
    }
  }
  std::uint32_t type = 0;
  EXPECT_EQ(adjust_->GetPropertySize(0x1002, 0, &type, nullptr), 96u);

  std::uint32_t value = 7;
  ASSERT_EQ(adjust_->GetPropertyData(0x1002, 0, 4, &value), 0u);
  // Counts lenses, not entries: "Zoom 18-55" is one lens with two entries.
  EXPECT_EQ(value, 1u);
  ASSERT_EQ(adjust_->GetPropertyData(0x1004, 0, 4, &value), 0u);
  // The number of lens blocks a 3500 block has room for, (36272 - 1072) / 880 = 40.
  EXPECT_EQ(value, 40u);
  EXPECT_EQ(adjust_->GetPropertyData(0x1004, 0, 3, &value), 100u);
  EXPECT_EQ(adjust_->GetPropertyData(0x20001002, 0, 4, &value), 80u);
  EXPECT_EQ(adjust_->GetPropertyData(0x1002, 0, 4, nullptr), 96u);

  char name[64];
  std::memset(name, 'x', sizeof name);
  EXPECT_EQ(adjust_->GetPropertyData(0x40D, 0, 10, name), 100u);  // "Zoom 18-55" needs 11
  EXPECT_EQ(name[0], 'x');
  ASSERT_EQ(adjust_->GetPropertyData(0x40D, 0, 11, name), 0u);
  EXPECT_STREQ(name, "Zoom 18-55");
  std::memset(name, 'x', sizeof name);
  EXPECT_EQ(adjust_->GetPropertyData(0x40D, 1, 64, name), 0u);  // past the list: 0, nothing written
  EXPECT_EQ(name[0], 'x');

  LensInfoRecord info;
  std::memset(&info, 0xEE, sizeof info);
  EXPECT_EQ(adjust_->GetPropertyData(0x1003, 0, 87, &info), 100u);
  // An index outside the list is no error: the answer is 0 and the record stays unwritten, so a
  // caller has to go by the count and not by the result.
  EXPECT_EQ(adjust_->GetPropertyData(0x1003, -1, 88, &info), 0u);
  EXPECT_EQ(reinterpret_cast<std::uint8_t*>(&info)[0], 0xEE);
  ASSERT_EQ(adjust_->GetPropertyData(0x1003, 0, 88, &info), 0u);
  EXPECT_EQ(std::memcmp(&info, &adjust_->GetLenses()[0], sizeof info), 0);

  // The block into a buffer of another size is refused, the buffer untouched.
  std::vector<std::uint8_t> buffer(kBlockSize + 1, 0xCD);
  // The size must match exactly. One byte more is refused just as one byte less is, unlike the
  // name and the record, where the size is a lower bound.
  EXPECT_EQ(adjust_->GetPropertyData(0x100041D, 0, kBlockSize + 1, buffer.data()), 96u);
  EXPECT_EQ(adjust_->GetPropertyData(0x100041D, 0, kBlockSize - 1, buffer.data()), 96u);
  EXPECT_TRUE(std::all_of(buffer.begin(), buffer.end(), [](std::uint8_t b) { return b == 0xCD; }));
  const std::uint32_t size = kBlockSize;
  EXPECT_EQ(adjust_->WriteCameraBlock(nullptr, &size), 96u);
  EXPECT_EQ(adjust_->WriteCameraBlock(buffer.data(), nullptr), 96u);
  std::uint32_t block_type = 0, block_size = 0;
  ASSERT_EQ(adjust_->GetCameraBlockSize(&block_type, &block_size), 0u);
  EXPECT_EQ(block_size, kBlockSize);
  EXPECT_EQ(adjust_->GetCameraBlockSize(nullptr, &block_size), 96u);

  EXPECT_EQ(adjust_->CompareCameraVersions(buffer.data(), kBlockSize), 7u);
  EXPECT_EQ(adjust_->SetCameraZtaList(buffer.data(), 16), 7u);
  EXPECT_EQ(adjust_->FindCameraZtaVersion(&info, nullptr), 7u);
  EXPECT_EQ(adjust_->UnsupportedOperation(), 7u);
}

TEST_F(Camera3500, ThirdGenerationVariantsAreNotWritten) {
  ASSERT_EQ(Add("Tele 300"), 0u);
  // A "III" variant under the listed record (the built-in data makes no
  // variant chains; a record of the 3900 form is linked by hand).
  MasterRecordData third = quvax::testing::MakeMasterRecord({0x0901, 600, 0, 1, 1, 1}, 7);
  std::vector<MasterRecordData> one = {third};
  const std::vector<std::uint8_t> image = WriteMasterImage(StandardMasterHeader(3900, 1), one);
  auto* variant = new CDaxLensMasterData3900;
  // The record starts behind the 48-byte master header, so the image is parsed from there, with a
  // header of the same form describing how to read it.
  ASSERT_EQ(variant->ParseRecord(image.data() + 48, image.size() - 48, kBigEndian, StandardMasterHeader(3900, 1)), 0u);
  ASSERT_EQ(variant->GetLensInfo().extender_kind, kExtenderThirdGeneration);
  CDaxLensMasterData* listed = nullptr;
  // The search asks for the plain name, because "Tele 300 +2.0x" is a record of its own and the
  // variant has to hang under the lens that was added.
  for (std::size_t i = 0; i < master_->ListedCount(); ++i) {
    if (std::string(master_->ListedAt(i)->GetLensInfo().display_name) == "Tele 300") listed = master_->ListedAt(i);
  }
  ASSERT_NE(listed, nullptr);
  ASSERT_EQ(listed->AddVariant(variant), 0u);
  const std::vector<std::uint8_t> block = Write();
  // The variant gets neither an entry nor a lens block: the count stays 1, and everything after
  // the first 880 bytes of the lens area is zero.
  EXPECT_EQ(HeaderOf(block).entries_in_use, 1u);
  EXPECT_TRUE(std::all_of(block.begin() + 1072 + 880, block.end(), [](std::uint8_t b) { return b == 0; }));
}

TEST(NormalizeLensName, OneFamilyWithItsSuffix) {
  const std::string base = quvax::catalogue::kNormalizedFamilyName;
  struct Case {
    std::string name, normal;
  } cases[] = {
      {base + " VR II +2x III", base + " +2x III"},
      {base + " +1.4x III", base + " +1.4x III"},
      {base + "E FL +2.0x", base + " +2.0x"},
      {base + " +2x", base + " +2x"},
      {base + " S +1.4x", base + " +1.4x"},
      {base + " VR", base},
      {base, base},
      {"Tele 300 +2x", "Tele 300 +2x"},
      {base.substr(0, 22), base.substr(0, 22)},
  };
  // No master list is bound: the name is changed in place from the text alone. For a name that
  // begins with the family name, whatever stands between it and the extender suffix is dropped and
  // the suffix is kept, "III" included. Other names stay as they are, among them the family name
  // cut to 22 characters, one short of its full length.
  CLensAdjustData3500 adjust;
  for (const Case& c : cases) {
    char name[64] = {};
    std::strncpy(name, c.name.c_str(), sizeof name - 1);
    ASSERT_EQ(adjust.NormalizeLensName(name), 0u);
    EXPECT_EQ(std::string(name), c.normal) << c.name;
    // A shortened name must not leave the tail of the longer one behind: all bytes from its end up
    // to 64 are zero, which matters because records are compared as raw bytes.
    EXPECT_TRUE(std::all_of(name + std::strlen(name), name + 64, [](char ch) { return ch == 0; }));
  }
  EXPECT_EQ(adjust.NormalizeLensName(nullptr), 96u);
}

}  // namespace
