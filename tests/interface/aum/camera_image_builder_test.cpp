// The lens-correction image built from camera container B: the write list,
// the lens block made from a master record, the carried-over entries,
// sharing with the last written block, both entry forms, and the limits of
// the container's entry table and data area.
#include "interface/aum/camera_image_builder.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "framework/byte_order.h"
#include "interface/aum/aum_properties.h"
#include "tests/interface/aum/aum_fixture.h"
#include "tests/support/camera_containers.h"

namespace {

using quvax::testing::AumParserTest;
using quvax::testing::ContainerBlock;
using quvax::testing::ContainerEntry;
using quvax::testing::MakeContainer;
using quvax::testing::MakeLens;
using quvax::testing::MasterRecordOf;
using quvax::testing::SmallHeader3900;
using Bytes = std::vector<std::uint8_t>;

constexpr std::uint32_t kCamera = 0x12345678;
constexpr std::uint32_t kBlock = 272;  // the small header's lens blocks
constexpr std::uint32_t kUnknownLens = 0x0999;

// One entry of a built image as the container reader sees it.
struct Entry {
  std::uint32_t lens_id;
  std::uint32_t offset;
  bool operator==(const Entry& other) const { return lens_id == other.lens_id && offset == other.offset; }
};
std::ostream& operator<<(std::ostream& out, const Entry& e) { return out << "{" << std::hex << e.lens_id << std::dec << ", " << e.offset << "}"; }

class ImageBuilder : public AumParserTest {
 protected:
  void SetUp() override {
    // Aa, Ab and C carry the same tables (their blocks differ only in the
    // lens id), B others; in master order Aa, Ab, B, C, then Flagged, a
    // zoom with a high half and flag 0x80 in a category of its own.
    ASSERT_EQ(Create(kCamera,
                     {MakeLens(0x0101, 50, 50, "Aa", 0x1, 1), MakeLens(0x0102, 50, 50, "Ab", 0x1, 2),
                      MakeLens(0x0103, 50, 50, "B", 0x1, 3), MakeLens(0x0104, 50, 50, "C", 0x1, 4),
                      MakeLens(0x20105, 24, 70, "Flagged", 0x81, 5)},
                     {MasterRecordOf(0x0101, 50, 0, 0, 1), MasterRecordOf(0x0102, 50, 0, 0, 1),
                      MasterRecordOf(0x0103, 50, 0, 0, 2), MasterRecordOf(0x0104, 50, 0, 0, 1),
                      MasterRecordOf(0x20105, 70, 24, 0, 3)}),
              0u);
    ASSERT_EQ(MasterNames(), (std::vector<std::string>{"Aa", "Ab", "B", "C", "Flagged"}));
  }
  // A container B of the small form listing these lenses, each with a block of its own.
  static Bytes ListingB(const std::vector<std::uint32_t>& lenses, std::uint32_t sets = 4, std::uint16_t capacity = 4) {
    std::vector<ContainerEntry> entries;
    std::vector<ContainerBlock> blocks;
    for (std::uint32_t id : lenses) {
      entries.push_back({id, static_cast<std::uint16_t>(id == 0x20105 ? 0 : 50), 255, static_cast<std::uint32_t>(blocks.size())});
      blocks.push_back({10, static_cast<std::uint8_t>(0xB0 + blocks.size())});
    }
    return MakeContainer(SmallHeader3900(capacity), entries, blocks, sets);
  }
  DaxResult Build(Bytes* image) { return parser_->BuildCameraCorrectionImage(image); }
  static std::vector<Entry> EntriesOf(const Bytes& image) {
    DaxAberrationCorrectionCamera read;
    EXPECT_EQ(read.Read(image.data(), static_cast<std::uint32_t>(image.size())), 0u);
    std::vector<Entry> entries;
    for (std::size_t i = 0; i < read.GetItemCount(); ++i) entries.push_back({read.GetItem(i).GetLensId(), read.GetItem(i).GetOffset()});
    return entries;
  }
  static Bytes Slice(const Bytes& image, std::size_t at, std::size_t count) {
    return Bytes(image.begin() + static_cast<std::ptrdiff_t>(at), image.begin() + static_cast<std::ptrdiff_t>(at + count));
  }
  Bytes BlockOf(const std::string& name, const CameraBlockHeader& header) {
    Bytes block(CameraLensBlockSizeOf(header));
    EXPECT_EQ(MakeMasterLensBlock(*Named(name), header, block.data()), 0u);
    return block;
  }
  static constexpr std::size_t kDataStart = 48 + 4 * 16;
};

TEST_F(ImageBuilder, NoContainerB) {
  Bytes image = {1, 2, 3};
  EXPECT_EQ(Build(&image), 83u);
  EXPECT_EQ(image, (Bytes{1, 2, 3}));
  SetB(Bytes(40, 0));  // not an image: no container B either
  EXPECT_EQ(parser_->CameraContainerB(), nullptr);
  EXPECT_EQ(Build(&image), 83u);
}

TEST_F(ImageBuilder, AnEmptyContainerGivesItsHeaderAndZeros) {
  const Bytes b = ListingB({}, 3);
  SetB(b);
  Bytes image;
  EXPECT_EQ(Build(&image), 0u);
  ASSERT_EQ(image.size(), b.size());
  EXPECT_EQ(Slice(image, 0, 48), Slice(b, 0, 48));
  EXPECT_EQ(Slice(image, 48, image.size() - 48), Bytes(image.size() - 48, 0));
}

// Adjacent blocks that differ in the lens id alone are stored once; a block
// equal to one written before another is written again.
TEST_F(ImageBuilder, AdjacentEqualBlocksShareOnlyTheLastWritten) {
  const Bytes b = ListingB({0x0101, 0x0102, 0x0103, 0x0104});
  SetB(b);
  EXPECT_TRUE(parser_->CarriedOverEntries().empty());
  std::vector<std::uint32_t> indices;
  parser_->CollectWriteIndices(&indices);
  EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1, 2, 3}));
  Bytes image;
  ASSERT_EQ(Build(&image), 0u);
  EXPECT_EQ(EntriesOf(image), (std::vector<Entry>{{0x0101, 0}, {0x0102, 0}, {0x0103, kBlock}, {0x0104, 2 * kBlock}}));
  const CameraBlockHeader& header = parser_->CameraContainerB()->GetHeader().Fields();
  // Written from the master, whatever B held for the lens.
  EXPECT_EQ(Slice(image, kDataStart, kBlock), BlockOf("Aa", header));
  EXPECT_EQ(Slice(image, kDataStart + kBlock, kBlock), BlockOf("B", header));
  EXPECT_EQ(Slice(image, kDataStart + 2 * kBlock, kBlock), BlockOf("C", header));
  EXPECT_EQ(Slice(image, kDataStart + 3 * kBlock, kBlock), Bytes(kBlock, 0));
}

// A block shared last leaves nothing of itself behind; one shared when the
// data area is full needs no room.
TEST_F(ImageBuilder, SharingAtTheEndOfTheList) {
  for (const std::uint32_t sets : {3u, 1u}) {
    SCOPED_TRACE(sets);
    SetB(ListingB({0x0101}, sets));
    SetA(MakeContainer(SmallHeader3900(2), {{0x0102, 50, 255, 0}}, {{10}}, 1));
    Bytes image;
    ASSERT_EQ(Build(&image), 0u);
    EXPECT_EQ(EntriesOf(image), (std::vector<Entry>{{0x0101, 0}, {0x0102, 0}}));
    EXPECT_EQ(Slice(image, kDataStart + kBlock, image.size() - kDataStart - kBlock),
              Bytes(image.size() - kDataStart - kBlock, 0));
  }
}

TEST_F(ImageBuilder, TheMasterLensBlock) {
  const CameraBlockHeader header = SmallHeader3900(4);
  DaxLensCorrectionData* record = Named("Flagged");
  record->header.bytes[0] = 0x16;  // header bytes 16 and 17 are the camera's 0
  record->header.bytes[1] = 0x17;
  record->header.bytes[4] = 1;     // extender generation
  const Bytes block = BlockOf("Flagged", header);
  ByteReader in(block.data(), block.size(), kLittleEndian);
  LensDataHeaderFields fields{};
  ASSERT_TRUE(ReadLensDataHeader(&in, &fields));
  EXPECT_EQ(fields.lens_id, 0x0105u);
  EXPECT_EQ(fields.lens_id_high, 2u);
  EXPECT_EQ(fields.data_version, 10u);
  EXPECT_EQ(fields.first_focal, 24u);  // the wide end first
  EXPECT_EQ(fields.second_focal, 70u);
  EXPECT_EQ(fields.word4, record->header.values[4]);
  EXPECT_EQ(fields.word5, 0u);
  EXPECT_EQ(fields.word7, 0u);
  EXPECT_EQ(fields.byte16, 0u);
  EXPECT_EQ(fields.byte17, 0u);
  EXPECT_EQ(fields.correction_available, 1u);
  EXPECT_EQ(fields.correction_on, 1u);
  EXPECT_EQ(fields.extender_generation, 1u);
  EXPECT_EQ(Bytes(fields.reserved, fields.reserved + sizeof fields.reserved), Bytes(11, 0));
  // Only the declared tables, one after the other.
  Bytes open(16), distortion(224);
  record->Tables().open_fnumber.Get(open.data(), 16);
  record->Tables().distortion.Get(distortion.data(), 224);
  EXPECT_EQ(Slice(block, 32, 16), open);
  EXPECT_EQ(Slice(block, 48, 224), distortion);
  // A prime stores its tele end in both places.
  const Bytes prime = BlockOf("Aa", header);
  EXPECT_EQ(prime[4], 50);
  EXPECT_EQ(prime[6], 50);
}

// The 3500 form: 8-byte entries of lens id, focal length and offset, and no
// lens id in the blocks.
TEST_F(ImageBuilder, The3500Form) {
  // Flagged, whose lens id has a high half, comes in through container A.
  SetA(MakeContainer(SmallHeader3900(2), {{0x20105, 0, 255, 0}}, {{10}}, 1));
  CameraBlockHeader header{};
  header.version = 3900;  // a 3500 block of the built-in master data: no 0x2012 size
  header.entry_table_offset = 48;
  header.entry_capacity = 4;
  header.part_sizes[0] = 32;
  header.part_sizes[1] = 832;
  header.part_sizes[2] = 16;
  SetB(MakeContainer(header, {{0x0103, 50, 255, 0}}, {{10, 1}}, 3));
  Bytes image;
  ASSERT_EQ(Build(&image), 0u);
  // The high half of a lens id does not fit an 8-byte entry.
  EXPECT_EQ(EntriesOf(image), (std::vector<Entry>{{0x0103, 0}, {0x0105, 880}}));
  const std::size_t start = 48 + 4 * 8;
  for (std::size_t k = 0; k < 2; ++k) {
    EXPECT_EQ(Slice(image, start + k * 880, 2), Bytes(2, 0));
    EXPECT_EQ(Slice(image, start + k * 880 + 12, 2), Bytes(2, 0));
  }
  Bytes illumination(832);
  Named("B")->Tables().illumination.Get(illumination.data(), 832);
  EXPECT_EQ(Slice(image, start + 32, 832), illumination);
  EXPECT_EQ(Slice(image, 48 + 8, 8), (Bytes{0x05, 0x01, 0, 0, 0x70, 0x03, 0, 0}));
}

// The 16-byte entries carry the whole lens id, the focal length for
// matching, the extender code and flag 0x80.
TEST_F(ImageBuilder, The3900FormEntry) {
  SetB(ListingB({0x20105}));
  Bytes image;
  ASSERT_EQ(Build(&image), 0u);
  DaxAberrationCorrectionCamera read;
  ASSERT_EQ(read.Read(image.data(), static_cast<std::uint32_t>(image.size())), 0u);
  ASSERT_EQ(read.GetItemCount(), 1u);
  const CCameraCollectListItem& entry = read.GetItem(0);
  EXPECT_EQ(entry.GetRecordSize(), 16u);
  EXPECT_EQ(entry.GetLensId(), 0x20105u);
  EXPECT_EQ(entry.GetFocalLength(), 0u);
  EXPECT_EQ(entry.GetExtenderCode(), 255u);
  EXPECT_EQ(entry.GetFlag80(), 1u);
  EXPECT_EQ(entry.GetOffset(), 0u);
}

// An entry B holds for a lens the master does not know keeps its block,
// moved to the front of the data area, and comes first.
TEST_F(ImageBuilder, CarriedOverEntriesComeFirst) {
  const Bytes b = MakeContainer(SmallHeader3900(4), {{0x0103, 50, 255, 0}, {kUnknownLens, 35, 255, 2}},
                                {{10, 0xB0}, {10, 0xB1}, {7, 0xB2}}, 4);
  SetB(b);
  EXPECT_EQ(parser_->CarriedOverEntries(), (std::vector<std::uint32_t>{1}));
  Bytes image;
  ASSERT_EQ(Build(&image), 0u);
  EXPECT_EQ(EntriesOf(image), (std::vector<Entry>{{kUnknownLens, 0}, {0x0103, kBlock}}));
  EXPECT_EQ(Slice(image, kDataStart, kBlock), Slice(b, kDataStart + 2 * kBlock, kBlock));
  // The carried-over entry is B's, only its offset changed.
  EXPECT_EQ(Slice(image, 48, 12), Slice(b, 48 + 16, 12));
}

// The write list: the records of B's lenses and of A's lenses with current
// data, each record of such a name with a lens id, ascending and once.
TEST_F(ImageBuilder, TheWriteList) {
  SetB(ListingB({0x0104, kUnknownLens, 0x0101}));
  // A: B current, C newer in the camera (not written), Aa again.
  SetA(MakeContainer(SmallHeader3900(4), {{0x0103, 50, 255, 0}, {0x0104, 50, 255, 1}, {0x0101, 50, 255, 2}},
                     {{10}, {11}, {10}}, 3));
  std::vector<std::uint32_t> indices;
  parser_->CollectWriteIndices(&indices);
  EXPECT_EQ(indices, (std::vector<std::uint32_t>{IndexOf("Aa"), IndexOf("B"), IndexOf("C")}));
}

TEST_F(ImageBuilder, EveryRecordOfANameWithALensId) {
  // Three records under one name (the later two marked as repeats), one of
  // them without a lens id.
  ASSERT_EQ(Create(kCamera,
                   {MakeLens(1, 35, 35, "Twin", 0x1, 1), MakeLens(2, 35, 35, "Twin", 0x1, 2),
                    MakeLens(0, 35, 35, "Twin", 0x1, 3)},
                   {MasterRecordOf(1, 35, 0, 0, 1), MasterRecordOf(2, 35, 0, 0, 2), MasterRecordOf(0, 35, 0, 0, 3)}),
            0u);
  ASSERT_EQ(parser_->MasterRecord(2)->HeaderLensId(), 0u);
  SetB(MakeContainer(SmallHeader3900(4), {{1, 35, 255, 0}}, {{10}}, 4));
  std::vector<std::uint32_t> indices;
  parser_->CollectWriteIndices(&indices);
  EXPECT_EQ(indices, (std::vector<std::uint32_t>{0, 1}));
  Bytes image;
  ASSERT_EQ(Build(&image), 0u);
  EXPECT_EQ(EntriesOf(image), (std::vector<Entry>{{1, 0}, {2, kBlock}}));
}

// The entry table never grows past its capacity: the build stops with 3,
// and the data area holds nothing of a further entry.
TEST_F(ImageBuilder, EntriesBeyondTheCapacity) {
  // A carried-over entry and Aa from B, Ab (which would share Aa's block) from A.
  SetB(ListingB({kUnknownLens, 0x0101}, 4, 2));
  SetA(MakeContainer(SmallHeader3900(2), {{0x0102, 50, 255, 0}}, {{10}}, 1));
  Bytes image;
  EXPECT_EQ(Build(&image), 3u);
  DaxAberrationCorrectionCamera read;
  ASSERT_EQ(read.Read(image.data(), static_cast<std::uint32_t>(image.size())), 0u);
  EXPECT_EQ(read.GetHeader().Fields().entries_in_use, 2u);
  EXPECT_EQ(EntriesOf(image), (std::vector<Entry>{{kUnknownLens, 0}, {0x0101, kBlock}}));
  const std::size_t start = 48 + 2 * 16;
  EXPECT_EQ(Slice(image, start + 2 * kBlock, 2 * kBlock), Bytes(2 * kBlock, 0));
}

// Room for two blocks and three different ones to write.
TEST_F(ImageBuilder, ADataAreaTooSmall) {
  SetB(ListingB({0x0101, 0x0103}, 2));
  SetA(MakeContainer(SmallHeader3900(2), {{0x0104, 50, 255, 0}}, {{10}}, 1));
  Bytes image;
  EXPECT_EQ(Build(&image), 3u);
  ASSERT_EQ(image.size(), kDataStart + 2 * kBlock);
  EXPECT_EQ(image[2], 3u);  // the count set before the entries were written
  EXPECT_EQ(EntriesOf(image).size(), 3u);
  EXPECT_EQ(Slice(image, 48 + 2 * 16, 16), Bytes(16, 0));  // no third entry
  EXPECT_EQ(Slice(image, kDataStart + kBlock, kBlock), BlockOf("B", parser_->CameraContainerB()->GetHeader().Fields()));
}

// A table of another size than B declares: as much of it as fits its
// place, zeros behind, the others at their declared places; 100.
TEST_F(ImageBuilder, DeclaredTableSizesOtherThanTheMasters) {
  for (const std::uint16_t declared : {12, 20}) {
    SCOPED_TRACE(declared);
    CameraBlockHeader header = SmallHeader3900(4);
    header.part_sizes[kCameraPartOpenFNumber] = declared;
    header.part_sizes[kCameraPartLensHeader] = 32;
    SetB(MakeContainer(header, {{0x0103, 50, 255, 0}}, {{10}}, 2));
    Bytes image;
    EXPECT_EQ(Build(&image), 100u);
    const std::size_t start = kDataStart;
    Bytes open(16), distortion(224);
    Named("B")->Tables().open_fnumber.Get(open.data(), 16);
    Named("B")->Tables().distortion.Get(distortion.data(), 224);
    const std::size_t copied = declared < 16 ? declared : 16;
    EXPECT_EQ(Slice(image, start + 32, copied), Slice(open, 0, copied));
    EXPECT_EQ(Slice(image, start + 32 + copied, declared - copied), Bytes(declared - copied, 0));
    EXPECT_EQ(Slice(image, start + 32 + declared, 224), distortion);
    EXPECT_EQ(EntriesOf(image).size(), 1u);
  }
}

// Blocks that cannot hold the lens data header and the declared tables get
// no master block at all; carried-over entries are still written.
TEST_F(ImageBuilder, BlocksTooSmallForTheDeclaredTables) {
  CameraBlockHeader header = SmallHeader3900(4);
  header.part_sizes[kCameraPartLensHeader] = 16;
  SetB(MakeContainer(header, {{kUnknownLens, 35, 255, 0}, {0x0103, 50, 255, 1}}, {{10, 1}, {10, 2}}, 3));
  EXPECT_FALSE(LensBlocksHoldTables(parser_->CameraContainerB()->GetHeader().Fields()));
  Bytes image;
  EXPECT_EQ(Build(&image), 100u);
  EXPECT_EQ(EntriesOf(image), (std::vector<Entry>{{kUnknownLens, 0}}));
  const std::size_t block = 256;
  EXPECT_EQ(Slice(image, kDataStart + block, image.size() - kDataStart - block), Bytes(image.size() - kDataStart - block, 0));
}

// A block smaller than a lens data header is still the entry's block: an
// unknown lens keeps it, a known one has a master record but no room for
// its block.
TEST_F(ImageBuilder, SmallBlocksAreCarriedOverAsTheyAre) {
  CameraBlockHeader header{};
  header.version = 3500;
  header.entry_table_offset = 48;
  header.entry_capacity = 4;
  header.part_sizes[0] = 16;
  const Bytes b = MakeContainer(header, {{0x0103, 50, 255, 0}, {kUnknownLens, 35, 255, 1}}, {{10, 1}, {7, 2}}, 3);
  SetB(b);
  EXPECT_EQ(parser_->CarriedOverEntries(), (std::vector<std::uint32_t>{1}));
  std::vector<std::uint32_t> indices;
  parser_->CollectWriteIndices(&indices);
  EXPECT_EQ(indices, (std::vector<std::uint32_t>{IndexOf("B")}));
  Bytes image;
  EXPECT_EQ(Build(&image), 100u);
  EXPECT_EQ(EntriesOf(image), (std::vector<Entry>{{kUnknownLens, 0}}));
  const std::size_t start = 48 + 4 * 8;
  EXPECT_EQ(Slice(image, start, 16), Slice(b, start + 16, 16));
  EXPECT_EQ(Slice(image, start + 16, 32), Bytes(32, 0));
}

// The image's header is B's own but for the entries in use and the table's
// place: its version, reserved bytes and every part-size word stay, and a
// part no table fills is zeros in the master's blocks.
TEST_F(ImageBuilder, TheHeaderIsContainerBs) {
  CameraBlockHeader header = SmallHeader3900(4);
  for (std::uint8_t i = 0; i < 8; ++i) header.reserved[i] = static_cast<std::uint8_t>(0xA0 + i);
  header.part_sizes[15] = 8;  // a part of the camera's own, behind the tables
  header.entry_table_offset = 56;
  const Bytes b = MakeContainer(header, {{0x0103, 50, 255, 0}, {kUnknownLens, 35, 255, 1}}, {{10, 1}, {10, 2}}, 3);
  SetB(b);
  Bytes image;
  ASSERT_EQ(Build(&image), 0u);
  Bytes expected_header = Slice(b, 0, 48);
  expected_header[2] = 2;  // one carried over, one from the master
  expected_header[3] = 0;
  expected_header[4] = 48;
  expected_header[5] = 0;
  EXPECT_EQ(Slice(image, 0, 48), expected_header);
  constexpr std::size_t kBlockWithPart = kBlock + 8;
  EXPECT_EQ(EntriesOf(image), (std::vector<Entry>{{kUnknownLens, 0}, {0x0103, kBlockWithPart}}));
  const Bytes block = Slice(image, kDataStart + kBlockWithPart, kBlockWithPart);
  EXPECT_EQ(Slice(block, 0, kBlock), Slice(BlockOf("B", header), 0, kBlock));
  EXPECT_EQ(Slice(block, kBlock, 8), Bytes(8, 0));
}

// The entries follow the header in the image, wherever B kept them.
TEST_F(ImageBuilder, EntryTableRightBehindTheHeader) {
  CameraBlockHeader header = SmallHeader3900(4);
  header.entry_table_offset = 64;
  SetB(MakeContainer(header, {{0x0103, 50, 255, 0}}, {{10}}, 2));
  Bytes image;
  ASSERT_EQ(Build(&image), 0u);
  EXPECT_EQ(image[4], 48u);
  EXPECT_EQ(EntriesOf(image), (std::vector<Entry>{{0x0103, 0}}));
}

// Container B as a hostile host hands it over: what the reader refuses is
// no container B (83); anything it takes builds an image of B's image size
// whose entries stay inside the table and name blocks inside the data area.
TEST_F(ImageBuilder, HostileContainers) {
  const auto with = [](std::uint16_t capacity, void (*change)(CameraBlockHeader*)) {
    CameraBlockHeader header = SmallHeader3900(capacity);
    change(&header);
    return header;
  };
  const Bytes normal = ListingB({0x0101, kUnknownLens});
  Bytes short_header(normal.begin(), normal.begin() + 47);
  Bytes cut_entries = MakeContainer(with(4, [](CameraBlockHeader* h) { h->entries_in_use = 4; }), {}, {}, 0);
  cut_entries.resize(48 + 3 * 16 + 15);  // the fourth entry runs past the end
  Bytes area_past_end = MakeContainer(SmallHeader3900(4), {}, {}, 0);
  area_past_end.resize(48 + 4 * 16 - 1);
  struct Case {
    const char* what;
    Bytes image;
    bool taken;
    DaxResult built;
    std::size_t entries;
  };
  const Case cases[] = {
      {"shorter than its header", short_header, false, 83, 0},
      {"lens blocks of size 0", MakeContainer(with(4, [](CameraBlockHeader* h) {
                                            for (auto& size : h->part_sizes) size = 0;
                                          }), {}, {}, 2), false, 83, 0},
      {"entries past the end", cut_entries, false, 83, 0},
      {"a lens area past the end", area_past_end, false, 83, 0},
      {"the header alone, no table", MakeContainer(with(0, [](CameraBlockHeader*) {}), {}, {}, 0), true, 0, 0},
      {"more entries in use than the table holds",
       MakeContainer(with(1, [](CameraBlockHeader* h) { h->entries_in_use = 3; }),
                     {{kUnknownLens, 35, 255, 0}, {0x0101, 50, 255, 1}, {0x0103, 50, 255, 2}}, {{10}, {10}, {10}}, 3),
       true, 0, 1},  // the entries past the table are not the camera's
      {"the entry table over the header",
       MakeContainer(with(4, [](CameraBlockHeader* h) { h->entry_table_offset = 0; }), {}, {}, 2), true, 0, 0},
      {"a block offset far past the end",
       MakeContainer(SmallHeader3900(4), {{kUnknownLens, 35, 255, 0, 0, 0xFFFFFFF0}, {0x0101, 50, 255, 0}}, {{10}}, 2),
       true, 0, 1},
      {"blocks larger than the image", MakeContainer(with(2, [](CameraBlockHeader* h) {
                                                       for (auto& size : h->part_sizes) size = 0xFFFF;
                                                     }),
                                                     {{0x0101, 50, 255, 0}}, {}, 0),
       true, 0, 0},
      {"a table of 65,535 entries", MakeContainer(with(0xFFFF, [](CameraBlockHeader*) {}), {{0x0101, 50, 255, 0}}, {{10}}, 1),
       true, 0, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetB(c.image);
    ASSERT_EQ(parser_->CameraContainerB() != nullptr, c.taken);
    Bytes image = {0xAB};
    EXPECT_EQ(Build(&image), c.built);
    if (!c.taken) {
      EXPECT_EQ(image, Bytes{0xAB});
      continue;
    }
    const DaxAberrationCorrectionCamera& b = *parser_->CameraContainerB();
    ASSERT_EQ(image.size(), b.GetImageSize());
    DaxAberrationCorrectionCamera read;
    ASSERT_EQ(read.Read(image.data(), static_cast<std::uint32_t>(image.size())), 0u);
    const CameraBlockHeader& header = read.GetHeader().Fields();
    EXPECT_EQ(header.entry_table_offset, 48u);
    EXPECT_LE(header.entries_in_use, header.entry_capacity);
    EXPECT_EQ(read.GetItemCount(), c.entries);
    for (std::size_t i = 0; i < read.GetItemCount(); ++i) EXPECT_NE(read.GetDataPointer(i), nullptr) << i;
  }
}

// The full camera format: B read back whole, its carried-over lens kept.
TEST_F(ImageBuilder, AGenerationSizedContainer) {
  const CameraGenerationLayout& layout = CameraLayoutOf(CameraGeneration::k3900);
  const CameraBlockHeader header = MakeCameraBlockHeader(layout, 3900, 128);
  const Bytes b = MakeContainer(header, {{0x0101, 50, 255, 0}, {kUnknownLens, 85, 255, 1}}, {{10, 1}, {10, 2}},
                                layout.lens_block_capacity);
  ASSERT_EQ(b.size(), layout.block_size);
  SetB(b);
  Bytes image;
  ASSERT_EQ(Build(&image), 0u);
  ASSERT_EQ(image.size(), layout.block_size);
  EXPECT_EQ(EntriesOf(image), (std::vector<Entry>{{kUnknownLens, 0}, {0x0101, layout.lens_block_size}}));
  EXPECT_EQ(Slice(image, layout.lens_area_start, layout.lens_block_size),
            Slice(b, layout.lens_area_start + layout.lens_block_size, layout.lens_block_size));
}

}  // namespace
