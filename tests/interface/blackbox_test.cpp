// The library as a host sees it: loaded at run time, every call through a
// function pointer resolved from the module.
#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_dir.h"
#include "tools/host/quvax_api.h"

namespace {

using quvax::host::LibraryLoader;
using quvax::host::QuvaxApi;

class BlackBox : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(library_.Open(LibraryPath())) << library_.error();
    std::string missing;
    ASSERT_TRUE(quvax::host::ResolveApi(library_, &api_, &missing)) << missing;
    api_.Terminate();
  }
  void TearDown() override {
    if (api_.Terminate != nullptr) api_.Terminate();
  }

  static std::string LibraryPath() {
#ifdef _WIN32
    return QUVAX_LIBRARY_FILE;  // found in the test's own folder
#else
    return std::string(QUVAX_TEST_BIN_DIR) + "/" + QUVAX_LIBRARY_FILE;
#endif
  }

  LibraryLoader library_;
  QuvaxApi api_;
};

TEST_F(BlackBox, LifecycleThroughFunctionPointers) {
  EXPECT_EQ(api_.Initialize(), 0u);
  EXPECT_EQ(api_.Initialize(), 2u);
  QuvaxRef ref = nullptr;
  EXPECT_EQ(api_.CreateEmptyRef(0, 0, &ref), 96u);
  EXPECT_EQ(api_.CreateEmptyRef(0x2E585858, 0, &ref), 44u);
  ASSERT_EQ(api_.CreateEmptyRef(QUVAX_KIND_LDT, 0x12345678, &ref), 0u);
  ASSERT_NE(ref, nullptr);
  unsigned char description[8] = {};
  EXPECT_EQ(api_.GetPropertyDesc(ref, 1, description), 7u);
  EXPECT_EQ(api_.ReflectProperty(ref), 7u);
  EXPECT_EQ(api_.Retain(ref), 2u);
  EXPECT_EQ(api_.Release(ref), 1u);
  EXPECT_EQ(api_.Release(ref), 0u);
  EXPECT_EQ(api_.Release(ref), QUVAX_NOT_A_REFERENCE);
  std::uint32_t type = 0, size = 0;
  EXPECT_EQ(api_.GetPropertySize(ref, 1, 0, 0, 0, &type, &size), 96u);
  EXPECT_EQ(api_.Terminate(), 0u);
  EXPECT_EQ(api_.CreateEmptyRef(QUVAX_KIND_TOV, 0, &ref), 2u);
  EXPECT_EQ(ref, nullptr);
}

TEST_F(BlackBox, DataFileReferences) {
  quvax::testing::TempDir dir;
  const std::string lens = dir.Write("camera.ldt", "x");
  ASSERT_EQ(api_.Initialize(), 0u);
  QuvaxRef ref = nullptr;
  EXPECT_EQ(api_.CreateRef(dir.File("missing.ldt").c_str(), QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, &ref), 34u);
  ASSERT_EQ(api_.CreateRef(lens.c_str(), QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, &ref), 0u);
  EXPECT_EQ(api_.Release(ref), 0u);
  const std::u16string wide16 = quvax::testing::ToUtf16(lens);
  const std::basic_string<QuvaxWChar> wide(wide16.begin(), wide16.end());
  ASSERT_EQ(api_.CreateRefEx(wide.c_str(), QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, &ref), 0u);
  EXPECT_EQ(api_.Release(ref), 0u);
}

TEST_F(BlackBox, CameraZtaRecordPassedByValue) {
  LensInfoRecord info{};
  info.lens_id_data_code = 0x00010002;
  EXPECT_EQ(api_.GetCameraZTA(info, "C:/nowhere.bin"), 2u);
}

}  // namespace
