// '.LDT' parsers for tests, over a data root of their own: a small
// dictionary and master image of chosen lenses (as ".000E.bin" or as a
// host's '.LDT' file), camera model ids of each generation, and the calls a
// host makes, spelled once.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/memory_stream.h"
#include "interface/ldt/ldt_parser.h"
#include "interface/ldt/ldt_properties.h"
#include "lensdata/dictionary/lens_dictionary.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "lensdata/zta/download_folder.h"
#include "lensdata/zta/zta_source_file.h"
#include "tests/support/data_root.h"
#include "tests/support/lens_records.h"
#include "tests/support/master_records.h"
#include "tests/support/program_module.h"

namespace quvax::testing {

// Camera model ids of the catalogue.
inline constexpr std::uint32_t kOldBody = 0x2001;       // no lens data
inline constexpr std::uint32_t kCamera3500 = 0x3001;    // correction mask 0
inline constexpr std::uint32_t kCamera3600 = 0x3012;    // 3500 blocks, level 0 for flag 0x10000
inline constexpr std::uint32_t kCamera3700 = 0x40003030;  // the variant form of a 3900 body
inline constexpr std::uint32_t kCamera3720 = 0x3020;
inline constexpr std::uint32_t kCamera3800 = 0x3025;
inline constexpr std::uint32_t kCamera3900 = 0x3101;    // level 0, newer extender names
inline constexpr std::uint32_t kCamera3900Old = 0x3030; // level 0, older extender names
inline constexpr std::uint32_t kCamera3900L1 = 0x3144;  // level 1
inline constexpr std::uint32_t kCamera3901 = 0x4001;    // level 0
inline constexpr std::uint32_t kCamera3901L1 = 0x4008;  // level 1
inline constexpr std::uint32_t kCamera3901L2 = 0x4040;  // level 2
inline constexpr std::uint32_t kUnlistedCamera = 0x7777;  // the default answers: 3900, level 1

// The lenses of the tests' dictionary and master image.
inline constexpr char kPrime[] = "Prime 50mm";
inline constexpr char kZoom[] = "Zoom 24-70mm";
inline constexpr char kTele[] = "Tele 300mm";
inline constexpr std::uint32_t kPrimeCode = 4101;
inline constexpr std::uint32_t kZoomCode = 4102;
inline constexpr std::uint32_t kTeleCode = 4103;

inline LensRecordList TestDictionary() {
  return {MakeLens(0x0A01, 50, 50, kPrime, 0x1, kPrimeCode, 10), MakeLens(0x0A02, 24, 70, kZoom, 0x1, kZoomCode, 15),
          MakeLens(0x0A03, 300, 300, kTele, 0x8, kTeleCode, 10)};
}
inline std::vector<MasterLens> TestMasterLenses() { return {{0x0A01, 50, 0}, {0x0A02, 70, 24}, {0x0A03, 300, 0}}; }
inline std::vector<std::uint8_t> TestMasterImage(std::uint16_t version = 3900) {
  return MakeMasterImage(TestMasterLenses(), version);
}

inline constexpr char kDownloads[] = "C:/Downloads";

class LdtParserTest : public ::testing::Test {
 protected:
  LdtParserTest() { UseProgramAsLibraryModule(); }
  // Under Wine drive C is the prefix's own, shared by the tests: the
  // download folder is emptied before and after.
  void SetUp() override {
    EmptyDownloads();
    LensDictionary() = TestDictionary();
    SetDownloadFolder(kDownloads);
  }
  void TearDown() override {
    EmptyDownloads();
    parser_.reset();
    LensDictionary().clear();
    SetDownloadFolder("");
  }

  // ".000E.bin" holding this image, scrambled as the store keeps it.
  void StoreMaster(std::vector<std::uint8_t> plain) {
    quvax::store::ScrambleWhole(&plain);
    root_.Write(kLensMasterStorePath, plain);
  }
  void EmptyDownloads() { std::filesystem::remove_all(root_.Native(kDownloads)); }
  void Download(std::uint32_t data_code, std::uint32_t version = 1) {
    quvax::zta::SourceDescription source;
    source.data_file_id = data_code;
    source.version = version;
    root_.Write(std::string(kDownloads) + "/" + std::to_string(data_code) + ".bin", quvax::zta::MakeSourceFile(source));
  }

  DaxResult Init(std::uint32_t camera) {
    parser_ = std::make_unique<CDaxFileParserLENS>();
    return parser_->Initialize(camera);
  }
  // A host's '.LDT' file of these bytes.
  DaxResult InitFromFile(std::vector<std::uint8_t> bytes) {
    parser_ = std::make_unique<CDaxFileParserLENS>();
    file_ = std::move(bytes);
    const InternalHold<CDaxMemoryStream> stream(new CDaxMemoryStream(static_cast<std::uint32_t>(file_.size()), file_.data()));
    return parser_->InitializeEx(stream.get());
  }
  // The test image from a file, the camera selected.
  void Camera(std::uint32_t camera, DaxResult expected = 0) {
    ASSERT_EQ(InitFromFile(TestMasterImage()), 0u);
    ASSERT_EQ(Select(camera), expected);
  }

  DaxResult Select(std::uint32_t camera) { return Set(ldt::kPropCameraModel, 0, sizeof camera, &camera); }
  DaxResult Set(std::uint32_t prop, std::uint32_t param, std::uint32_t size, const void* data) {
    return parser_->SetPropertyData(prop, param, 0, 0, size, data);
  }
  DaxResult SetName(std::uint32_t index, const char* name) {
    return Set(ldt::kPropLensName, index, static_cast<std::uint32_t>(std::strlen(name) + 1), name);
  }
  DaxResult Get(std::uint32_t prop, std::uint32_t param, std::uint32_t size, void* out) {
    return parser_->GetPropertyData(prop, param, 0, 0, size, out);
  }
  DaxResult Size(std::uint32_t prop, std::uint32_t param, std::uint32_t* type, std::uint32_t* size) {
    return parser_->GetPropertySize(prop, param, 0, 0, type, size);
  }
  std::uint32_t Count(std::uint32_t prop = ldt::kPropLensCount) {
    std::uint32_t count = 0xDEAD;
    EXPECT_EQ(Get(prop, 0, sizeof count, &count), 0u);
    return count;
  }
  std::uint32_t MasterCount() { return Count(ldt::kMasterBit | ldt::kPropLensCount); }
  LensInfoRecord Info(std::uint32_t prop, std::uint32_t index) {
    LensInfoRecord info{};
    EXPECT_EQ(Get(prop, index, sizeof info, &info), 0u);
    return info;
  }
  // The rebuilt camera block.
  std::vector<std::uint8_t> Block() {
    std::uint32_t type = 0, size = 0;
    EXPECT_EQ(Size(ldt::kPropCameraBlock, 0, &type, &size), 0u);
    std::vector<std::uint8_t> block(size);
    EXPECT_EQ(Get(ldt::kPropCameraBlock, 0, size, block.data()), 0u);
    return block;
  }
  // What a reference without adjust data answers: the camera's ids 2 (size
  // and data), the camera's sets 96, any other set 0 and nothing changed.
  void ExpectNoAdjustData() {
    EXPECT_EQ(parser_->AdjustData(), nullptr);
    std::uint32_t type = 0, size = 0;
    std::uint8_t out[128] = {};
    EXPECT_EQ(Size(ldt::kPropLensInfo, 0, &type, &size), kErrNotReady);
    EXPECT_EQ(Get(ldt::kPropLensInfo, 0, sizeof out, out), kErrNotReady);
    EXPECT_EQ(Size(ldt::kPropLensCount, 0, &type, &size), kErrNotReady);
    EXPECT_EQ(Get(ldt::kPropLensCount, 0, sizeof out, out), kErrNotReady);
    EXPECT_EQ(Get(ldt::kPropCameraBlock, 0, sizeof out, out), kErrNotReady);
    for (const std::uint32_t prop : {ldt::kPropCameraBlock, ldt::kPropCameraVersions, ldt::kPropCameraZtaList}) {
      EXPECT_EQ(Set(prop, 0, sizeof out, out), kErrInvalidParameter) << std::hex << prop;
    }
    EXPECT_EQ(SetName(0, kPrime), 0u);
    EXPECT_EQ(Set(0x1234, 0, 0, nullptr), 0u);
    EXPECT_EQ(parser_->AdjustData(), nullptr);
  }
  std::vector<std::string> Names() {
    std::vector<std::string> names;
    for (const LensInfoRecord& info : parser_->AdjustData()->GetLenses()) names.emplace_back(info.display_name);
    return names;
  }

  DataRoot root_;
  std::unique_ptr<CDaxFileParserLENS> parser_;
  std::vector<std::uint8_t> file_;
};

}  // namespace quvax::testing
