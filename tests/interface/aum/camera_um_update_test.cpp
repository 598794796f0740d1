// The camera's ZTA list on an '.AUM' reference: each item judged against
// its master record's CAMZTA file, the camera slots of a full update, the
// camera statuses (passed to a repeated record's base), the possessed
// lenses, and the status-only update.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "interface/aum/aum_properties.h"
#include "interface/aum/camzta_files.h"
#include "lensdata/camera/zta_list.h"
#include "resources/catalogue.h"
#include "tests/interface/aum/aum_fixture.h"
#include "tests/support/camera_containers.h"

namespace {

using quvax::testing::AumParserTest;
using quvax::testing::MakeLens;
using quvax::testing::MasterRecordOf;
using quvax::testing::ZtaItem;
using Slots = std::vector<std::pair<std::uint32_t, std::string>>;

constexpr std::uint32_t kCamera = 0x12345678;
const std::string kCamZta = DataFolderPath(kCamZtaFolder) + "/";

class CameraUmUpdate : public AumParserTest {
 protected:
  void SetUp() override {
    // "Twin" twice first in master order, its second record a repeat; then A, B, C.
    ASSERT_EQ(Create(kCamera,
                     {MakeLens(5, 20, 20, "Twin", 0x1, 1005), MakeLens(6, 20, 20, "Twin", 0x1, 1006),
                      MakeLens(1, 50, 50, "A", 0x1, 1001), MakeLens(2, 85, 85, "B", 0x1, 1002),
                      MakeLens(3, 100, 100, "C", 0x1, 1003)},
                     {MasterRecordOf(5, 20, 0), MasterRecordOf(6, 20, 0), MasterRecordOf(1, 50, 0),
                      MasterRecordOf(2, 85, 0), MasterRecordOf(3, 100, 0)}),
              0u);
    ASSERT_EQ(MasterNames(), (std::vector<std::string>{"Twin", "Twin", "A", "B", "C"}));
    ASSERT_EQ(parser_->MasterRecord(1)->duplicate, 1u);
  }
  DaxResult SetList(const std::vector<ZtaListItem>& items, std::uint32_t param = 0) {
    return SetImage(aum::kPropCameraZtaList, param, MakeZtaListImage(items));
  }
  void CamZtaFile(const char* name, std::uint16_t version, std::uint32_t size = 32) {
    root_.Write(kCamZta + name, MakeCamZtaFile(version, size));
  }
  Slots SlotsNow() {
    Slots slots;
    for (const CameraSlotEntry& slot : parser_->CameraSlots()) {
      slots.emplace_back(slot.kind, slot.record != nullptr ? slot.record->DisplayName() : "-");
    }
    return slots;
  }
  std::uint32_t Status(const std::string& name) { return Named(name)->camera_status; }
  std::uint32_t Status1(const std::string& name) {
    for (const LensStatusRecord& row : parser_->LensStatusList()) {
      if (name == row.name) return row.status1;
    }
    ADD_FAILURE() << name;
    return 99;
  }
};

// The item's version against its record's CAMZTA file, in either update.
TEST_F(CameraUmUpdate, ItemVersionAgainstTheFile) {
  struct Case {
    std::uint16_t item_version;
    int file_version;  // -1: no file; -2: a file of 16 bytes (no version)
    bool status_only;
    std::uint32_t kind, status;
  };
  const Case cases[] = {
      {3, 4, false, kSlotNewerFile, 3}, {4, 4, false, kSlotCurrent, 1}, {5, 4, false, kSlotCurrent, 1},
      {0, -1, false, kSlotCurrent, 1},  {0, -2, false, kSlotCurrent, 1}, {3, 4, true, 0, 3},
      {4, 4, true, 0, 5},              {0, -1, true, 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.item_version << " vs " << c.file_version << (c.status_only ? " status only" : ""));
    SetUp();
    std::filesystem::remove(root_.Native(kCamZta + "ZA1001.bin"));
    if (c.file_version >= 0) CamZtaFile("ZA1001.bin", static_cast<std::uint16_t>(c.file_version));
    if (c.file_version == -2) root_.Write(kCamZta + "ZA1001.bin", std::string(16, '\x09'));
    if (c.status_only) {
      ASSERT_EQ(SetList({}), 0u);  // a full update assigns the CAMZTA files
      ASSERT_EQ(SetList({ZtaItem(1, 50, c.item_version)}, 1), 0u);
      EXPECT_TRUE(parser_->CameraSlots().empty());
    } else {
      ASSERT_EQ(SetList({ZtaItem(1, 50, c.item_version)}), 0u);
      EXPECT_EQ(SlotsNow(), (Slots{{c.kind, "A"}}));
    }
    EXPECT_EQ(Status("A"), c.status);
  }
}

// Without a full update before it, no record has a CAMZTA file: every lens
// is current.
TEST_F(CameraUmUpdate, StatusOnlyBeforeAnyFullUpdate) {
  CamZtaFile("ZA1001.bin", 9);
  ASSERT_EQ(SetList({ZtaItem(1, 50, 3), ZtaItem(2, 85, 0)}, 1), 0u);
  EXPECT_EQ(Status("A"), 5u);
  EXPECT_EQ(Status("B"), 5u);
  EXPECT_EQ(Named("A")->camera_file_name, "");
  // The list shows it at its next rebuild only.
  EXPECT_EQ(Status1("A"), 0u);
  EXPECT_EQ(parser_->BuildLensStatusList(), 0u);
  EXPECT_EQ(Status1("A"), 5u);
}

TEST_F(CameraUmUpdate, ARepeatPassesItsStatusToItsBase) {
  ASSERT_EQ(SetList({ZtaItem(6, 20, 1)}), 0u);
  EXPECT_EQ(SlotsNow(), (Slots{{kSlotCurrent, "Twin"}}));
  EXPECT_EQ(parser_->CameraSlots()[0].record, parser_->MasterRecord(1));
  EXPECT_EQ(parser_->MasterRecord(1)->camera_status, 1u);
  // Its base is the first record of the master.
  EXPECT_EQ(parser_->MasterRecord(0)->camera_status, 1u);
  EXPECT_EQ(Status1("Twin"), 1u);
  EXPECT_EQ(Status("A"), 0u);
}

// Slots in list order, an unknown lens in a slot of its own, and the
// camera's lenses possessed (each to the front) whatever the camera switch.
TEST_F(CameraUmUpdate, SlotsAndPossessedLenses) {
  parser_->set_detect_from_camera(0);
  ASSERT_EQ(SetList({ZtaItem(1, 50, 1), ZtaItem(0x777, 50, 1), ZtaItem(2, 85, 1), ZtaItem(3, 100, 1)}), 0u);
  EXPECT_EQ(SlotsNow(), (Slots{{kSlotCurrent, "A"}, {kSlotUnknownLens, "-"}, {kSlotCurrent, "B"}, {kSlotCurrent, "C"}}));
  ASSERT_NE(parser_->PossessionLenses(), nullptr);
  EXPECT_EQ(parser_->PossessionLenses()->Names(), (std::vector<std::string>{"C", "B", "A"}));
  EXPECT_EQ(parser_->TakePossessionChanged(), 1u);
  EXPECT_EQ(Status1("A"), 1u);
}

TEST_F(CameraUmUpdate, TheLaterOfTwoItemsDecides) {
  CamZtaFile("ZA1001.bin", 4);
  ASSERT_EQ(SetList({ZtaItem(1, 50, 3), ZtaItem(1, 50, 4)}), 0u);
  EXPECT_EQ(SlotsNow(), (Slots{{kSlotNewerFile, "A"}, {kSlotCurrent, "A"}}));
  EXPECT_EQ(Status("A"), 1u);
  ASSERT_EQ(SetList({ZtaItem(1, 50, 4), ZtaItem(1, 50, 3)}), 0u);
  EXPECT_EQ(Status("A"), 3u);
}

// A camera status stays for the reference's life: later lists that lack the
// lens, or that cannot be read, leave it.
TEST_F(CameraUmUpdate, StatusesAreNeverReset) {
  ASSERT_EQ(SetList({ZtaItem(1, 50, 1)}), 0u);
  ASSERT_EQ(SetList({ZtaItem(2, 85, 1)}), 0u);
  EXPECT_EQ(SlotsNow(), (Slots{{kSlotCurrent, "B"}}));
  EXPECT_EQ(Status("A"), 1u);
  EXPECT_EQ(Status1("A"), 1u);
  // A list shorter than its count: the full update empties the slots, the
  // status-only one changes nothing; both answer 0.
  std::vector<std::uint8_t> cut = MakeZtaListImage({ZtaItem(3, 100, 1)});
  cut.pop_back();
  EXPECT_EQ(SetImage(aum::kPropCameraZtaList, 1, cut), 0u);
  EXPECT_EQ(Status("C"), 0u);
  EXPECT_EQ(SlotsNow(), (Slots{{kSlotCurrent, "B"}}));
  EXPECT_EQ(SetImage(aum::kPropCameraZtaList, 0, cut), 0u);
  EXPECT_TRUE(parser_->CameraSlots().empty());
  EXPECT_EQ(Status("B"), 1u);
  EXPECT_EQ(Status("C"), 0u);
}

// The item's ZTA extender code turned into the block entries' code.
TEST_F(CameraUmUpdate, ExtenderCodesOfTheList) {
  ASSERT_EQ(Create(kCamera, {MakeLens(8, 420, 420, "Tele", 0x4000001, 0)},
                   {MasterRecordOf(8, 420, 0, 0), MasterRecordOf(8, 420, 0, 1)}),
            0u);
  ASSERT_EQ(SetList({ZtaItem(8, 420, 1, 0), ZtaItem(8, 420, 1, 1), ZtaItem(8, 420, 1, 3), ZtaItem(8, 420, 1, 4)}), 0u);
  EXPECT_EQ(SlotsNow(), (Slots{{kSlotCurrent, "Tele +1.4x"},
                               {kSlotCurrent, "Tele +1.4x"},
                               {kSlotCurrent, "Tele +1.4x III"},
                               {kSlotUnknownLens, "-"}}));
}

// A repeat with nothing before it has no base: only its own status changes.
TEST_F(CameraUmUpdate, ARepeatWithoutBase) {
  const std::uint32_t fixed = quvax::catalogue::kAlwaysDuplicateLensIds[0];
  ASSERT_EQ(Create(kCamera, {MakeLens(fixed, 10, 10, "Always repeated", 0x1, 7), MakeLens(1, 50, 50, "A", 0x1, 1001)},
                   {MasterRecordOf(fixed, 10, 0), MasterRecordOf(1, 50, 0)}),
            0u);
  ASSERT_EQ(parser_->MasterRecord(0)->duplicate, 1u);
  ASSERT_EQ(SetList({ZtaItem(fixed, 10, 1)}), 0u);
  EXPECT_EQ(parser_->MasterRecord(0)->camera_status, 1u);
  EXPECT_EQ(Status("A"), 0u);
}

// The lenses always marked as repeats, in the built-in data: each is a lens
// known under a second id, and its base is the same lens under its first id
// (its focal lengths, F-number and category), so a camera's ZTA list
// naming the second id shows on that lens's status record and on no other.
class BuiltinRepeats : public CameraUmUpdate {
 protected:
  void SetUp() override {}  // no store files: the built-in lens list and master image
};

TEST_F(BuiltinRepeats, EachPassesItsStatusToTheSameLensUnderItsFirstId) {
  for (const std::uint32_t fixed : quvax::catalogue::kAlwaysDuplicateLensIds) {
    SCOPED_TRACE(fixed);
    parser_ = std::make_unique<DaxAsymmetryUMParser>();
    ASSERT_EQ(parser_->Initialize(kCamera), 0u);
    const std::vector<DaxLensCorrectionData>& records = parser_->Master().records;
    std::size_t at = 0;
    while (at < records.size() && records[at].dictionary.lens_id != fixed) ++at;
    ASSERT_LT(at, records.size());
    const LensDictionaryRecord& lens = records[at].dictionary;
    EXPECT_EQ(records[at].duplicate, 1u);
    std::size_t base = at;
    while (base > 0 && records[base].duplicate != 0) --base;
    ASSERT_EQ(records[base].duplicate, 0u);
    const LensDictionaryRecord& twin = records[base].dictionary;
    EXPECT_NE(twin.lens_id, fixed);
    EXPECT_EQ(twin.tele_end, lens.tele_end);
    EXPECT_EQ(twin.wide_end, lens.wide_end);
    EXPECT_EQ(twin.open_fnumber, lens.open_fnumber);
    EXPECT_EQ(twin.flags & 0xFFFF, lens.flags & 0xFFFF);

    const std::vector<LensStatusRecord> before = parser_->LensStatusList();
    const auto focal = static_cast<std::uint16_t>(lens.wide_end == lens.tele_end ? lens.tele_end : 0);
    ASSERT_EQ(SetList({ZtaItem(fixed, focal, 1)}), 0u);
    const std::vector<LensStatusRecord>& after = parser_->LensStatusList();
    ASSERT_EQ(after.size(), before.size());
    std::vector<std::string> changed;
    for (std::size_t i = 0; i < after.size(); ++i) {
      if (std::memcmp(&after[i], &before[i], sizeof after[i]) != 0) changed.emplace_back(after[i].name);
    }
    EXPECT_EQ(changed, std::vector<std::string>{twin.name});
    EXPECT_EQ(Status1(twin.name), 1u);
  }
}

}  // namespace
