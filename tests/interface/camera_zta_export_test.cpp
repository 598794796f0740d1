#include "interface/camera_zta_export.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/byte_order.h"
#include "interface/maintenance/data_folder.h"
#include "lensdata/zta/collect_table.h"
#include "lensdata/zta/download_folder.h"
#include "lensdata/dictionary/lens_dictionary_record.h"
#include "lensdata/store/store_paths.h"
#include "tests/support/data_root.h"
#include "lensdata/zta/zta_source_file.h"

namespace {

LensInfoRecord Info(std::uint32_t flags, std::uint32_t kind, std::uint32_t lens_id, std::uint32_t data_code,
                    std::uint32_t variant = 0) {
  LensInfoRecord info{};
  info.flags = flags;
  info.extender_kind = kind;
  info.lens_id_data_code = lens_id << 16 | data_code;
  info.wide_end_variant = variant << 16 | 70;
  return info;
}

TEST(CameraZtaExport, ExtenderCodeFromKindAndFlags) {
  constexpr std::uint32_t all = kLensFlagNoZtaExtenderCode;
  constexpr std::uint32_t x2 = kLensFlagExtender2x;
  constexpr std::uint32_t x14 = kLensFlagExtender14x;
  const struct {
    std::uint32_t flags;
    std::uint32_t kind;
    std::int32_t code;
  } cases[] = {
      {all, 0, -1},      {all, 1, -1},      {all | x2 | x14, 2, -1}, {all | 0x5, 7, -1},
      {x2 | x14, 2, 4},  {x2, 2, 4},        {x14, 2, 3},             {0, 2, 0},
      {x2 | x14, 1, 2},  {x14, 1, 1},       {0, 1, 0},               {0xFF, 1, 0},
      {x2 | x14, 0, 0},  {x2 | x14, 3, 0},  {x2, 7, 0},              {x14, 0xFFFFFFFF, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ZtaExtenderCodeOf(Info(c.flags, c.kind, 1, 1)), c.code) << std::hex << c.flags << " kind " << c.kind;
  }
}

TEST(CameraZtaExport, RequestFromTheRecord) {
  ZtaRequest request;
  ASSERT_EQ(MakeZtaRequest(Info(0, 0, 0x04FB, 1234, 1), "D:/dl", &request), 0u);
  EXPECT_EQ(request.source_path, "D:/dl/1234.bin");
  EXPECT_EQ(request.lens_id, 0x04FB);
  EXPECT_EQ(request.variant, 1);
  EXPECT_EQ(request.extender_code, 0);
  // The high halves are never negative; the data code is unsigned.
  ASSERT_EQ(MakeZtaRequest(Info(0, 0, 0xFFFF, 0xFFFF, 0xFFFF), "D:/dl", &request), 0u);
  EXPECT_EQ(request.source_path, "D:/dl/65535.bin");
  EXPECT_EQ(request.lens_id, 0xFFFF);
  EXPECT_EQ(request.variant, 0xFFFF);
  // Before any initialise the download folder is empty.
  const std::string folder = GetDownloadFolder();
  SetDownloadFolder("");
  ASSERT_EQ(MakeZtaRequest(Info(0, 0, 1, 1234), GetDownloadFolder(), &request), 0u);
  EXPECT_EQ(request.source_path, "/1234.bin");
  SetDownloadFolder(folder);
}

// A path that would not fit its 260 bytes is refused, never cut short into
// the name of some other file.
TEST(CameraZtaExport, OverlongSourcePathIsRefused) {
  ZtaRequest request;
  const std::string fits(250, 'f');  // 250 + "/1234.bin" = 259 characters and the NUL
  ASSERT_EQ(MakeZtaRequest(Info(0, 0, 1, 1234), fits, &request), 0u);
  EXPECT_EQ(request.source_path.size(), 259u);
  EXPECT_EQ(MakeZtaRequest(Info(0, 0, 1, 1234), fits + "f", &request), 96u);
  EXPECT_EQ(MakeZtaRequest(Info(0, 0, 1, 1234), std::string(5000, 'f'), &request), 96u);
  const std::string folder = GetDownloadFolder();
  SetDownloadFolder("C:/" + std::string(300, 'd'));
  EXPECT_EQ(QuvaxGetCameraZTA(Info(0, 0, 1, 1234), "C:/out.zta"), QUVAX_ERR_INVALID_PARAMETER);
  SetDownloadFolder(folder);
}

// The whole way through the exports, as a host calls it: the download folder
// named by "DOWNLOAD_FOLDER.TXT", a downloaded source per data code, and the
// collect table loaded (here by the test, as an '.LDT' reference would).
class CameraZtaThroughExports : public ::testing::Test {
 protected:
  void SetUp() override {
    QuvaxTerminate();
    CollectTable().clear();
    root_.Write(DataFolderPath(kDownloadFolderFile), kDownloads);
    for (std::uint32_t code : {5790u, 8719u}) {
      quvax::zta::SourceDescription source;
      ASSERT_TRUE(quvax::zta::MakeSourceForDataCode(code, {}, 3, &source));
      root_.Write(DownloadFilePath(kDownloads, code), quvax::zta::MakeSourceFile(source));
    }
    ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  }
  void TearDown() override {
    QuvaxTerminate();
    CollectTable().clear();
  }
  std::uint32_t Word(const std::string& bytes, std::size_t at, int width) const {
    ByteReader reader(bytes.data() + at, bytes.size() - at, kBigEndian);
    return width == 2 ? reader.U16() : reader.U32();
  }

  static constexpr char kDownloads[] = "C:/ProgramData/Ostrel_Inc_QM/KAVU/Downloads";
  static constexpr char kOut[] = "C:/ProgramData/Ostrel_Inc_QM/KAVU/camera.zta";
  quvax::testing::DataRoot root_;
};

TEST_F(CameraZtaThroughExports, BuildsTheCameraFile) {
  // Every entry of the lens: its two entries, the second as second entry.
  const LensInfoRecord both = Info(kLensFlagNoZtaExtenderCode, 0, 0x04FB, 5790);
  EXPECT_EQ(QuvaxGetCameraZTA(both, kOut), QUVAX_ERR_NOT_READY);  // no collect row yet
  EXPECT_FALSE(root_.Exists(kOut));
  LoadCollectTable();
  ASSERT_EQ(QuvaxGetCameraZTA(both, kOut), QUVAX_OK);
  std::string out = root_.Read(kOut);
  EXPECT_EQ(Word(out, 0, 2), 8928u);   // the camera lens id of the rows of 0x04FB
  EXPECT_EQ(Word(out, 2, 2), 3u);      // the source's version
  EXPECT_EQ(Word(out, 4, 2), 0x04FBu);
  EXPECT_EQ(Word(out, 6, 2), 0u);      // a zoom
  EXPECT_EQ(Word(out, 8, 2), 0u);
  EXPECT_EQ(Word(out, 10, 2), 2u);
  EXPECT_EQ(Word(out, 12, 4), out.size());
  const std::size_t second = 32 + 80 + Word(out, 32 + 16, 4) + Word(out, 32 + 20, 4);
  EXPECT_EQ(Word(out, second + 42, 2), 1u);
  EXPECT_EQ(Word(out, out.size() - 4, 4), 0x11111111u);

  // One extender of a lens with three: kind 1 with the 1.4x flag is code 1.
  ASSERT_EQ(QuvaxGetCameraZTA(Info(kLensFlagExtender14x, 1, 0x196D, 8719), kOut), QUVAX_OK);
  out = root_.Read(kOut);
  EXPECT_EQ(Word(out, 8, 2), 1u);
  EXPECT_EQ(Word(out, 10, 2), 1u);
  EXPECT_EQ(Word(out, 6, 2), 17u);  // a prime lens
  EXPECT_EQ(Word(out, 12, 4), out.size());

  // A data code without a downloaded file, and a wrong variant.
  EXPECT_EQ(QuvaxGetCameraZTA(Info(0, 0, 0x196D, 8720), kOut), QUVAX_ERR_FILE_NOT_FOUND);
  EXPECT_EQ(QuvaxGetCameraZTA(Info(0, 0, 0x196D, 8719, 1), kOut), QUVAX_ERR_NOT_READY);
}

}  // namespace
