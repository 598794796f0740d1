#include "lensdata/master/master_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <filesystem>
#include <vector>

#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "tests/support/data_root.h"
#include "tests/support/master_records.h"
#include "tests/support/program_module.h"

namespace {

using quvax::testing::MakeMasterImage;

class MasterImageSourceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    quvax::testing::UseProgramAsLibraryModule();
    ASSERT_TRUE(quvax::platform::FindModuleResource(quvax::platform::GetModuleHandle(), "BIN", 128, &builtin_));
  }
  bool IsBuiltin(const MasterImage& image) const {
    return image.source() == MasterImageSource::kBuiltin && image.data() == builtin_.data &&
           image.size() == builtin_.size;
  }
  quvax::testing::DataRoot root_;
  quvax::platform::ResourceBytes builtin_;
};

TEST_F(MasterImageSourceTest, BuiltinResourceWithoutAStoreFile) {
  const MasterImage image = LoadMasterImage();
  EXPECT_TRUE(IsBuiltin(image));
  EXPECT_EQ(image.size(), 721072u);
}

TEST_F(MasterImageSourceTest, StoreFileUnscrambledWhole) {
  const std::vector<std::uint8_t> plain = MakeMasterImage({{0x1111, 50, 0}, {0x2222, 200, 70}}, 3501);
  std::vector<std::uint8_t> stored = plain;
  quvax::store::ScrambleWhole(&stored);
  ASSERT_NE(stored, plain);
  root_.Write(kLensMasterStorePath, stored);
  MasterImage image = LoadMasterImage();
  ASSERT_EQ(image.source(), MasterImageSource::kStore);
  ASSERT_EQ(image.size(), plain.size());
  EXPECT_EQ(std::memcmp(image.data(), plain.data(), plain.size()), 0);
  // Moved, it still holds its bytes.
  const MasterImage moved = std::move(image);
  EXPECT_EQ(std::memcmp(moved.data(), plain.data(), plain.size()), 0);
}

TEST_F(MasterImageSourceTest, EmptyStoreFileIsTheImage) {
  // It opens and reads whole: the readers refuse it, not this accessor.
  root_.Write(kLensMasterStorePath, std::string());
  const MasterImage image = LoadMasterImage();
  EXPECT_EQ(image.source(), MasterImageSource::kStore);
  EXPECT_EQ(image.size(), 0u);
}

TEST_F(MasterImageSourceTest, StoreFileThatCannotBeReadWholeGivesTheBuiltinCopy) {
  // A file beyond what a reader takes (2 GiB) opens but is never read: the
  // built-in copy is used instead of a buffer that was not filled.
  root_.Write(kLensMasterStorePath, std::string("x"));
  std::filesystem::resize_file(root_.Native(kLensMasterStorePath), 0x80000000ull);
  EXPECT_TRUE(IsBuiltin(LoadMasterImage()));
  // A folder of that name does not open as a file.
  std::filesystem::remove(root_.Native(kLensMasterStorePath));
  std::filesystem::create_directories(root_.Native(kLensMasterStorePath));
  EXPECT_TRUE(IsBuiltin(LoadMasterImage()));
}

// A store file made of the built-in image, as quvax-store makes it, reads
// back as the built-in image; the text form has a line per record.
TEST_F(MasterImageSourceTest, StoreOfTheBuiltinDataAndItsText) {
  std::vector<std::uint8_t> store(builtin_.data, builtin_.data + builtin_.size);
  quvax::store::ScrambleWhole(&store);
  root_.Write(kLensMasterStorePath, store);
  const MasterImage image = LoadMasterImage();
  ASSERT_EQ(image.source(), MasterImageSource::kStore);
  ASSERT_EQ(image.size(), builtin_.size);
  EXPECT_EQ(std::memcmp(image.data(), builtin_.data, builtin_.size), 0);

  std::string text;
  ASSERT_TRUE(quvax::store::FormatMasterText(image.data(), image.size(), &text));
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2 + 262);
  EXPECT_EQ(text.rfind("# version 3900, 262 records from byte 48, stride 2752;", 0), 0u);
  ASSERT_TRUE(quvax::store::FormatMasterText(image.data(), 48 + 2 * 2752 + 5, &text));
  EXPECT_NE(text.find("# only 2 of them lie within the data\n"), std::string::npos);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 3 + 2);
  EXPECT_FALSE(quvax::store::FormatMasterText(image.data(), 47, &text));
}

}  // namespace
