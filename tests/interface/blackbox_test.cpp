// The library as a host sees it: loaded at run time, every call through a
// function pointer resolved from the module.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>

#include "framework/byte_order.h"
#include "interface/aum/camzta_files.h"
#include "interface/aum/lens_status_list.h"
#include "lensdata/store/store_paths.h"
#include "tests/support/built_library.h"
#include "tests/support/camera_containers.h"
#include "tests/support/data_root.h"
#include "tests/support/master_records.h"
#include "tests/support/temp_dir.h"
#include "tools/host/quvax_api.h"
#include "lensdata/zta/zta_source_file.h"
#ifdef _WIN32
#include "platform/module.h"
#endif

namespace {

using quvax::host::LibraryLoader;
using quvax::host::QuvaxApi;

class BlackBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(quvax::testing::LoadBuiltLibrary(&library_, &api_));
  }
  void TearDown() override {
    if (api_.Terminate != nullptr) api_.Terminate();
  }

  LibraryLoader library_;
  QuvaxApi api_;
};

TEST_F(BlackBox, LifecycleThroughFunctionPointers) {
  EXPECT_EQ(api_.Initialize(), QUVAX_OK);
  EXPECT_EQ(api_.Initialize(), QUVAX_ERR_NOT_READY);
  QuvaxRef ref = nullptr;
  EXPECT_EQ(api_.CreateEmptyRef(0, 0, &ref), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(api_.CreateEmptyRef(0x2E585858, 0, &ref), QUVAX_ERR_UNKNOWN_KIND);
  ASSERT_EQ(api_.CreateEmptyRef(QUVAX_KIND_LDT, 0x12345678, &ref), QUVAX_OK);
  ASSERT_NE(ref, nullptr);
  unsigned char description[8] = {};
  EXPECT_EQ(api_.GetPropertyDesc(ref, 1, description), QUVAX_ERR_NOT_SUPPORTED);
  EXPECT_EQ(api_.ReflectProperty(ref), QUVAX_ERR_NOT_SUPPORTED);
  EXPECT_EQ(api_.Retain(ref), 2u);
  EXPECT_EQ(api_.Release(ref), 1u);
  EXPECT_EQ(api_.Release(ref), 0u);
  EXPECT_EQ(api_.Release(ref), QUVAX_NOT_A_REFERENCE);
  std::uint32_t type = 0, size = 0;
  EXPECT_EQ(api_.GetPropertySize(ref, 1, 0, 0, 0, &type, &size), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(api_.Terminate(), QUVAX_OK);
  EXPECT_EQ(api_.CreateEmptyRef(QUVAX_KIND_TOV, 0, &ref), QUVAX_ERR_NOT_READY);
  EXPECT_EQ(ref, nullptr);
}

TEST_F(BlackBox, DataFileReferences) {
  quvax::testing::TempDir dir;
  const std::vector<std::uint8_t> image = quvax::testing::MakeMasterImage({});
  const std::string lens = dir.Write("camera.ldt", std::string(image.begin(), image.end()));
  ASSERT_EQ(api_.Initialize(), QUVAX_OK);
  QuvaxRef ref = nullptr;
  EXPECT_EQ(api_.CreateRef(dir.File("missing.ldt").c_str(), QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, &ref),
            QUVAX_ERR_FILE_NOT_FOUND);
  ASSERT_EQ(api_.CreateRef(lens.c_str(), QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, &ref), QUVAX_OK);
  EXPECT_EQ(api_.Release(ref), 0u);
  const std::u16string wide16 = quvax::testing::ToUtf16(lens);
  const std::basic_string<QuvaxWChar> wide(wide16.begin(), wide16.end());
  ASSERT_EQ(api_.CreateRefEx(wide.c_str(), QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, &ref), QUVAX_OK);
  EXPECT_EQ(api_.Release(ref), 0u);
}

// The record's data code names the source file: one that is downloaded
// answers 2 (the library has no collect table loaded), one that is not 34.
TEST_F(BlackBox, CameraZtaRecordPassedByValue) {
  quvax::testing::DataRoot root;
  const std::string downloads = std::string(kDataFolder) + "Downloads";
  root.Write(std::string(kDataFolder) + "DOWNLOAD_FOLDER.TXT", downloads);
  quvax::zta::SourceDescription source;
  ASSERT_TRUE(quvax::zta::MakeSourceForDataCode(5790, {}, 1, &source));
  root.Write(downloads + "/5790.bin", quvax::zta::MakeSourceFile(source));
  ASSERT_EQ(api_.Initialize(), QUVAX_OK);
  LensInfoRecord info{};
  info.lens_id_data_code = 0x04FB0000 | 5790;
  EXPECT_EQ(api_.GetCameraZTA(info, "C:/nowhere.bin"), QUVAX_ERR_NOT_READY);
  info.lens_id_data_code = 0x04FB0000 | 5791;
  EXPECT_EQ(api_.GetCameraZTA(info, "C:/nowhere.bin"), QUVAX_ERR_FILE_NOT_FOUND);
}

// An '.AUM' reference for a camera: its possessed lenses (a downloaded
// lens among them) and its empty camera slots, read through pointer arrays
// of the library's own width; the names the host sets are in the file once
// the reference goes.
TEST_F(BlackBox, AumReferenceKeepsThePossessedLenses) {
  quvax::testing::DataRoot root;
  const std::string downloads = std::string(kDataFolder) + "Downloads";
  root.Write(std::string(kDataFolder) + "DOWNLOAD_FOLDER.TXT", downloads);
  root.Write(downloads + "/7281.bin", std::string("x"));
  ASSERT_EQ(api_.Initialize(), QUVAX_OK);
  QuvaxRef ref = nullptr;
  ASSERT_EQ(api_.CreateEmptyRef(QUVAX_KIND_AUM, 0x12345678, &ref), QUVAX_OK);

  std::uint32_t type = 0, size = 0;
  ASSERT_EQ(api_.GetPropertySize(ref, QUVAX_AUM_POSSESSED_LENSES, 0, 0, 0, &type, &size), QUVAX_OK);
  EXPECT_EQ(type, QUVAX_TYPE_TEXT_POINTERS);
  ASSERT_EQ(size, sizeof(const char*));
  const char* names[1] = {};
  ASSERT_EQ(api_.GetPropertyData(ref, QUVAX_AUM_POSSESSED_LENSES, 0, 0, 0, size, names), QUVAX_OK);
  EXPECT_STREQ(names[0], "Wide 14mm f2.8");
  ASSERT_EQ(api_.GetPropertySize(ref, QUVAX_AUM_CAMERA_SLOTS, 0, 0, 0, &type, &size), QUVAX_OK);
  EXPECT_EQ(type, QUVAX_TYPE_TEXT_POINTERS);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(api_.GetPropertyData(ref, QUVAX_AUM_CAMERA_SLOTS, 0, 0, 0, 0, nullptr), QUVAX_OK);
  EXPECT_EQ(api_.GetPropertySize(ref, QUVAX_AUM_SLOT_FILE, 0, 0, 0, &type, &size), QUVAX_ERR_LIST_INDEX);

  const char* wanted[] = {"Lens A", nullptr, "Lens B"};
  EXPECT_EQ(api_.SetPropertyData(ref, QUVAX_AUM_POSSESSED_LENSES, 0, 0, 0, sizeof wanted, wanted), QUVAX_OK);
  const std::uint32_t off = 0;
  EXPECT_EQ(api_.SetPropertyData(ref, QUVAX_AUM_DETECT_FROM_CAMERA, 0, 0, 0, sizeof off, &off), QUVAX_OK);
  EXPECT_EQ(api_.SetPropertyData(ref, QUVAX_AUM_LENS_NAME, 0, 0, 0, 7, "Lens C"), QUVAX_OK);  // not while the switch is off
  std::uint32_t changed = 1;
  EXPECT_EQ(api_.GetPropertyData(ref, QUVAX_AUM_POSSESSION_CHANGED, 0, 0, 0, sizeof changed, &changed), QUVAX_OK);
  EXPECT_EQ(changed, 1u);  // the detection added a name
  EXPECT_EQ(api_.Release(ref), 0u);
  EXPECT_EQ(root.Read(std::string(kDataFolder) + "POSSESSIONLENSES.TXT"),
            "[DetectLensFromCamera=0]\n[DetectLensFromDownload=1]\nLens A\nLens B\n");
}

// The whole '.AUM' exchange with a camera on the built-in data: its two
// correction containers and its ZTA list given, the lens status records
// read, the slots read, reassigned and each one's file read, and the
// camera's lens possessed once the reference goes.
TEST_F(BlackBox, AumCameraExchange) {
  namespace t = quvax::testing;
  t::DataRoot root;
  const std::string camzta = std::string(kDataFolder) + "CAMZTA/";
  const std::vector<std::uint8_t> wide14 = MakeCamZtaFile(5, 40, 0x14);
  const std::vector<std::uint8_t> wide17 = MakeCamZtaFile(2, 24, 0x17);
  root.Write(camzta + CamZtaFileName("ZA", 7281, CamZtaKind::kPlain), wide14);  // "Wide 14mm f2.8"
  root.Write(camzta + CamZtaFileName("ZA", 8565, CamZtaKind::kPlain), wide17);  // "Wide 17mm f4"
  ASSERT_EQ(api_.Initialize(), QUVAX_OK);
  QuvaxRef ref = nullptr;
  ASSERT_EQ(api_.CreateEmptyRef(QUVAX_KIND_AUM, 0x3156, &ref), QUVAX_OK);  // a 3900 body
  const auto set = [&](std::uint32_t prop, std::uint32_t param, const std::vector<std::uint8_t>& data) {
    return api_.SetPropertyData(ref, prop, param, 0, 0, static_cast<std::uint32_t>(data.size()), data.data());
  };

  // Container B: the 14 mm lens with data newer than the master's (version
  // 10), and a lens the master does not know; container A: the 17 mm lens, current.
  const CameraGenerationLayout& layout = CameraLayoutOf(CameraGeneration::k3900);
  const CameraBlockHeader header = MakeCameraBlockHeader(layout, 3900, 128);
  EXPECT_EQ(set(QUVAX_AUM_CONTAINER_B, 0,
                t::MakeContainer(header, {{0x57DD, 14, 255, 0}, {0x7FFF, 50, 255, 1}}, {{11, 1}, {3, 2}},
                                 layout.lens_block_capacity)),
            QUVAX_OK);
  EXPECT_EQ(set(QUVAX_AUM_CONTAINER_A, 0,
                t::MakeContainer(header, {{0x1AA6, 17, 255, 0}}, {{10, 3}}, layout.lens_block_capacity)),
            QUVAX_OK);
  // The camera's ZTA list: the 14 mm lens older than its CAMZTA file, and an unknown lens.
  EXPECT_EQ(set(QUVAX_AUM_CAMERA_ZTA_LIST, 0, MakeZtaListImage({t::ZtaItem(0x57DD, 14, 1), t::ZtaItem(0x7FFE, 20, 1)})),
            QUVAX_OK);

  std::uint32_t type = 0, size = 0, count = 0;
  ASSERT_EQ(api_.GetPropertyData(ref, QUVAX_AUM_STATUS_COUNT, 0, 0, 0, sizeof count, &count), QUVAX_OK);
  EXPECT_GT(count, 200u);
  std::map<std::string, std::pair<std::uint32_t, std::uint32_t>> statuses;
  for (std::uint32_t i = 0; i < count; ++i) {
    std::uint8_t bytes[kLensStatusRecordSize];
    ASSERT_EQ(api_.GetPropertySize(ref, QUVAX_AUM_STATUS_RECORD, i, 0, 0, &type, &size), QUVAX_OK);
    ASSERT_EQ(size, sizeof bytes);
    ASSERT_EQ(api_.GetPropertyData(ref, QUVAX_AUM_STATUS_RECORD, i, 0, 0, sizeof bytes, bytes), QUVAX_OK);
    LensStatusRecord record{};
    ByteReader in(bytes, sizeof bytes);
    ASSERT_TRUE(ReadLensStatusRecord(&in, &record));
    statuses[record.name] = {record.status1, record.status2};
  }
  EXPECT_EQ(api_.GetPropertySize(ref, QUVAX_AUM_STATUS_RECORD, count, 0, 0, &type, &size), QUVAX_ERR_LIST_INDEX);
  EXPECT_EQ(statuses["Wide 14mm f2.8"], std::make_pair(3u, 3u));  // a newer CAMZTA file; B's data newer
  EXPECT_EQ(statuses["Wide 17mm f4"], std::make_pair(0u, 5u));

  // The slots: pointers of the library's width to the names.
  const auto slot_names = [&] {
    std::vector<std::string> names;
    EXPECT_EQ(api_.GetPropertySize(ref, QUVAX_AUM_CAMERA_SLOTS, 0, 0, 0, &type, &size), QUVAX_OK);
    std::vector<const char*> pointers(size / sizeof(const char*));
    EXPECT_EQ(api_.GetPropertyData(ref, QUVAX_AUM_CAMERA_SLOTS, 0, 0, 0, size, pointers.data()), QUVAX_OK);
    for (const char* p : pointers) names.emplace_back(p);
    return names;
  };
  const auto slot_file = [&](std::uint32_t slot) {
    std::vector<std::uint8_t> file;
    EXPECT_EQ(api_.GetPropertySize(ref, QUVAX_AUM_SLOT_FILE, slot, 0, 0, &type, &size), QUVAX_OK);
    EXPECT_EQ(type, QUVAX_TYPE_FILE_BLOCK);
    file.resize(size);
    EXPECT_EQ(api_.GetPropertyData(ref, QUVAX_AUM_SLOT_FILE, slot, 0, 0, size, file.data()), QUVAX_OK);
    return file;
  };
  EXPECT_EQ(slot_names(), (std::vector<std::string>{"Wide 14mm f2.8", ""}));
  EXPECT_EQ(slot_file(0), wide14);
  EXPECT_TRUE(slot_file(1).empty());
  // The 17 mm lens wanted in the camera instead: it takes the first slot, the other is emptied.
  const char* wanted[] = {"Wide 17mm f4"};
  EXPECT_EQ(api_.SetPropertyData(ref, QUVAX_AUM_CAMERA_SLOTS, 0, 0, 0, sizeof wanted, wanted), QUVAX_OK);
  EXPECT_EQ(slot_names(), (std::vector<std::string>{"Wide 17mm f4", ""}));
  EXPECT_EQ(slot_file(0), wide17);
  EXPECT_EQ(slot_file(1), std::vector<std::uint8_t>(16, 0));
  EXPECT_EQ(api_.GetPropertySize(ref, QUVAX_AUM_SLOT_FILE, 2, 0, 0, &type, &size), QUVAX_ERR_LIST_INDEX);
  // The image built from container B is no property.
  EXPECT_EQ(api_.GetPropertySize(ref, QUVAX_AUM_CONTAINER_B, 0, 0, 0, &type, &size), QUVAX_ERR_NOT_SUPPORTED);

  EXPECT_EQ(api_.Release(ref), 0u);
  EXPECT_EQ(root.Read(std::string(kDataFolder) + "POSSESSIONLENSES.TXT"),
            "[DetectLensFromCamera=1]\n[DetectLensFromDownload=1]\nWide 14mm f2.8\n");
}

// A file the library makes at a drive path lands under the data root:
// $QUVAX_ROOT/drive_c natively, the Wine prefix's drive_c under Wine.
TEST_F(BlackBox, DrivePathsLandUnderTheDataRoot) {
#ifdef _WIN32
  const char* prefix = std::getenv("WINEPREFIX");
  if (prefix == nullptr) GTEST_SKIP() << "not under Wine";
  const std::filesystem::path drive_c = std::filesystem::path("Z:" + std::string(prefix)) / "drive_c";
  quvax::testing::TempDir unused;
#else
  quvax::testing::TempDir root;
  setenv("QUVAX_ROOT", root.path().string().c_str(), 1);
  const std::filesystem::path drive_c = root.path() / "drive_c";
#endif
  std::filesystem::create_directories(drive_c / "ProgramData" / "QuvaxBlackBox");
  const std::filesystem::path expected = drive_c / "ProgramData" / "QuvaxBlackBox" / "made.ldt";
  std::filesystem::remove(expected);
  ASSERT_EQ(api_.Initialize(), QUVAX_OK);
  QuvaxRef ref = nullptr;
  // The file is made; being empty it holds no master data for a reference.
  EXPECT_EQ(api_.CreateRef("C:\\ProgramData\\QuvaxBlackBox\\made.ldt", QUVAX_CREATE_NEW, QUVAX_ACCESS_WRITE, &ref),
            QUVAX_ERR_NO_MEMORY);
  EXPECT_TRUE(std::filesystem::exists(expected)) << expected;
  EXPECT_EQ(api_.CreateRef("C:/ProgramData/QuvaxBlackBox/made.ldt", QUVAX_CREATE_NEW, QUVAX_ACCESS_WRITE, &ref),
            QUVAX_ERR_FILE_EXISTS);
  std::filesystem::remove_all(drive_c / "ProgramData" / "QuvaxBlackBox");
#ifndef _WIN32
  unsetenv("QUVAX_ROOT");
#endif
}

#ifdef _WIN32
TEST_F(BlackBox, OrdinalsAndNamesGiveTheSameFunctions) {
  for (const quvax::host::ExportSlot& slot : quvax::host::kExportSlots) {
    void* by_name = library_.Symbol(slot.name);
    EXPECT_NE(by_name, nullptr) << slot.name;
    EXPECT_EQ(library_.Ordinal(slot.ordinal), by_name) << slot.name;
  }
  EXPECT_EQ(library_.Ordinal(12), nullptr);
  EXPECT_EQ(library_.Ordinal(15), nullptr);
  EXPECT_EQ(library_.Symbol("QuvaxGetCameraZTA@92"), nullptr);  // no decorated names
}

TEST_F(BlackBox, MasterDataResourceThroughTheModuleHandle) {
  quvax::platform::ResourceBytes bytes;
  ASSERT_TRUE(quvax::platform::FindModuleResource(library_.native_handle(), "BIN", 128, &bytes));
  ASSERT_EQ(bytes.size, 721072u);  // 48 + 262 records of 2,752 bytes
  EXPECT_EQ(bytes.data[0] * 256 + bytes.data[1], 3900);  // big-endian version word
  EXPECT_EQ(bytes.data[2] * 256 + bytes.data[3], 262);
  EXPECT_FALSE(quvax::platform::FindModuleResource(library_.native_handle(), "BIN", 129, &bytes));
}

// The stack pointer around a call: a callee that does not pop its own
// arguments (a calling-convention mismatch) leaves it moved.
template <typename Fn, typename... Args>
std::intptr_t StackMove(Fn fn, Args... args) {
  std::intptr_t before = 0, after = 0;
  asm volatile("movl %%esp, %0" : "=r"(before));
  fn(args...);
  asm volatile("movl %%esp, %0" : "=r"(after));
  return before - after;
}

TEST_F(BlackBox, StdcallCallsLeaveTheStackBalanced) {
  LensInfoRecord info{};
  QuvaxRef ref = nullptr;
  std::uint32_t type = 0, size = 0;
  char buffer[8] = {};
  EXPECT_EQ(StackMove(api_.Initialize), 0);
  EXPECT_EQ(StackMove(api_.CreateEmptyRef, QUVAX_KIND_TOV, 0u, &ref), 0);
  EXPECT_EQ(StackMove(api_.GetPropertySize, ref, 1u, 0u, 0u, 0u, &type, &size), 0);
  EXPECT_EQ(StackMove(api_.GetPropertyData, ref, 1u, 0u, 0u, 0u, 8u, static_cast<void*>(buffer)), 0);
  EXPECT_EQ(StackMove(api_.GetPropertyDesc, ref, 1u, static_cast<void*>(buffer)), 0);
  EXPECT_EQ(StackMove(api_.Retain, ref), 0);
  EXPECT_EQ(StackMove(api_.Release, ref), 0);
  EXPECT_EQ(StackMove(api_.GetCameraZTA, info, "C:/none.bin"), 0);
  EXPECT_EQ(StackMove(api_.Release, ref), 0);
  EXPECT_EQ(StackMove(api_.Terminate), 0);
}
#endif

}  // namespace
