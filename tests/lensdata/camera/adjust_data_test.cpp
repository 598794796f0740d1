// What every generation's adjust data shares: round trips of lens lists of
// every shape through the block and back, the same block seen by the
// container view, and hostile blocks read from exact heap copies.
#include "lensdata/camera/adjust_data.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "framework/byte_order.h"
#include "lensdata/camera/lc_container.h"
#include "tests/support/camera_blocks.h"
#include "tests/support/camera_master.h"
#include "tests/support/lens_records.h"
#include "tests/support/master_records.h"

namespace {

using quvax::testing::HeaderOf;
using quvax::testing::MakeLens;

constexpr std::uint32_t k14 = kLensFlagExtender14x;
constexpr std::uint32_t k2 = kLensFlagExtender2x;

struct Generation {
  std::int32_t format;
  std::uint32_t camera_model;
  const char* plus_2x;  // the camera's spelling of a plain 2x variant
};

// A prime known under two lens ids (one lens block, two entries), a zoom
// with a record of other focal lengths (two lens blocks), and a tele lens
// with its extender variants (the "III" ones only where the camera takes them).
LensRecordList Dictionary() {
  // The tele's three records share one lens id and one name, so flags and focal length have to
  // tell them apart: 400 without an extender, 800 with the 2x flag, 560 with the 1.4x flag.
  return {MakeLens(0x0A01, 35, 35, "Prime 35", 0x1, 5001),         MakeLens(0x0A02, 35, 35, "Prime 35", 0x1, 5002),
          MakeLens(0x0A10, 24, 70, "Zoom 24-70", 0x1, 5003),       MakeLens(0x0A11, 24, 105, "Zoom 24-70", 0x1, 5004),
          MakeLens(0x0A20, 400, 400, "Tele 400", 0x8, 5005),       MakeLens(0x0A20, 800, 800, "Tele 400", 0x8 | k2, 5006),
          MakeLens(0x0A20, 560, 560, "Tele 400", 0x8 | k14, 5007)};
}

// The 800 tele stands here twice, with and without the trailing ones, so a plain 2x and a III
// variant can both be listed. The 560 one has only the row with the ones, and the lists below name
// 1.4x only as III.
std::vector<quvax::testing::MasterLens> Master() {
  return {{0x0A01, 35, 0},   {0x0A02, 35, 0},  {0x0A10, 70, 24},          {0x0A11, 105, 24},
          {0x0A20, 400, 0},  {0x0A20, 800, 0}, {0x0A20, 800, 0, 1, 1, 1}, {0x0A20, 560, 0, 1, 1, 1}};
}

std::vector<std::string> Names(const CLensAdjustData& adjust) {
  std::vector<std::string> names;
  for (const LensInfoRecord& r : adjust.GetLenses()) names.emplace_back(r.display_name);
  return names;
}

class EveryGeneration : public ::testing::TestWithParam<Generation> {
 protected:
  // A fatal failure in here keeps the test body from running, so the tests can use master_ without
  // checking it again.
  void SetUp() override {
    LensDictionary() = Dictionary();
    master_ = quvax::testing::MakeMasterList(quvax::testing::MakeMasterImage(Master()), GetParam().camera_model);
    ASSERT_NE(master_, nullptr);
  }
  void TearDown() override { LensDictionary().clear(); }

  // Hands back adjust data with an empty list, bound to the master list by the null read of size
  // 0. The checks are EXPECT ones because a fatal gtest assertion can only stand in a function
  // returning void.
  std::unique_ptr<CLensAdjustData> Fresh() const {
    std::unique_ptr<CLensAdjustData> adjust;
    EXPECT_EQ(CreateAdjustData(GetParam().format, false, &adjust), 0u);
    EXPECT_EQ(adjust->ReadCameraBlock(nullptr, 0, master_.get()), 0u);
    return adjust;
  }
  std::string Plus2x(const char* base) const { return std::string(base) + " " + GetParam().plus_2x; }
  bool TakesThirdGeneration() const { return GetParam().format != 3500; }

  // The block written for these names, appended one after the other.
  std::vector<std::uint8_t> Written(const std::vector<std::string>& names, CLensAdjustData* adjust) const {
    // The index passed is the current list size, one past the last lens, so each call appends: two
    // names go to indices 0 and 1 of a fresh object. The caller's object keeps the list.
    for (const std::string& name : names) {
      char buffer[64] = {};
      std::strncpy(buffer, name.c_str(), sizeof buffer - 1);
      EXPECT_EQ(adjust->SetPropertyData(kPropAdjustLensName, static_cast<std::int32_t>(adjust->GetLenses().size()),
                                        sizeof buffer, buffer),
                0u)
          << name;
    }
    // The buffer has the full block size whatever the number of lenses, since the tests compare
    // and damage the block as a whole.
    std::vector<std::uint8_t> block(adjust->GetLayout().block_size, 0xAB);
    const auto size = static_cast<std::uint32_t>(block.size());
    EXPECT_EQ(adjust->WriteCameraBlock(block.data(), &size), 0u);
    return block;
  }

  quvax::testing::MasterListPtr master_;
};

TEST_P(EveryGeneration, ListsRoundTripThroughTheBlock) {
  // These cover no lens at all, one name on two ids, one name on two lens blocks, and an order
  // other than the dictionary's, which would expose a reader that sorts instead of keeping the
  // order written.
  std::vector<std::vector<std::string>> lists = {
      {},
      {"Prime 35"},
      {"Zoom 24-70"},
      {"Tele 400", Plus2x("Tele 400")},
      {Plus2x("Tele 400"), "Zoom 24-70", "Prime 35", "Tele 400"},
  };
  if (TakesThirdGeneration()) {
    lists.push_back({"Tele 400 +2x III", "Prime 35", "Tele 400 +1.4x III", Plus2x("Tele 400")});
  }
  for (const std::vector<std::string>& names : lists) {
    const std::string what = names.empty() ? "no lens" : names.front() + " and " + std::to_string(names.size() - 1);
    const std::unique_ptr<CLensAdjustData> writer = Fresh();
    const std::vector<std::uint8_t> block = Written(names, writer.get());
    ASSERT_EQ(Names(*writer), names) << what;

    // read(write(x)) = x: the master list's own records come back, each
    // read under one extender kind and so counting one entry (the zoom's
    // record of other focal lengths included, as the readers merge it).
    const std::unique_ptr<CLensAdjustData> reader = Fresh();
    const auto size = static_cast<std::uint32_t>(block.size());
    ASSERT_EQ(reader->ReadCameraBlock(block.data(), size, master_.get()), 0u) << what;
    // This has to be fatal: the loop below indexes both lists up to names.size().
    ASSERT_EQ(Names(*reader), names) << what;
    for (std::size_t i = 0; i < names.size(); ++i) {
      LensInfoRecord read = reader->GetLenses()[i];
      LensInfoRecord listed = writer->GetLenses()[i];
      EXPECT_EQ(read.entry_count, 1u) << what << ": " << names[i];
      // The reader counts 1 where the writer's record may carry another count, so the field is
      // taken out of both copies before their bytes are compared.
      read.entry_count = listed.entry_count = 0;
      EXPECT_EQ(std::memcmp(&read, &listed, sizeof read), 0) << what << ": " << names[i];
    }
    EXPECT_EQ(reader->GetBlockHeader().entries_in_use, HeaderOf(block).entries_in_use) << what;

    // write(read(block)) = block.
    std::vector<std::uint8_t> again(block.size(), 0xCD);
    // This buffer was filled with 0xCD and the first one with 0xAB, so a byte the writer skips
    // differs between the two blocks and fails the comparison below.
    ASSERT_EQ(reader->WriteCameraBlock(again.data(), &size), 0u) << what;
    EXPECT_EQ(again, block) << what;

    // The container view of the same block finds the entries and their
    // lens blocks where the adjust data put them.
    DaxAberrationCorrectionCamera container;
    ASSERT_EQ(container.Read(block.data(), size), 0u) << what;
    const CameraGenerationLayout& layout = reader->GetLayout();
    EXPECT_EQ(container.GetImageSize(), block.size()) << what;
    EXPECT_EQ(container.GetDataSetCount(), static_cast<std::int32_t>(layout.lens_block_capacity)) << what;
    ASSERT_EQ(container.GetItemCount(), HeaderOf(block).entries_in_use) << what;
    for (std::size_t i = 0; i < container.GetItemCount(); ++i) {
      const CCameraCollectListItem& item = container.GetItem(i);
      ASSERT_EQ(item.GetRecordSize(), layout.entry_size) << what;
      // The two entry forms hold the offset at different places, byte 4 of 8 and byte 12 of 16, so
      // the entry size has to choose the type before the read.
      const std::uint32_t offset = layout.entry_size == kCameraEntrySize3500
                                       ? quvax::testing::EntryAt<CameraEntry3500>(block, i).block_offset
                                       : quvax::testing::EntryAt<CameraEntry3900>(block, i).block_offset;
      EXPECT_EQ(item.GetOffset(), offset) << what << " " << i;
      // Offsets count from the start of the lens area, not of the block: with the area at 1072,
      // offset 880 means byte 1952 of the container's image.
      EXPECT_EQ(container.GetDataPointer(i), container.GetImage().data() + layout.lens_area_start + offset) << what;
    }
  }
}

TEST_P(EveryGeneration, HostileBlocksAreRefusedWithoutReadingPastThem) {
  const std::unique_ptr<CLensAdjustData> writer = Fresh();
  const std::vector<std::uint8_t> good = Written({"Prime 35", "Zoom 24-70"}, writer.get());
  const CameraGenerationLayout& layout = writer->GetLayout();
  const std::uint32_t area = layout.lens_area_start;
  const std::uint32_t lens = layout.lens_block_size;
  const bool large = layout.entry_size == kCameraEntrySize3900;
  // Entries in use: 0x0A01 and 0x0A02 on block 0, 0x0A10 on 1, 0x0A11 on 2.
  ASSERT_EQ(HeaderOf(good).entries_in_use, 4u);

  // Overwrites one 16-bit header word. The cases use offset 2 for the entries in use, 4 for the
  // entry table's offset and 6 for the entry capacity.
  auto header = [](std::vector<std::uint8_t>* b, std::size_t at, std::uint16_t value) {
    SpanWriter out(b->data(), b->size());
    out.Seek(at);
    out.U16(value);
  };
  // Repoints one entry to another lens block. For entry 3 with the table at 48, 16-byte entries
  // give 48 + 48 + 12 = 108 and 8-byte ones 48 + 24 + 4 = 76.
  auto entry_offset = [&](std::vector<std::uint8_t>* b, std::size_t entry, std::uint32_t offset) {
    SpanWriter out(b->data(), b->size());
    out.Seek(kCameraEntryTableOffset + entry * layout.entry_size + (large ? 12 : 4));
    out.U32(offset);
  };
  struct Case {
    const char* what;
    std::function<void(std::vector<std::uint8_t>*)> change;
    DaxResult result;
    std::size_t lenses;
  };
  // Result 96 goes with a header or entries in use that do not fit the bytes or the capacity word,
  // 6 with an entry table, lens area or lens block out of place. The written block uses three lens
  // blocks: with the area at 1072 and 880-byte blocks, 3712 bytes are accepted and 3711 are not. A
  // table at 0xFFFF with four 16-byte entries ends at 65599, so a block of 110256 bytes holds it
  // and gives 6, while one of 55152 does not and gives 96.
  const std::vector<Case> cases = {
      {"as written", [](std::vector<std::uint8_t>*) {}, 0, 2},
      {"no bytes", [](std::vector<std::uint8_t>* b) { b->clear(); }, 96, 0},
      {"one byte short of its header", [](std::vector<std::uint8_t>* b) { b->resize(47); }, 96, 0},
      {"its header alone", [](std::vector<std::uint8_t>* b) { b->resize(48); }, 96, 0},
      {"the entries in use but one", [&](std::vector<std::uint8_t>* b) { b->resize(48 + 4 * layout.entry_size - 1); },
       96, 0},
      {"the entries in use and no lens block", [&](std::vector<std::uint8_t>* b) { b->resize(48 + 4 * layout.entry_size); },
       6, 0},
      {"the written lens blocks and not a byte more", [&](std::vector<std::uint8_t>* b) { b->resize(area + 3 * lens); },
       0, 2},
      {"the last written lens block one byte short", [&](std::vector<std::uint8_t>* b) { b->resize(area + 3 * lens - 1); },
       6, 0},
      {"0xFFFF entries in use of 0xFFFF", [&](std::vector<std::uint8_t>* b) { header(b, 2, 0xFFFF); header(b, 6, 0xFFFF); },
       96, 0},
      {"more entries in use than the capacity word", [&](std::vector<std::uint8_t>* b) { header(b, 6, 3); }, 96, 0},
      {"a capacity word placing the lens area past the end", [&](std::vector<std::uint8_t>* b) { header(b, 6, 0xFFFF); },
       6, 0},
      {"entries overlapping the header", [&](std::vector<std::uint8_t>* b) { header(b, 4, 0); }, 6, 0},
      {"an entry table starting past the end", [&](std::vector<std::uint8_t>* b) { header(b, 4, 0xFFFF); },
       layout.block_size > 0xFFFF + 4 * layout.entry_size ? DaxResult{6} : DaxResult{96}, 0},
      {"an entry offset of 0xFFFFFFFF", [&](std::vector<std::uint8_t>* b) { entry_offset(b, 3, 0xFFFFFFFFu); }, 6, 0},
      {"an entry offset a byte past the last whole block",
       [&](std::vector<std::uint8_t>* b) { entry_offset(b, 3, (layout.lens_block_capacity - 1) * lens + 1); }, 6, 0},
      {"entries on a copy of a block that ends at the very end",
       [&](std::vector<std::uint8_t>* b) {
         // With 40 blocks of 880 this is 1072 + 39 * 880 = 35392. The block placed there ends at
         // 36272, the block size, so its offset is the highest one that can be accepted.
         const std::size_t last = area + (layout.lens_block_capacity - 1) * lens;
         std::copy(b->begin() + area, b->begin() + area + lens, b->begin() + last);
         // Both ids of the prime move together, so they still share one lens block and the list
         // keeps its two lenses.
         entry_offset(b, 0, (layout.lens_block_capacity - 1) * lens);
         entry_offset(b, 1, (layout.lens_block_capacity - 1) * lens);
       },
       0, 2},
  };
  for (const Case& c : cases) {
    // Starting from the good block keeps the cases independent. Shrinking a vector keeps its old
    // allocation, so an overrun of `changed` itself could go unnoticed.
    std::vector<std::uint8_t> changed = good;
    c.change(&changed);
    // An exact heap copy: a read past its end is caught. (No bytes at all
    // are still bytes: a null block is the parser's binding call.)
    const std::vector<std::uint8_t> exact(changed.begin(), changed.end());
    const std::uint8_t* bytes = exact.empty() ? good.data() : exact.data();
    const std::unique_ptr<CLensAdjustData> reader = Fresh();
    // The reader holds two lenses before the changed block arrives, so an expected 0 shows that a
    // refused read empties the list rather than keeping the earlier lenses.
    ASSERT_EQ(reader->ReadCameraBlock(good.data(), static_cast<std::uint32_t>(good.size()), master_.get()), 0u);
    EXPECT_EQ(reader->ReadCameraBlock(bytes, static_cast<std::uint32_t>(exact.size()), master_.get()), c.result)
        << c.what;
    EXPECT_EQ(reader->GetLenses().size(), c.lenses) << c.what;
    if (GetParam().format == 3901) {
      // The version comparison bounds the same block alike and leaves the list alone.
      const std::unique_ptr<CLensAdjustData> compare = Fresh();
      const DaxResult compared = compare->CompareCameraVersions(bytes, static_cast<std::uint32_t>(exact.size()));
      EXPECT_EQ(compared, c.result) << c.what;
      EXPECT_TRUE(compare->GetLenses().empty()) << c.what;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Blocks, EveryGeneration,
                         ::testing::Values(Generation{3500, quvax::testing::kCamera3600, "+2.0x"},
                                           Generation{3900, quvax::testing::kCamera3900, "+2x"},
                                           Generation{3901, quvax::testing::kCamera3901, "+2x"},
                                           Generation{3902, quvax::testing::kCamera3901, "+2x"}),
                         [](const ::testing::TestParamInfo<Generation>& info) {
                           // gtest needs suffixes that are unique and made of letters, digits or
                           // underscores. The format number is enough; the camera model is not,
                           // since two rows share one.
                           return "format" + std::to_string(info.param.format);
                         });

}  // namespace
