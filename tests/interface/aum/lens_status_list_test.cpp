// The '.AUM' lens status list: the capability rules by lens flags and the
// camera's answers, the passes of camera containers A and B, the match of a
// camera item to a master record, and the records as the host reads them.
#include "interface/aum/lens_status_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "framework/byte_order.h"
#include "interface/aum/aum_properties.h"
#include "tests/interface/aum/aum_fixture.h"
#include "tests/support/camera_containers.h"

namespace {

namespace status = lens_status;
using quvax::testing::AumParserTest;
using quvax::testing::CameraWhere;
using quvax::testing::ContainerBlock;
using quvax::testing::ContainerEntry;
using quvax::testing::MakeContainer;
using quvax::testing::MakeLens;
using quvax::testing::MasterRecordOf;
using quvax::testing::SmallHeader3900;
using Camera = std::function<bool(const CDaxCameraModel&)>;

constexpr std::uint32_t kDefaultCamera = 0x12345678;  // not listed: the default answers

std::string NameOf(const LensStatusRecord& record) { return record.name; }

class LensStatusList : public AumParserTest {
 protected:
  const LensStatusRecord& Row(const std::string& name) {
    for (const LensStatusRecord& row : parser_->LensStatusList()) {
      if (NameOf(row) == name) return row;
    }
    ADD_FAILURE() << "no status record " << name;
    static const LensStatusRecord kNone{};
    return kNone;
  }
  std::pair<std::uint32_t, std::uint32_t> Codes(const std::string& name) {
    const LensStatusRecord& row = Row(name);
    return {row.status1, row.status2};
  }
};

// One lens under each combination of flags, lens id and camera answers.
TEST_F(LensStatusList, CapabilityRules) {
  const Camera takes80 = [](const CDaxCameraModel& m) { return m.SupportsAttr80() == 1; };
  const Camera refuses80 = [](const CDaxCameraModel& m) { return m.SupportsAttr80() == 0; };
  const Camera takes100 = [](const CDaxCameraModel& m) { return m.SupportsAttr100() == 1; };
  const Camera refuses100 = [](const CDaxCameraModel& m) { return m.SupportsAttr100() == 0; };
  const Camera refuses80_takes100 = [](const CDaxCameraModel& m) {
    return m.SupportsAttr80() == 0 && m.SupportsAttr100() == 1;
  };
  const Camera takes40 = [](const CDaxCameraModel& m) { return m.SupportsAttr40() == 1; };
  const Camera refuses40 = [](const CDaxCameraModel& m) { return m.SupportsAttr40() == 0; };
  const Camera refuses80_and40 = [](const CDaxCameraModel& m) {
    return m.SupportsAttr80() == 0 && m.SupportsAttr40() == 0;
  };
  const Camera takes200 = [](const CDaxCameraModel& m) { return m.SupportsAttr200() == 1; };
  const Camera refuses200 = [](const CDaxCameraModel& m) { return m.SupportsAttr200() == 0; };
  const Camera takes20000 = [](const CDaxCameraModel& m) { return m.SupportsAttr20000() == 1; };
  const Camera refuses20000 = [](const CDaxCameraModel& m) { return m.SupportsAttr20000() == 0; };
  const Camera takes20000_and100 = [](const CDaxCameraModel& m) {
    return m.SupportsAttr20000() == 1 && m.SupportsAttr100() == 1;
  };
  const auto level = [](std::int32_t wanted) {
    return Camera([wanted](const CDaxCameraModel& m) { return m.GetAttr10000Level() == wanted; });
  };
  struct Case {
    const char* what;
    std::uint32_t flags;
    std::uint32_t lens_id;
    std::uint32_t camera_status;
    Camera camera;
    std::uint32_t status1, status2;
  };
  const Case cases[] = {
      {"no flag: the camera status", 0x1, 1, 3, nullptr, 3, 0},
      {"0x80 refused", 0x80, 1, 1, refuses80, 7, 7},
      {"0x80 taken", 0x80, 1, 1, takes80, 1, 0},
      {"0x100 taken", 0x100, 1, 5, takes100, 5, 4},
      {"0x100 refused", 0x100, 1, 5, refuses100, 6, 6},
      {"0x80 refused, 0x100 taken", 0x180, 1, 0, refuses80_takes100, 7, 4},
      {"0x40 refused", 0x40, 1, 0, refuses40, 6, 6},
      {"0x40 taken", 0x40, 1, 0, takes40, 0, 0},
      {"0x200 refused", 0x200, 1, 0, refuses200, 6, 6},
      {"0x200 taken", 0x200, 1, 0, takes200, 0, 0},
      {"0x80 and 0x40 refused: the later rule", 0xC0, 1, 0, refuses80_and40, 6, 6},
      {"0x20000 taken", 0x20001, 1, 3, takes20000, 4, 0},
      {"0x20000 refused", 0x20001, 1, 3, refuses20000, 3, 0},
      {"0x20000 after 0x100 gave status2", 0x20100, 1, 0, takes20000_and100, 0, 4},
      {"0x10000 level -1", 0x10001, 1, 0, level(-1), 0, 4},
      {"0x10000 level 0", 0x10001, 1, 0, level(0), 0, 0},
      {"0x10000 level 1", 0x10001, 1, 0, level(1), 0, 4},
      {"0x10000 level 2", 0x10001, 1, 0, level(2), 0, 4},
      {"lens id 0", 0x1, 0, 1, nullptr, 7, 7},
      {"lens id 0 with 0x10000", 0x10001, 0, 3, level(1), 3, 4},
      {"lens id 0 with 0x100", 0x100, 0, 0, takes100, 0, 4},
      {"lens id 0 with 0x20000", 0x20001, 0, 0, takes20000, 7, 7},
      {"lens id 0, 0x80 refused, 0x10000", 0x10080, 0, 0, [](const CDaxCameraModel& m) {
         return m.SupportsAttr80() == 0 && m.GetAttr10000Level() == 1;
       }, 7, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::uint32_t camera = c.camera ? CameraWhere(c.camera) : kDefaultCamera;
    ASSERT_EQ(Create(camera, {MakeLens(c.lens_id, 50, 50, "Lens", c.flags, 1)}, {MasterRecordOf(c.lens_id, 50, 0)}), 0u);
    ASSERT_NE(parser_->CameraModel(), nullptr);
    parser_->MasterRecord(0)->camera_status = c.camera_status;
    EXPECT_EQ(parser_->BuildLensStatusList(), 0u);
    ASSERT_EQ(parser_->LensStatusList().size(), 1u);
    EXPECT_EQ(Codes("Lens"), std::make_pair(c.status1, c.status2));
    EXPECT_EQ(Row("Lens").flags, c.flags);
  }
}

// A load that stopped at a lens the list lacks made no camera model: the
// lens takes nothing that needs the camera's consent.
TEST_F(LensStatusList, NoCameraModelTakesNothing) {
  struct Case {
    std::uint32_t flags, status1, status2;
  } cases[] = {{0x80, 7, 7}, {0x100, 6, 6}, {0x40, 6, 6}, {0x200, 6, 6}, {0x20001, 2, 0}, {0x10001, 2, 0}, {0x1, 2, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    ASSERT_EQ(Create(kDefaultCamera, {MakeLens(1, 50, 50, "Lens", c.flags, 1)},
                     {MasterRecordOf(1, 50, 0), MasterRecordOf(99, 50, 0)}),
              0u);
    ASSERT_EQ(parser_->CameraModel(), nullptr);
    EXPECT_TRUE(parser_->LensStatusList().empty());
    parser_->MasterRecord(0)->camera_status = 2;
    SetA(std::vector<std::uint8_t>(1));  // no container, and the list rebuilt
    ASSERT_EQ(parser_->LensStatusList().size(), 2u);
    EXPECT_EQ(Codes("Lens"), std::make_pair(c.status1, c.status2));
  }
}

// Names, flags and their place as the host reads them, and the list built
// at the end of the loading in master order, without repeats of a name.
TEST_F(LensStatusList, RecordsAsTheHostReadsThem) {
  ASSERT_EQ(Create(kDefaultCamera,
                   {MakeLens(1, 24, 24, "Alpha", 0x1, 1), MakeLens(2, 50, 50, "Beta", 0x1, 2),
                    MakeLens(3, 50, 50, "Beta", 0x1, 3), MakeLens(4, 85, 85, "Gamma", 0x1, 4)},
                   {MasterRecordOf(1, 24, 0), MasterRecordOf(2, 50, 0), MasterRecordOf(3, 50, 0)}),
            0u);
  std::vector<std::string> names;
  for (const LensStatusRecord& row : parser_->LensStatusList()) names.push_back(NameOf(row));
  // "Gamma" has no master data: its record is the lens list's alone, with lens id 0.
  EXPECT_EQ(names, (std::vector<std::string>{"Alpha", "Beta", "Gamma"}));
  EXPECT_EQ(Codes("Gamma"), std::make_pair(7u, 7u));

  std::uint32_t type = 0, size = 0, count = 0;
  ASSERT_EQ(parser_->GetPropertySize(aum::kPropStatusCount, 0, 0, 0, &type, &size), 0u);
  ASSERT_EQ(parser_->GetPropertyData(aum::kPropStatusCount, 0, 0, 0, 4, &count), 0u);
  EXPECT_EQ(count, 3u);
  EXPECT_EQ(parser_->GetPropertySize(aum::kPropStatusRecord, 3, 0, 0, &type, &size), 99u);
  ASSERT_EQ(parser_->GetPropertySize(aum::kPropStatusRecord, 1, 0, 0, &type, &size), 0u);
  EXPECT_EQ(type, 0u);
  ASSERT_EQ(size, kLensStatusRecordSize);
  std::vector<std::uint8_t> bytes(kLensStatusRecordSize + 1, 0xEE);
  EXPECT_EQ(parser_->GetPropertyData(aum::kPropStatusRecord, 1, 0, 0, kLensStatusRecordSize - 1, bytes.data()), 100u);
  EXPECT_EQ(bytes[0], 0xEE);
  ASSERT_EQ(parser_->GetPropertyData(aum::kPropStatusRecord, 1, 0, 0, kLensStatusRecordSize, bytes.data()), 0u);
  EXPECT_EQ(bytes[kLensStatusRecordSize], 0xEE);
  // The name, zero bytes behind it, then flags and codes little-endian.
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes.data())), "Beta");
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 4, bytes.begin() + 64), std::vector<std::uint8_t>(60, 0));
  EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin() + 64, bytes.begin() + 76),
            (std::vector<std::uint8_t>{1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
  LensStatusRecord read{};
  ByteReader in(bytes.data(), kLensStatusRecordSize);
  ASSERT_TRUE(ReadLensStatusRecord(&in, &read));
  EXPECT_EQ(NameOf(read), "Beta");
  EXPECT_EQ(read.flags, 1u);
  ByteReader short_in(bytes.data(), kLensStatusRecordSize - 1);
  EXPECT_FALSE(ReadLensStatusRecord(&short_in, &read));
  EXPECT_EQ(read.flags, 0u);
}

// A camera item's record: lens id, focal length for matching, and the
// extender codes, "none" and the plain extender standing for each other.
TEST_F(LensStatusList, CameraItemsFindTheirRecords) {
  // "Tele" without a data code: no record of the list's own name beside its two variants.
  ASSERT_EQ(Create(kDefaultCamera,
                   {MakeLens(8, 420, 420, "Tele", 0x4000001, 0), MakeLens(9, 50, 50, "Prime", 0x1, 9),
                    MakeLens(10, 24, 70, "Zoom", 0x1, 10), MakeLens(0x10009, 50, 50, "High", 0x1, 11)},
                   {MasterRecordOf(8, 420, 0, 0), MasterRecordOf(8, 420, 0, 1), MasterRecordOf(9, 50, 0),
                    MasterRecordOf(10, 70, 24), MasterRecordOf(0x10009, 50, 0)}),
            0u);
  EXPECT_EQ(MasterExtenderCode(*Named("Tele +1.4x")), 0u);
  EXPECT_EQ(MasterExtenderCode(*Named("Tele +1.4x III")), 1u);
  EXPECT_EQ(MasterExtenderCode(*Named("Prime")), 255u);
  EXPECT_EQ(MatchFocalLength(*Named("Zoom")), 0u);
  struct Case {
    std::uint32_t lens_id;
    std::uint16_t focal, code;
    const char* found;  // null: none
  } cases[] = {
      {8, 420, 255, "Tele +1.4x"},  // "none" finds the plain extender's data
      {8, 420, 0, "Tele +1.4x"},
      {8, 420, 1, "Tele +1.4x III"},
      {8, 420, 2, nullptr},
      {9, 50, 0, "Prime"},  // the plain extender finds a lens without one
      {9, 50, 255, "Prime"},
      {9, 50, 1, nullptr},
      {9, 0, 255, nullptr},
      {10, 0, 255, "Zoom"},
      {10, 70, 255, nullptr},
      {0x10009, 50, 255, "High"},
      {0x9, 85, 255, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lens_id << "/" << c.focal << "/" << c.code);
    const DaxLensCorrectionData* found = parser_->FindMasterRecord(c.lens_id, c.focal, c.code);
    if (c.found == nullptr) {
      EXPECT_EQ(found, nullptr);
    } else {
      ASSERT_NE(found, nullptr);
      EXPECT_EQ(found->DisplayName(), c.found);
    }
  }
}

class ContainerPasses : public LensStatusList {
 protected:
  void SetUp() override {
    // "Twin" twice: the second record carries the duplicate flag and has no status record.
    ASSERT_EQ(Create(kDefaultCamera,
                     {MakeLens(1, 50, 50, "One", 0x1, 1), MakeLens(2, 85, 85, "Two", 0x1, 2),
                      MakeLens(3, 24, 70, "Three", 0x1, 3), MakeLens(5, 35, 35, "Twin", 0x1, 5),
                      MakeLens(6, 35, 35, "Twin", 0x1, 6)},
                     {MasterRecordOf(1, 50, 0), Version(MasterRecordOf(2, 85, 0), 12), MasterRecordOf(3, 70, 24),
                      MasterRecordOf(5, 35, 0), MasterRecordOf(6, 35, 0)}),
              0u);
    ASSERT_EQ(parser_->LensStatusList().size(), 4u);
  }
  static MasterRecordData Version(MasterRecordData record, std::uint16_t version) {
    record.header.data_version = version;
    return record;
  }
  static std::vector<std::uint8_t> Container(const std::vector<ContainerEntry>& entries,
                                             const std::vector<std::uint16_t>& versions, std::uint16_t capacity = 8) {
    std::vector<ContainerBlock> blocks;
    for (std::uint16_t v : versions) blocks.push_back({v, static_cast<std::uint8_t>(blocks.size() + 1)});
    return MakeContainer(SmallHeader3900(capacity), entries, blocks, static_cast<std::uint32_t>(blocks.size()));
  }
};

TEST_F(ContainerPasses, VersionsOfContainerAAgainstTheMaster) {
  // Master versions: One 10, Two 12, Three 10.
  SetA(Container({{1, 50, 255, 0}, {2, 85, 255, 1}, {3, 0, 255, 2}}, {12, 12, 9}));
  EXPECT_EQ(Codes("One"), std::make_pair(0u, status::kInAOlderMaster));
  EXPECT_EQ(Codes("Two"), std::make_pair(0u, status::kInACurrent));
  EXPECT_EQ(Codes("Three"), std::make_pair(0u, status::kInACurrent));
  EXPECT_EQ(Codes("Twin"), std::make_pair(0u, 0u));
  // A later container A replaces the earlier one; an image it cannot read leaves none.
  SetA(Container({{3, 0, 255, 0}}, {11}));
  EXPECT_EQ(Codes("One"), std::make_pair(0u, 0u));
  EXPECT_EQ(Codes("Three"), std::make_pair(0u, status::kInAOlderMaster));
  SetA(std::vector<std::uint8_t>(47, 0));
  EXPECT_EQ(parser_->CameraContainerA(), nullptr);
  EXPECT_EQ(Codes("Three"), std::make_pair(0u, 0u));
}

TEST_F(ContainerPasses, ContainerBDecidesAtTheNextRebuild) {
  // B's entries: Two newer in the camera, an unknown lens, the "Twin" that repeats the name.
  const std::uint32_t repeat = parser_->FindMasterRecord(6, 35, 255)->duplicate != 0 ? 6 : 5;
  ASSERT_EQ(parser_->FindMasterRecord(repeat, 35, 255)->duplicate, 1u);
  SetB(Container({{2, 85, 255, 0}, {0x999, 85, 255, 1}, {repeat, 35, 255, 2}}, {13, 1, 10}));
  EXPECT_EQ(Codes("Two"), std::make_pair(0u, 0u));  // setting B does not rebuild
  EXPECT_EQ(parser_->CarriedOverEntries(), (std::vector<std::uint32_t>{1}));
  SetA(Container({{1, 50, 255, 0}, {2, 85, 255, 1}}, {10, 12}));
  EXPECT_EQ(Codes("One"), std::make_pair(0u, status::kInACurrent));
  EXPECT_EQ(Codes("Two"), std::make_pair(0u, status::kInBOlderMaster));  // B after A
  // A record that repeats a name still marks the record of that name.
  EXPECT_EQ(Codes("Twin"), std::make_pair(0u, status::kInBCurrent));
  EXPECT_EQ(parser_->LensStatusList().size(), 4u);
}

// The container passes overwrite what the rules gave: a lens the camera does not take is still listed.
TEST_F(LensStatusList, ContainersOverwriteTheRules) {
  ASSERT_EQ(Create(CameraWhere([](const CDaxCameraModel& m) { return m.SupportsAttr40() == 0; }),
                   {MakeLens(1, 50, 50, "Gated", 0x40, 1)}, {MasterRecordOf(1, 50, 0)}),
            0u);
  EXPECT_EQ(Codes("Gated"), std::make_pair(6u, 6u));
  SetA(MakeContainer(SmallHeader3900(2), {{1, 50, 255, 0}}, {{10}}, 1));
  EXPECT_EQ(Codes("Gated"), std::make_pair(6u, status::kInACurrent));
}

// Camera data is outside input: the entries counted beyond the table or
// the reader's items, and entries without a block in the image, are passed over.
TEST_F(ContainerPasses, EntriesTheImageDoesNotHold) {
  struct Case {
    const char* what;
    std::vector<std::uint8_t> image;
    std::uint32_t one, two;
  };
  CameraBlockHeader over = SmallHeader3900(1);
  over.entries_in_use = 2;  // the second entry lies in the data area
  std::vector<ContainerBlock> two_blocks = {{12, 1}, {12, 2}};
  const Case cases[] = {
      {"in use beyond the capacity", MakeContainer(over, {{1, 50, 255, 0}, {2, 85, 255, 1}}, two_blocks, 3),
       status::kInAOlderMaster, 0},
      {"a block past the image, the next entry still its own",
       MakeContainer(SmallHeader3900(4), {{1, 50, 255, 0, 0, 5 * 272}, {2, 85, 255, 1}}, two_blocks, 2), 0,
       status::kInACurrent},
      {"a block running one byte past the image",
       MakeContainer(SmallHeader3900(4), {{1, 50, 255, 0, 0, 273}, {2, 85, 255, 1}}, two_blocks, 2), 0,
       status::kInACurrent},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetA(c.image);
    ASSERT_NE(parser_->CameraContainerA(), nullptr);
    EXPECT_EQ(Row("One").status2, c.one);
    EXPECT_EQ(Row("Two").status2, c.two);
  }
}

// A block carries its data version in its bytes 2 and 3, whatever the
// header's part sizes make of the rest; only a block too small for those
// bytes has none.
TEST_F(ContainerPasses, SmallBlocksStillCarryTheirVersion) {
  const std::pair<std::uint16_t, std::uint32_t> cases[] = {
      {16, status::kInAOlderMaster}, {4, status::kInAOlderMaster}, {3, 0}, {1, 0}};
  for (const auto& [block_size, status2] : cases) {
    SCOPED_TRACE(block_size);
    CameraBlockHeader header{};
    header.version = 3500;
    header.entry_table_offset = 48;
    header.entry_capacity = 2;
    header.part_sizes[0] = block_size;
    SetA(MakeContainer(header, {{1, 50}}, {{12}}, 2));
    ASSERT_NE(parser_->CameraContainerA(), nullptr);
    EXPECT_EQ(Row("One").status2, status2);
  }
}

}  // namespace
