#include "interface/ldt/ldt_parser.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "framework/byte_order.h"
#include "interface/ldt/download_status.h"
#include "interface/maintenance/update_logs.h"
#include "lensdata/camera/adjust_data_3500.h"
#include "lensdata/camera/adjust_data_3900.h"
#include "lensdata/camera/extender_codes.h"
#include "lensdata/camera/zta_list.h"
#include "lensdata/camera/camera_block.h"
#include "lensdata/master/master_resource.h"
#include "lensdata/zta/collect_table.h"
#include "platform/file.h"
#include "platform/module.h"
#include "resources/catalogue.h"
#include "tests/interface/ldt/ldt_fixture.h"

namespace {

using namespace quvax::testing;

constexpr std::uint32_t kMaster = ldt::kMasterBit;

// The test image's three lenses in its master list's order.
std::vector<std::string> MasterNames(CDaxFileParserLENS& parser) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < parser.MasterList()->ListedCount(); ++i) {
    names.emplace_back(parser.MasterList()->ListedAt(i)->GetLensInfo().display_name);
  }
  return names;
}

TEST_F(LdtParserTest, VersionWordOfTheMasterImage) {
  struct Case {
    std::uint16_t version;
    DaxResult answer;
  } cases[] = {{3500, 0}, {3501, 0}, {3600, 0}, {3700, 0}, {3720, 0}, {3800, 0}, {3900, 0},
               {3901, 3}, {3499, 3}, {0, 3},    {0xFFFF, 3}};
  for (const Case& c : cases) {
    StoreMaster(TestMasterImage(c.version));
    EXPECT_EQ(Init(kCamera3600), c.answer) << c.version;
    EXPECT_EQ(parser_->MasterList() != nullptr, c.answer == 0) << c.version;
    if (c.answer == 0) {
      EXPECT_EQ(parser_->MasterList()->ListedCount(), 3u) << c.version;
    }
    // From a host's file the same word decides.
    EXPECT_EQ(InitFromFile(TestMasterImage(c.version)), c.answer) << c.version;
  }
}

TEST_F(LdtParserTest, MasterImagesTooShortForTheirVersionWord) {
  for (const std::vector<std::uint8_t>& image : {std::vector<std::uint8_t>{}, std::vector<std::uint8_t>{0x0F}}) {
    StoreMaster(image);
    EXPECT_EQ(Init(kCamera3600), 3u) << image.size();
    EXPECT_EQ(parser_->MasterList(), nullptr);
    EXPECT_EQ(InitFromFile(image), 3u) << image.size();
  }
}

TEST_F(LdtParserTest, BuiltinMasterWithoutAStoreFile) {
  LensDictionary().clear();
  ASSERT_EQ(Init(kCamera3600), 0u);
  // The 262 built-in records listed as 258 lenses, filtered for the 3600 body.
  EXPECT_EQ(MasterCount(), 173u);
  StoreMaster(TestMasterImage());
  LensDictionary() = TestDictionary();
  ASSERT_EQ(Init(kCamera3600), 0u);
  EXPECT_EQ(MasterCount(), 3u);
}

TEST_F(LdtParserTest, AStoreFileThatCannotBeReadWholeGivesWayToTheBuiltinImage) {
  StoreMaster(TestMasterImage());
  LensDictionary().clear();
  quvax::platform::FailReadForTesting(1);
  ASSERT_EQ(Init(kCamera3600), 0u);
  quvax::platform::FailReadForTesting(0);
  EXPECT_EQ(MasterCount(), 173u);
}

TEST_F(LdtParserTest, WithoutAnyMasterDataTheReferenceIsRefused) {
#ifndef _WIN32
  GTEST_SKIP() << "natively the built-in image is compiled into every program";
#else
  quvax::platform::SetModuleHandle(nullptr);  // a module without the resource
  EXPECT_EQ(Init(kCamera3600), 3u);
  EXPECT_EQ(parser_->MasterList(), nullptr);
  EXPECT_EQ(parser_->AdjustData(), nullptr);
  UseProgramAsLibraryModule();
#endif
}

TEST_F(LdtParserTest, ATruncatedImageIsRefusedByTheParseNotReadPastItsEnd) {
  std::vector<std::uint8_t> image = TestMasterImage();
  image.pop_back();
  StoreMaster(image);
  // The library's own image: the reference is made, its master list empty.
  ASSERT_EQ(Init(kCamera3600), 0u);
  EXPECT_EQ(MasterCount(), 0u);
  EXPECT_NE(parser_->AdjustData(), nullptr);
  // A host's file: the parse's answer.
  EXPECT_EQ(InitFromFile(image), kErrNotReady);
  EXPECT_EQ(parser_->MasterList(), nullptr);
}

// A master image refused part-way (a lens the dictionary lacks, after a
// lens with a second lens id): the library's own image leaves an empty
// master list, and none of the refused image's linked records either.
TEST_F(LdtParserTest, AnImageRefusedPartWayLeavesNoRecordsOfIt) {
  LensDictionary() = {MakeLens(0x0B01, 20, 20, "Wide 20mm", 0x2, 4201), MakeLens(0x0B02, 20, 20, "Wide 20mm", 0x2, 4202)};
  const std::vector<std::uint8_t> image = MakeMasterImage({{0x0B01, 20, 0}, {0x0B02, 20, 0}, {0x0C99, 35, 0}});
  StoreMaster(image);
  ASSERT_EQ(Init(kCamera3600), 0u);
  EXPECT_EQ(MasterCount(), 0u);
  EXPECT_EQ(Count(kMaster | 0x20000000 | ldt::kPropLensCount), 0u);
  LensInfoRecord out{};
  EXPECT_EQ(Get(kMaster | 0x20000000 | ldt::kPropLensInfo, 0, sizeof out, &out), kErrInvalidParameter);
  // The same image parsed whole again once the dictionary knows the lens.
  LensDictionary().push_back(MakeLens(0x0C99, 35, 35, "Prime 35mm", 0x1, 4203));
  ASSERT_EQ(Init(kCamera3600), 0u);
  EXPECT_EQ(MasterCount(), 2u);
  EXPECT_EQ(Count(kMaster | 0x20000000 | ldt::kPropLensCount), 1u);
}

TEST_F(LdtParserTest, AHostsFileIsUsedAsItIsAndChoosesNoCamera) {
  ASSERT_EQ(InitFromFile(TestMasterImage()), 0u);
  EXPECT_EQ(MasterNames(*parser_).size(), 3u);
  EXPECT_EQ(parser_->CameraModel(), nullptr);
  EXPECT_EQ(parser_->AdjustData(), nullptr);
  // Scrambled bytes are not a master image.
  std::vector<std::uint8_t> scrambled = TestMasterImage();
  quvax::store::ScrambleWhole(&scrambled);
  EXPECT_EQ(InitFromFile(scrambled), 3u);
}

// What each call answers on a reference opened from a file, before a camera.
TEST_F(LdtParserTest, StateBeforeACameraIsSelected) {
  ASSERT_EQ(InitFromFile(TestMasterImage()), 0u);
  ExpectNoAdjustData();
  std::uint32_t type = 0xDEAD, size = 0xDEAD;
  EXPECT_EQ(Size(ldt::kPropLensName, 0, &type, &size), 0u);
  EXPECT_EQ(type, 6u);
  EXPECT_EQ(size, 64u);
  // The master list answers with bit 30, also its lens information.
  EXPECT_EQ(MasterCount(), 3u);
  EXPECT_EQ(std::string(Info(kMaster | ldt::kPropLensInfo, 0).display_name), MasterNames(*parser_)[0]);
  EXPECT_EQ(Size(kMaster | 0x2001, 0, &type, &size), 0u);
  EXPECT_EQ(size, 832u);
  // Until the host selects one.
  ASSERT_EQ(Select(kCamera3600), 0u);
  EXPECT_EQ(Count(), 0u);
}

TEST_F(LdtParserTest, NullOrShortCameraSelectionsChangeNothing) {
  Camera(kCamera3600);
  ASSERT_EQ(SetName(0, kPrime), 0u);
  const CLensAdjustData* adjust = parser_->AdjustData();
  const std::uint32_t id = kCamera3500;
  EXPECT_EQ(Set(ldt::kPropCameraModel, 0, 4, nullptr), kErrInvalidParameter);
  EXPECT_EQ(Set(ldt::kPropCameraModel, 0, 3, &id), kErrInvalidParameter);
  EXPECT_EQ(parser_->AdjustData(), adjust);
  EXPECT_EQ(parser_->CameraModel()->GetModelId(), kCamera3600);
  EXPECT_EQ(Count(), 1u);
  // Bytes beyond the first four are not read.
  const std::uint32_t longer[2] = {kCamera3500, 0xFFFFFFFF};
  EXPECT_EQ(Set(ldt::kPropCameraModel, 0, sizeof longer, longer), 0u);
  EXPECT_EQ(parser_->CameraModel()->GetModelId(), kCamera3500);
}

TEST_F(LdtParserTest, ARefusedGenerationKeepsTheModelAndHasNoAdjustData) {
  Camera(kCamera3600);
  EXPECT_EQ(Select(kOldBody), kErrInvalidParameter);
  ASSERT_NE(parser_->CameraModel(), nullptr);
  EXPECT_EQ(parser_->CameraModel()->GetModelId(), kOldBody);
  ExpectNoAdjustData();
  // From the library's master: the reference is refused.
  StoreMaster(TestMasterImage());
  EXPECT_EQ(Init(kOldBody), kErrInvalidParameter);
  EXPECT_EQ(parser_->MasterList(), nullptr);
  EXPECT_EQ(parser_->AdjustData(), nullptr);
  EXPECT_NE(parser_->CameraModel(), nullptr);
}

// The class of the camera's generation, the 3900 family's naming flag
// (set for bodies of the older extender names) and level for flag 0x10000.
TEST_F(LdtParserTest, GenerationChoosesTheAdjustData) {
  struct Case {
    std::uint32_t camera;
    const std::type_info* adjust;  // null: refused with 96
    bool plus_2_0x;
    std::int32_t level;
  } cases[] = {
      {kCamera3500, &typeid(CLensAdjustData3500), false, 0},
      {kCamera3600, &typeid(CLensAdjustData3500), false, 0},
      {kCamera3700, &typeid(CLensAdjustData3500), false, 0},
      {kCamera3720, &typeid(CLensAdjustData3500), false, 0},
      {kCamera3800, &typeid(CLensAdjustData3500), false, 0},
      {kCamera3900, &typeid(CLensAdjustData3900), false, 0},
      {kCamera3900Old, &typeid(CLensAdjustData3900), true, 0},
      {kCamera3900L1, &typeid(CLensAdjustData3900), false, 1},
      {kUnlistedCamera, &typeid(CLensAdjustData3900), false, 1},
      {kCamera3901, &typeid(CLensAdjustData3900Ex), false, 0},
      {kCamera3901L1, &typeid(CLensAdjustData3900Ex), false, 1},
      {kCamera3901L2, &typeid(CLensAdjustData3900Ex), false, 2},
      {kOldBody, nullptr, false, 0},
  };
  for (const Case& c : cases) {
    Camera(c.camera, c.adjust != nullptr ? 0 : kErrInvalidParameter);
    if (c.adjust == nullptr) {
      EXPECT_EQ(parser_->AdjustData(), nullptr) << std::hex << c.camera;
      continue;
    }
    CLensAdjustData* adjust = parser_->AdjustData();
    ASSERT_NE(adjust, nullptr) << std::hex << c.camera;
    EXPECT_EQ(typeid(*adjust), *c.adjust) << std::hex << c.camera;
    EXPECT_EQ(adjust->GetAttr10000Level(), c.level) << std::hex << c.camera;
    if (const auto* family = dynamic_cast<CLensAdjustData3900*>(adjust)) {
      EXPECT_EQ(family->NamesPlus20x(), c.plus_2_0x) << std::hex << c.camera;
    }
    // Bound to the master list, an empty camera.
    EXPECT_EQ(adjust->GetOwner(), parser_->MasterList());
    EXPECT_EQ(Count(), 0u);
  }
}

TEST_F(LdtParserTest, SelectionsFilterTheMasterListCumulatively) {
  LensDictionary().clear();
  EnsureLensDictionary();
  quvax::platform::ResourceBytes builtin;
  ASSERT_TRUE(quvax::platform::FindModuleResource(quvax::platform::GetModuleHandle(), "BIN", 128, &builtin));
  ASSERT_EQ(InitFromFile(std::vector<std::uint8_t>(builtin.data, builtin.data + builtin.size)), 0u);
  EXPECT_EQ(MasterCount(), 258u);
  const auto listed = [&] {
    std::vector<std::string> names = MasterNames(*parser_);
    std::sort(names.begin(), names.end());
    return names;
  };
  Select(kCamera3500);
  const std::vector<std::string> first = listed();
  EXPECT_EQ(first.size(), 76u);
  // The 3901 body alone keeps 193; after the 3500 body it keeps only what
  // that one kept.
  Select(kCamera3901);
  const std::vector<std::string> second = listed();
  EXPECT_LT(second.size(), first.size());
  EXPECT_TRUE(std::includes(first.begin(), first.end(), second.begin(), second.end()));
  Select(kCamera3901);
  EXPECT_EQ(listed(), second);
}

// Every master lens a camera takes, added by its display name to an empty
// camera, is that lens: the name rule of the one family a host may spell
// in several ways rewrites no name of another lens into one of its own.
// A body of level 1 only counts a lens marked as depending on the camera;
// the lens it took is then the master list's selection.
TEST_F(LdtParserTest, EachMasterLensAddedByItsNameIsThatLens) {
  const struct {
    const char* what;
    std::uint32_t camera;
  } cameras[] = {{"3500", kCamera3600},          {"3900, level 0", kCamera3900}, {"3900, +2.0x", kCamera3900Old},
                 {"3900, level 1", kCamera3900L1}, {"3900 Ex, level 0", kCamera3901}, {"3900 Ex, level 1", kCamera3901L1}};
  for (const auto& c : cameras) {
    SCOPED_TRACE(c.what);
    LensDictionary().clear();
    ASSERT_EQ(Init(c.camera), 0u);
    ASSERT_EQ(Select(c.camera), 0u);
    const std::int32_t level = parser_->AdjustData()->GetAttr10000Level();
    const std::uint32_t count = MasterCount();
    ASSERT_GT(count, 50u);
    for (std::uint32_t i = 0; i < count; ++i) {
      const LensInfoRecord master = Info(kMaster | ldt::kPropLensInfo, i);
      const std::string name = master.display_name;
      const std::uint32_t lens_id = master.lens_id_data_code >> 16;
      ASSERT_EQ(Set(ldt::kPropLensName, 0, 0, ""), 0u);  // an empty camera again
      ASSERT_EQ(Count(), 0u);
      ASSERT_EQ(SetName(0, name.c_str()), 0u) << name;
      if (level >= 1 && (master.flags & kLensFlagCameraDependent) != 0) {
        EXPECT_EQ(Count(), 0u) << name;
        LensInfoRecord taken{};
        ASSERT_EQ(parser_->MasterList()->GetPropertyData(kPropMasterLensInfo, -1, sizeof taken, &taken), 0u) << name;
        EXPECT_EQ(taken.lens_id_data_code >> 16, lens_id) << name;
        continue;
      }
      ASSERT_EQ(Count(), 1u) << name;
      const LensInfoRecord listed = Info(ldt::kPropLensInfo, 0);
      EXPECT_EQ(listed.display_name, name);
      EXPECT_EQ(listed.lens_id_data_code >> 16, lens_id) << name;
      // The camera's first entry names the lens too.
      const std::vector<std::uint8_t> block = Block();
      ByteReader in(block.data(), block.size());
      in.Seek(kCameraEntryTableOffset);
      EXPECT_EQ(in.U16(), lens_id) << name;
    }
    // The family's lens and its successor go into one camera side by side.
    ASSERT_EQ(Set(ldt::kPropLensName, 0, 0, ""), 0u);
    ASSERT_EQ(SetName(0, quvax::catalogue::kNormalizedFamilyName), 0u);
    ASSERT_EQ(SetName(1, "Tele Zoom II 70-200mm f2.8"), 0u);
    ASSERT_EQ(Count(), 2u);
    EXPECT_NE(Info(ldt::kPropLensInfo, 0).lens_id_data_code >> 16, Info(ldt::kPropLensInfo, 1).lens_id_data_code >> 16);
  }
}

TEST_F(LdtParserTest, ARefusedCameraBlockDeletesTheAdjustData) {
  Camera(kCamera3600);
  ASSERT_EQ(SetName(0, kPrime), 0u);
  // A block whose one entry names a lens block past the data.
  const CameraGenerationLayout& layout = CameraLayoutOf(CameraGeneration::k3500);
  std::vector<std::uint8_t> bad(layout.block_size);
  SpanWriter out(bad.data(), bad.size());
  CameraBlockHeader header = MakeCameraBlockHeader(layout, 3900, layout.entry_capacity);
  header.entries_in_use = 1;
  WriteCameraBlockHeader(header, &out);
  WriteCameraEntry(CameraEntry3500{0x0A01, 50, 0x7FFFFFF0}, &out);
  EXPECT_NE(Set(ldt::kPropCameraBlock, 0, static_cast<std::uint32_t>(bad.size()), bad.data()), 0u);
  ExpectNoAdjustData();
  // The camera model stays; selecting it again gives an empty camera.
  EXPECT_NE(parser_->CameraModel(), nullptr);
  ASSERT_EQ(Select(kCamera3600), 0u);
  EXPECT_EQ(Count(), 0u);
}

TEST_F(LdtParserTest, ABlockWrittenReadsBackToTheEditedList) {
  Camera(kCamera3600);
  ASSERT_EQ(SetName(0, kPrime), 0u);
  ASSERT_EQ(SetName(1, kZoom), 0u);
  EXPECT_EQ(SetName(0, kZoom), kErrInvalidParameter);  // listed already
  // Replacing by the master list's own record puts it at the end.
  LensInfoRecord tele{};
  for (std::uint32_t i = 0; i < MasterCount(); ++i) {
    if (std::string(Info(kMaster | ldt::kPropLensInfo, i).display_name) == kTele) tele = Info(kMaster | ldt::kPropLensInfo, i);
  }
  ASSERT_EQ(Set(ldt::kPropLensInfo, 0, sizeof tele, &tele), 0u);
  ASSERT_EQ(SetName(2, kPrime), 0u);
  const std::vector<std::string> edited = {kZoom, kTele, kPrime};
  ASSERT_EQ(Names(), edited);
  const std::vector<std::uint8_t> block = Block();
  ASSERT_EQ(block.size(), 36272u);
  Camera(kCamera3600);
  ASSERT_EQ(Set(ldt::kPropCameraBlock, 0, static_cast<std::uint32_t>(block.size()), block.data()), 0u);
  EXPECT_EQ(Names(), edited);
  EXPECT_EQ(Count(), 3u);
  EXPECT_EQ(Block(), block);
}

// A set of size 0 removes the lens at the index and reads none of the
// caller's bytes (a single byte here, which names no lens).
TEST_F(LdtParserTest, ASetOfSizeZeroOnlyRemoves) {
  Camera(kCamera3600);
  ASSERT_EQ(SetName(0, kPrime), 0u);
  ASSERT_EQ(SetName(1, kZoom), 0u);
  const auto byte = std::make_unique<char>('\x7F');
  EXPECT_EQ(Set(ldt::kPropLensName, 5, 0, byte.get()), 0u);
  EXPECT_EQ(Names(), (std::vector<std::string>{kPrime, kZoom}));
  EXPECT_EQ(Set(ldt::kPropLensInfo, 0, 0, byte.get()), 0u);
  EXPECT_EQ(Names(), std::vector<std::string>{kZoom});
  EXPECT_EQ(Set(ldt::kPropLensName, 0, 0, byte.get()), 0u);
  EXPECT_EQ(Count(), 0u);
  EXPECT_EQ(Set(ldt::kPropLensName, 0, 0, nullptr), kErrInvalidParameter);
}

TEST_F(LdtParserTest, CollectTableReloadedWhateverTheListAnswers) {
  Camera(kCamera3600);
  CollectTable().clear();
  const std::uint8_t list[16] = {};
  // The 3500 generation keeps no ZTA list: 7, and the table is loaded all the same.
  EXPECT_EQ(Set(ldt::kPropCameraZtaList, 0, sizeof list, list), kErrNotSupported);
  EXPECT_EQ(CollectTable().size(), quvax::catalogue::kBuiltinCollectRowCount);
  CollectTable().clear();
  EXPECT_EQ(Set(ldt::kPropCameraZtaList, 0, 0, nullptr), kErrNotSupported);
  EXPECT_EQ(CollectTable().size(), quvax::catalogue::kBuiltinCollectRowCount);
  // Without adjust data nothing reaches it, and nothing is loaded.
  CollectTable().clear();
  ASSERT_EQ(Select(kOldBody), kErrInvalidParameter);
  EXPECT_EQ(Set(ldt::kPropCameraZtaList, 0, sizeof list, list), kErrInvalidParameter);
  EXPECT_TRUE(CollectTable().empty());
}

TEST_F(LdtParserTest, AddedLensLogIsReadOnceAndTheOtherLogIsNotKept) {
  Camera(kCamera3600);
  root_.Write(UpdateLogPath(kAddJolLog), std::string("Lens A\nLens B\n"));
  std::uint32_t type = 0, size = 0;
  ASSERT_EQ(Size(ldt::kPropAddedLensLog, 0, &type, &size), 0u);
  EXPECT_EQ(type, 2u);
  ASSERT_EQ(size, 15u);
  char text[15];
  EXPECT_EQ(Get(ldt::kPropAddedLensLog, 0, size - 1, text), kErrBufferTooSmall);
  ASSERT_EQ(Get(ldt::kPropAddedLensLog, 0, size, text), 0u);
  EXPECT_STREQ(text, "Lens A\nLens B\n");
  EXPECT_FALSE(root_.Exists(UpdateLogPath(kAddJolLog)));
  type = 0xDEAD;
  EXPECT_EQ(Size(ldt::kPropUpdatedLensLog, 0, &type, &size), kErrNotSupported);
  EXPECT_EQ(type, 2u);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(Get(ldt::kPropUpdatedLensLog, 0, sizeof text, text), kErrNotSupported);
}

TEST_F(LdtParserTest, ObjectPointersNeverPassThroughProperties) {
  Camera(kCamera3600);
  void* pointer = nullptr;
  EXPECT_EQ(Get(kMaster | 0x2005, 0, sizeof pointer, &pointer), kErrPropertyNotAvailable);
  EXPECT_EQ(pointer, nullptr);
  CDaxCameraModel* model = parser_->CameraModel();
  EXPECT_EQ(Set(kMaster | 0x200E, 0, sizeof model, &model), kErrPropertyNotAvailable);
  CLensMasterResource* master = parser_->MasterList();
  EXPECT_EQ(Set(0x2004, 0, sizeof master, &master), kErrPropertyNotAvailable);
  EXPECT_EQ(parser_->AdjustData()->GetOwner(), master);
}

TEST_F(LdtParserTest, NullOutAnswers96ForEveryDataCall) {
  Camera(kCamera3600);
  for (const std::uint32_t prop : {ldt::kPropAddedLensLog, ldt::kPropUpdatedLensLog, ldt::kPropLensInfo,
                                   kMaster | ldt::kPropLensInfo, ldt::kPropCameraBlock, 0x9999u}) {
    EXPECT_EQ(Get(prop, 0, 88, nullptr), kErrInvalidParameter) << std::hex << prop;
  }
  EXPECT_EQ(parser_->GetPropertySize(ldt::kPropLensCount, 0, 0, 0, nullptr, nullptr), kErrInvalidParameter);
}

// The order in which the kind has always checked a call: a size query's
// pointers before the id, both cleared before anything is asked (a refusal
// leaves them defined, the type of an own id written whatever it answers);
// a data call's buffer before the id; then the parser's own ids, the master
// list's (bit 30) and last the adjust data's. An own id routes the calls its
// row does not take: 0x40D sizes itself, its names come from the adjust data.
TEST_F(LdtParserTest, TheOrderOfChecks) {
  constexpr std::uint32_t kUntouched = 0xEEEEEEEE;
  std::uint32_t type = kUntouched, size = kUntouched;
  std::uint8_t out[128] = {};
  auto sized = [&](std::uint32_t prop, DaxResult answer, std::uint32_t want_type, std::uint32_t want_size) {
    type = kUntouched;
    size = kUntouched;
    EXPECT_EQ(Size(prop, 0, &type, &size), answer) << std::hex << prop;
    EXPECT_EQ(type, want_type) << std::hex << prop;
    EXPECT_EQ(size, want_size) << std::hex << prop;
  };
  // Nothing parsed, no camera: no master list, no adjust data.
  parser_ = std::make_unique<CDaxFileParserLENS>();
  for (const std::uint32_t prop : {ldt::kPropAddedLensLog, ldt::kPropLensName, ldt::kPropLensCount, kMaster | 0x1002u, 0x9999u}) {
    EXPECT_EQ(Size(prop, 0, nullptr, &size), kErrInvalidParameter) << std::hex << prop;
    EXPECT_EQ(Size(prop, 0, &type, nullptr), kErrInvalidParameter) << std::hex << prop;
    EXPECT_EQ(Get(prop, 0, sizeof out, nullptr), kErrInvalidParameter) << std::hex << prop;
    EXPECT_EQ(Get(prop, 0, 0, nullptr), kErrInvalidParameter) << std::hex << prop;
  }
  EXPECT_EQ(type, kUntouched);
  EXPECT_EQ(size, kUntouched);
  sized(ldt::kPropLensName, 0, kPropertyTypeFixedBlock, ldt::kLensNameSize);
  sized(ldt::kPropUpdatedLensLog, kErrNotSupported, kPropertyTypeText, 0);
  sized(ldt::kPropAddedLensLog, 0, kPropertyTypeText, 1);
  sized(ldt::kPropCameraModel, kErrNotReady, 0, 0);  // set-only rows size through the adjust data
  sized(kMaster | ldt::kPropLensCount, kErrNotReady, 0, 0);
  sized(0x9999, kErrNotReady, 0, 0);
  EXPECT_EQ(Get(ldt::kPropLensName, 0, sizeof out, out), kErrNotReady);
  EXPECT_EQ(Get(ldt::kPropUpdatedLensLog, 0, sizeof out, out), kErrNotSupported);
  EXPECT_EQ(Get(ldt::kPropAddedLensLog, 0, 0, out), kErrBufferTooSmall);
  EXPECT_EQ(Get(kMaster | ldt::kPropLensCount, 0, sizeof out, out), kErrNotReady);
  EXPECT_EQ(Set(kMaster | 0x1006, 0, sizeof out, out), kErrNotReady);
  EXPECT_EQ(Set(ldt::kPropLensName, 0, sizeof out, out), 0u);  // without a camera a set changes nothing
  EXPECT_EQ(Set(ldt::kPropAddedLensLog, 0, sizeof out, out), 0u);
  EXPECT_EQ(Set(ldt::kPropCameraBlock, 0, sizeof out, out), kErrInvalidParameter);
  EXPECT_EQ(Select(0), kErrInvalidParameter);  // the parser's own set, not the adjust data's 0

  // With a camera the routed calls reach the adjust data.
  Camera(kCamera3600);
  ASSERT_EQ(SetName(0, kPrime), 0u);
  sized(ldt::kPropLensName, 0, kPropertyTypeFixedBlock, ldt::kLensNameSize);
  sized(ldt::kPropCameraModel, kErrPropertyNotAvailable, 0, 0);
  sized(ldt::kPropLensCount, 0, kPropertyTypeU32, 4);
  sized(0x9999, kErrPropertyNotAvailable, 0, 0);
  char name[ldt::kLensNameSize] = {};
  EXPECT_EQ(Get(ldt::kPropLensName, 0, 1, name), kErrBufferTooSmall);  // the adjust data's rule, not the row's 64
  EXPECT_EQ(Get(ldt::kPropLensName, 0, sizeof name, name), 0u);
  EXPECT_STREQ(name, kPrime);
  EXPECT_EQ(Get(ldt::kPropUpdatedLensLog, 0, sizeof out, out), kErrNotSupported);
  EXPECT_EQ(Get(ldt::kPropCameraModel, 0, sizeof out, out), kErrPropertyNotAvailable);
}

// Every lens information block handed out gets its status; only a block
// actually written is completed.
TEST_F(LdtParserTest, LensInformationCarriesItsDownloadStatus) {
  Camera(kCamera3600);
  ASSERT_EQ(SetName(0, kPrime), 0u);
  ASSERT_EQ(SetName(1, kZoom), 0u);
  Download(kZoomCode);
  EXPECT_EQ(Info(ldt::kPropLensInfo, 0).status, 0u);
  EXPECT_EQ(Info(ldt::kPropLensInfo, 1).status, 2u);
  // The master list's answers too, bits 29 and 30 cleared for the test.
  const std::vector<std::string> names = MasterNames(*parser_);
  for (std::uint32_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(Info(kMaster | ldt::kPropLensInfo, i).status, names[i] == kZoom ? 2u : 0u) << names[i];
  }
  // Past the end of the list: 0, and nothing written, not even a status.
  LensInfoRecord untouched;
  std::memset(&untouched, 0xAB, sizeof untouched);
  LensInfoRecord out = untouched;
  EXPECT_EQ(Get(ldt::kPropLensInfo, 2, sizeof out, &out), 0u);
  EXPECT_EQ(std::memcmp(&out, &untouched, sizeof out), 0);
  EXPECT_EQ(Get(ldt::kPropLensInfo, 0xFFFFFFFF, sizeof out, &out), 0u);
  EXPECT_EQ(std::memcmp(&out, &untouched, sizeof out), 0);
  // A buffer shorter than a block is never completed.
  EXPECT_EQ(Get(ldt::kPropLensInfo, 1, sizeof out - 1, &out), kErrBufferTooSmall);
  EXPECT_EQ(std::memcmp(&out, &untouched, sizeof out), 0);
}

TEST_F(LdtParserTest, BeforeACameraTheMasterListsBlocksGetTheirDownloadStatusOnly) {
  ASSERT_EQ(InitFromFile(TestMasterImage()), 0u);
  Download(kTeleCode);
  const std::vector<std::string> names = MasterNames(*parser_);
  for (std::uint32_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(Info(kMaster | ldt::kPropLensInfo, i).status, names[i] == kTele ? 2u : 0u) << names[i];
  }
}

TEST_F(LdtParserTest, CameraOfLevel0ClearsTheUpToDateMark) {
  // Two lens ids of one lens whose dictionary flags carry the mark: one
  // listed record and one linked information record.
  LensDictionary() = {MakeLens(0x0B01, 20, 20, "Wide 20mm", 0x10002, 4201), MakeLens(0x0B02, 20, 20, "Wide 20mm", 0x10002, 4202),
                      MakeLens(0x0A01, 50, 50, kPrime, 0x1, kPrimeCode)};
  ASSERT_EQ(InitFromFile(MakeMasterImage({{0x0B01, 20, 0}, {0x0B02, 20, 0}, {0x0A01, 50, 0}})), 0u);
  LensInfoRecord prime{};
  std::strcpy(prime.display_name, kPrime);
  ASSERT_EQ(Set(kMaster | 0x1006, 0, sizeof prime, &prime), 0u);
  struct Case {
    std::uint32_t camera;
    std::uint32_t marked;  // blocks handed out with the mark
  } cases[] = {{kCamera3600, 0}, {kCamera3901, 0}, {kCamera3901L1, 3}, {kUnlistedCamera, 3}};
  for (const Case& c : cases) {
    ASSERT_EQ(Select(c.camera), 0u);
    std::uint32_t marked = 0;
    for (std::uint32_t i = 0; i < 2; ++i) marked += (Info(kMaster | ldt::kPropLensInfo, i).flags & kLensFlagCameraDependent) != 0;
    marked += (Info(kMaster | 0x20000000 | ldt::kPropLensInfo, 0).flags & kLensFlagCameraDependent) != 0;
    // The camera's own list: a body of level 0 lists the marked lens, its
    // record keeping the mark, and hands it out without; a higher level
    // only counts it.
    ASSERT_EQ(SetName(0, "Wide 20mm"), 0u);
    const std::vector<LensInfoRecord>& lenses = parser_->AdjustData()->GetLenses();
    for (std::uint32_t i = 0; i < lenses.size(); ++i) {
      EXPECT_NE(lenses[i].flags & kLensFlagCameraDependent, 0u) << std::hex << c.camera;
      marked += (Info(ldt::kPropLensInfo, i).flags & kLensFlagCameraDependent) != 0;
    }
    EXPECT_EQ(lenses.size(), c.marked == 0 ? 1u : 0u) << std::hex << c.camera;
    EXPECT_EQ(marked, c.marked) << std::hex << c.camera;
  }
}

// A 3900 Ex camera's ZTA list decides statuses 1, 3, 4 and 5: the lens
// (id, extender code, and a focal length of 0 or its wide end) at the
// camera's version, against its download and the dictionary's version.
TEST_F(LdtParserTest, StatusFromTheCamerasZtaList) {
  constexpr std::uint32_t kNoFile = 0;
  struct Case {
    const char* what;
    const char* lens;
    std::uint16_t focal;  // of the list's item
    std::uint16_t camera;
    std::uint32_t file;   // its version, or no file
    std::uint32_t status;
  } cases[] = {
      // The zoom's data is at version 15 in the dictionary, the prime's at 10.
      {"in the list, newer data known", kZoom, 0, 10, kNoFile, 5},
      {"in the list, data as known", kPrime, 0, 10, kNoFile, 1},
      {"a download newer than the camera's", kZoom, 0, 10, 12, 4},
      {"a download as old as the camera's, newer data", kZoom, 0, 10, 10, 5},
      {"all the same", kZoom, 0, 15, 15, 3},
      {"the item's focal length is the zoom's wide end", kZoom, 24, 10, kNoFile, 5},
      {"another focal length: not the lens", kZoom, 70, 10, 12, 2},
      {"not in the list, downloaded", kPrime, 51, 10, 12, 2},
  };
  for (const Case& c : cases) {
    EmptyDownloads();
    Camera(kCamera3901);
    ASSERT_EQ(SetName(0, c.lens), 0u) << c.what;
    LensInfoRecord lens = Info(ldt::kPropLensInfo, 0);
    if (c.file != kNoFile) Download(BlockDataCode(lens), c.file);
    const std::vector<std::uint8_t> list = MakeZtaListImage(
        {MakeZtaListItem(0x0ABC, 0, 0, 20), MakeZtaListItem(lens.lens_id_data_code >> 16, c.focal, ZtaExtenderCode(lens), c.camera)});
    ASSERT_EQ(Set(ldt::kPropCameraZtaList, 0, static_cast<std::uint32_t>(list.size()), list.data()), 0u) << c.what;
    EXPECT_EQ(Info(ldt::kPropLensInfo, 0).status, c.status) << c.what;
    // The master list's record of the lens is completed the same way.
    for (std::uint32_t i = 0; i < MasterCount(); ++i) {
      const LensInfoRecord master = Info(kMaster | ldt::kPropLensInfo, i);
      if (std::string(master.display_name) == c.lens) {
        EXPECT_EQ(master.status, c.status) << c.what;
      }
    }
  }
}

TEST_F(LdtParserTest, ARefusedZtaListKeepsTheItemsBeforeItAndStillLoadsTheCollectTable) {
  Camera(kCamera3901);
  ASSERT_EQ(SetName(0, kPrime), 0u);
  const LensInfoRecord prime = Info(ldt::kPropLensInfo, 0);
  std::vector<std::uint8_t> list =
      MakeZtaListImage({MakeZtaListItem(prime.lens_id_data_code >> 16, 0, ZtaExtenderCode(prime), 10),
                        MakeZtaListItem(0x0ABC, 0, 0, 20)});
  list.pop_back();  // the second item cut short
  CollectTable().clear();
  EXPECT_EQ(Set(ldt::kPropCameraZtaList, 0, static_cast<std::uint32_t>(list.size()), list.data()), kErrInvalidParameter);
  EXPECT_EQ(CollectTable().size(), quvax::catalogue::kBuiltinCollectRowCount);
  EXPECT_EQ(Info(ldt::kPropLensInfo, 0).status, 1u);
  EXPECT_EQ(Set(ldt::kPropCameraZtaList, 0, 4, nullptr), kErrInvalidParameter);
}

}  // namespace
