// The '.LDT' exchange with a camera as a host runs it: the library loaded at
// run time (dlopen natively, LoadLibrary under Wine), every call through a
// function pointer, the camera's block made by the library itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "framework/byte_order.h"
#include "lensdata/camera/extender_codes.h"
#include "lensdata/camera/zta_list.h"
#include "lensdata/store/store_paths.h"
#include "lensdata/zta/camera_zta_target.h"
#include "lensdata/zta/zta_source_file.h"
#include "tests/support/built_library.h"
#include "tests/support/data_root.h"
#include "tools/host/quvax_api.h"

namespace {

using quvax::host::LibraryLoader;
using quvax::host::QuvaxApi;

// Lenses of the built-in data: a lens and its 1.4x extender variant, whose
// downloaded file counts only with the lens's own (a partner pair of the
// catalogue), and a lens without a download.
constexpr char kTele[] = "Tele 600mm f5.6";
constexpr char kTele14[] = "Tele 600mm f5.6 +1.4x";
constexpr char kWide[] = "Wide 14mm f2.8";
constexpr char kPrime[] = "Prime 50mm f1.4";
constexpr std::uint32_t kTeleCode = 7289, kTele14Code = 5913;

std::string Name(const LensInfoRecord& info) {
  return std::string(info.display_name, strnlen(info.display_name, sizeof info.display_name));
}

struct CameraCase {
  const char* what;
  std::uint32_t model_id;
  std::uint32_t block_size;
  DaxResult zta_list_answer;  // only the 3900 Ex generation keeps the list
  std::uint32_t listed_status;  // of the downloaded lens the camera lists
};

class LdtBlackBox : public ::testing::TestWithParam<CameraCase> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(quvax::testing::LoadBuiltLibrary(&library_, &api_));
    root_.Write(std::string(kDataFolder) + "DOWNLOAD_FOLDER.TXT", downloads_);
  }
  void TearDown() override {
    if (api_.Terminate != nullptr) api_.Terminate();
  }
  void Download(std::uint32_t code) {
    quvax::zta::SourceDescription source;
    ASSERT_TRUE(quvax::zta::MakeSourceForDataCode(code, {}, 12, &source));
    root_.Write(downloads_ + "/" + std::to_string(code) + ".bin", quvax::zta::MakeSourceFile(source));
  }
  std::uint32_t Count(QuvaxRef ref, std::uint32_t bit = 0) {
    std::uint32_t count = 0xDEAD;
    EXPECT_EQ(api_.GetPropertyData(ref, bit | QUVAX_LDT_LENS_COUNT, 0, 0, 0, sizeof count, &count), QUVAX_OK);
    return count;
  }
  LensInfoRecord Info(QuvaxRef ref, std::uint32_t index, std::uint32_t bit = 0) {
    LensInfoRecord info{};
    EXPECT_EQ(api_.GetPropertyData(ref, bit | QUVAX_LDT_LENS_INFO, index, 0, 0, sizeof info, &info), QUVAX_OK);
    return info;
  }
  std::vector<std::string> Names(QuvaxRef ref) {
    std::vector<std::string> names;
    for (std::uint32_t i = 0, n = Count(ref); i < n; ++i) names.push_back(Name(Info(ref, i)));
    return names;
  }
  std::vector<std::uint8_t> Block(QuvaxRef ref) {
    std::uint32_t type = 0, size = 0;
    EXPECT_EQ(api_.GetPropertySize(ref, QUVAX_LDT_CAMERA_BLOCK, 0, 0, 0, &type, &size), QUVAX_OK);
    std::vector<std::uint8_t> block(size);
    EXPECT_EQ(api_.GetPropertyData(ref, QUVAX_LDT_CAMERA_BLOCK, 0, 0, 0, size, block.data()), QUVAX_OK);
    return block;
  }
  DaxResult SetName(QuvaxRef ref, std::uint32_t index, const char* name) {
    return api_.SetPropertyData(ref, QUVAX_LDT_LENS_NAME, index, 0, 0, static_cast<std::uint32_t>(std::strlen(name) + 1),
                                name);
  }

  LibraryLoader library_;
  QuvaxApi api_;
  quvax::testing::DataRoot root_;
  const std::string downloads_ = std::string(kDataFolder) + "Downloads";
};

// Create for a camera, pass a block, count, read each lens, add and replace
// lenses, read the rebuilt block back, release; then the camera's ZTA list,
// and the camera ZTA data file of a downloaded lens.
TEST_P(LdtBlackBox, TypicalRequest) {
  const CameraCase& c = GetParam();
  Download(kTeleCode);
  Download(kTele14Code);
  ASSERT_EQ(api_.Initialize(), QUVAX_OK);

  // The camera's block: an empty camera, as the library writes one.
  QuvaxRef ref = nullptr;
  ASSERT_EQ(api_.CreateEmptyRef(QUVAX_KIND_LDT, c.model_id, &ref), QUVAX_OK);
  const std::vector<std::uint8_t> empty = Block(ref);
  ASSERT_EQ(empty.size(), c.block_size);
  EXPECT_EQ(api_.Release(ref), 0u);

  ASSERT_EQ(api_.CreateEmptyRef(QUVAX_KIND_LDT, c.model_id, &ref), QUVAX_OK);
  ASSERT_EQ(api_.SetPropertyData(ref, QUVAX_LDT_CAMERA_BLOCK, 0, 0, 0, c.block_size, empty.data()), QUVAX_OK);
  EXPECT_EQ(Count(ref), 0u);
  // Add two lenses by name, one by the master list's record, then replace the first.
  ASSERT_EQ(SetName(ref, 0, kWide), QUVAX_OK);
  ASSERT_EQ(SetName(ref, 1, kTele), QUVAX_OK);
  LensInfoRecord tele14{};
  for (std::uint32_t i = 0, n = Count(ref, QUVAX_LDT_MASTER_BIT); i < n; ++i) {
    if (Name(Info(ref, i, QUVAX_LDT_MASTER_BIT)) == kTele14) tele14 = Info(ref, i, QUVAX_LDT_MASTER_BIT);
  }
  ASSERT_EQ(Name(tele14), kTele14);
  EXPECT_EQ(tele14.status, 2u);  // both files of the pair are downloaded
  ASSERT_EQ(api_.SetPropertyData(ref, QUVAX_LDT_LENS_INFO, 2, 0, 0, sizeof tele14, &tele14), QUVAX_OK);
  ASSERT_EQ(SetName(ref, 0, kTele), QUVAX_ERR_INVALID_PARAMETER);  // listed already
  ASSERT_EQ(SetName(ref, 0, kPrime), QUVAX_OK);  // the new lens goes to the end
  const std::vector<std::string> edited = {kTele, kTele14, kPrime};
  ASSERT_EQ(Names(ref), edited);
  for (std::uint32_t i = 0; i < 3; ++i) EXPECT_EQ(Info(ref, i).status, i < 2 ? 2u : 0u) << i;
  LensInfoRecord past{};
  past.status = 77;
  EXPECT_EQ(api_.GetPropertyData(ref, QUVAX_LDT_LENS_INFO, 3, 0, 0, sizeof past, &past), QUVAX_OK);
  EXPECT_EQ(past.status, 77u);
  const std::vector<std::uint8_t> block = Block(ref);
  EXPECT_EQ(api_.Release(ref), 0u);

  // The block written reads back to the edited list.
  ASSERT_EQ(api_.CreateEmptyRef(QUVAX_KIND_LDT, c.model_id, &ref), QUVAX_OK);
  ASSERT_EQ(api_.SetPropertyData(ref, QUVAX_LDT_CAMERA_BLOCK, 0, 0, 0, static_cast<std::uint32_t>(block.size()),
                                 block.data()),
            QUVAX_OK);
  EXPECT_EQ(Names(ref), edited);
  EXPECT_EQ(Block(ref), block);

  // The camera holds the extender variant's ZTA data at version 10; the
  // download is version 12.
  const std::vector<std::uint8_t> list =
      MakeZtaListImage({MakeZtaListItem(tele14.lens_id_data_code >> 16, 0, ZtaExtenderCode(tele14), 10, kTele14Code)});
  EXPECT_EQ(api_.SetPropertyData(ref, QUVAX_LDT_CAMERA_ZTA_LIST, 0, 0, 0, static_cast<std::uint32_t>(list.size()),
                                 list.data()),
            c.zta_list_answer);
  const LensInfoRecord listed = Info(ref, 1);
  EXPECT_EQ(listed.status, c.listed_status);

  // The collect table is loaded now: the camera ZTA data file is built.
  const std::string destination = std::string(kDataFolder) + "camera.zta";
  ASSERT_EQ(api_.GetCameraZTA(listed, destination.c_str()), QUVAX_OK);
  const std::string built = root_.Read(destination);
  ASSERT_GE(built.size(), kZtaTargetHeaderSize);
  EXPECT_EQ(ByteReader(built.data() + offsetof(ZtaTargetHeader, total_size), 4, kBigEndian).U32(), built.size());
  EXPECT_EQ(api_.Release(ref), 0u);
  EXPECT_EQ(api_.Terminate(), QUVAX_OK);
}

INSTANTIATE_TEST_SUITE_P(Cameras, LdtBlackBox,
                         ::testing::Values(CameraCase{"Camera3600", 0x3012, 36272, QUVAX_ERR_NOT_SUPPORTED, 2},
                                           // In the camera at version 10, downloaded at 12.
                                           CameraCase{"Camera3900Ex", 0x4001, 55152, QUVAX_OK, 4}),
                         [](const ::testing::TestParamInfo<CameraCase>& info) { return info.param.what; });

}  // namespace
