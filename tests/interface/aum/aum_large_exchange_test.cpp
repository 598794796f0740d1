// The '.AUM' exchange over a large lens list store (most of its lenses with
// a data code and no master data, names repeated, the newer mount's extender
// variants) and a large download folder and CAMZTA folder, answered through
// the exports, and the camera image built for its container B. The digest
// of each stage's answers is pinned: it is what the library answered when
// additions walked the whole possessed list and every lens without master
// data held zero tables, so leaner paths must answer the same, byte for
// byte. The digests follow the catalogue's product data: after a change to
// it, re-pin them from the values the failure prints.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "interface/aum/aum_parser.h"
#include "interface/aum/aum_properties.h"
#include "interface/aum/camzta_files.h"
#include "interface/aum/possession_list.h"
#include "interface/maintenance/data_folder.h"
#include "interface/quvax.h"
#include "lensdata/builtin_tables.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "resources/catalogue.h"
#include "tests/support/answer_digest.h"
#include "tests/support/aum_camera.h"
#include "tests/support/data_root.h"
#include "tests/support/lens_records.h"
#include "tests/support/program_module.h"

namespace {

using quvax::testing::AnswerDigest;

// One digest per stage of the exchange, so a change shows where it lies.
struct PinnedDigest {
  const char* stage;
  std::uint64_t value;
};
constexpr PinnedDigest kPinned[] = {
    {"possessed lenses after additions and detection", 0x1be8c37b52d7aa3aull},
    {"lens status list", 0xdd21f8f52595d1ebull},
    {"camera slots and their files", 0x3426bff3f7f0ef14ull},
    {"possessed-lens file", 0x5241fb6b9c48a4dcull},
    {"camera image of container B", 0xc23b86281799dec3ull},
};

constexpr std::uint32_t k3900Camera = 0x3156;
constexpr std::size_t kLenses = 20000;
constexpr std::size_t kDownloads = 3000;
const std::string kDownloadFolder = std::string(kDataFolder) + "downloads";

// The built-in lenses, then generated ones: nearly all with a data code of
// the CAMZTA names' four digits (some those of built-in lenses), names that
// repeat, and the extender flags of both mounts. The same on every
// platform: only mt19937's raw output is used.
LensRecordList GeneratedLenses() {
  LensRecordList lenses;
  CopyBuiltinLensTable(&lenses, true);
  std::mt19937 random(20270103);
  const std::uint32_t flags[] = {0, 0x1, 0x200, 0x200 | 0x4000000, 0x200 | 0x2000000, 0x4000000, 0x2000000, 0x100};
  const std::size_t builtin = lenses.size();
  while (lenses.size() < kLenses) {
    const std::uint32_t pick = random();
    std::uint32_t code = 1 + random() % 9999;
    if (pick % 11 == 0) code = lenses[random() % builtin].data_code;
    if (pick % 13 == 0) code = 0;
    if (pick % 101 == 0) code = quvax::catalogue::kDataCodeAliasFrom;
    const std::string name = "Scale lens " + std::to_string(pick % 17 == 0 ? random() % 500 : lenses.size());
    const std::uint32_t wide = 10 + random() % 40 * 5;
    lenses.push_back(quvax::testing::MakeLens(0x20000 + static_cast<std::uint32_t>(lenses.size()), wide,
                                              wide + random() % 3 * 100, name.c_str(), flags[random() % 8], code,
                                              random() % 40, 2.8));
  }
  return lenses;
}

// The texts behind an array of pointers the reference owns.
void AddTexts(AnswerDigest* digest, std::uint32_t answer, const std::vector<const char*>& texts) {
  const std::uint32_t count = static_cast<std::uint32_t>(texts.size());
  digest->Add(answer, &count, sizeof count);
  for (const char* text : texts) digest->Add(0, text != nullptr ? std::string(text) + '\n' : std::string("(null)"));
}

class LargeAumExchange : public ::testing::Test {
 protected:
  void SetUp() override {
    quvax::testing::UseProgramAsLibraryModule();
    QuvaxTerminate();
    root_.Write(DataFolderPath("DOWNLOAD_FOLDER.TXT"), kDownloadFolder);
    ASSERT_EQ(QuvaxInitialize(), 0u);
    lenses_ = GeneratedLenses();
    root_.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(lenses_));
    // Downloads for codes in the list and not, with leading zeros, signs,
    // blanks and no digits, the alias's code among them.
    std::mt19937 random(7);
    const char* heads[] = {"", "000", "+", " ", "", ""};
    const char* tails[] = {".bin", ".bin", ".bin", ".bin", "x.bin", ""};
    for (std::size_t i = 0; i < kDownloads; ++i) {
      const std::uint32_t code = i % 7 == 0 ? 1 + random() % 12000 : lenses_[random() % lenses_.size()].data_code;
      const std::uint32_t form = random() % 6;
      root_.Write(kDownloadFolder + "/" + heads[form] + std::to_string(code) + tails[form], std::string("\0\0\0\0\0\0\0\x09", 8));
    }
    root_.Write(kDownloadFolder + "/abc.bin", std::string(8, '\0'));
    root_.Write(kDownloadFolder + "/" + std::to_string(quvax::catalogue::kDataCodeAliasFrom) + ".bin", std::string(8, '\0'));
  }
  void TearDown() override { QuvaxTerminate(); }

  std::vector<const char*> Texts(QuvaxRef ref, std::uint32_t prop, std::uint32_t* answer) {
    std::uint32_t type = 0, size = 0;
    *answer = QuvaxGetPropertySize(ref, prop, 0, 0, 0, &type, &size);
    std::vector<const char*> texts(size / sizeof(const char*));
    if (*answer == 0) *answer = QuvaxGetPropertyData(ref, prop, 0, 0, 0, size, texts.data());
    return texts;
  }
  void Check(std::size_t stage, const AnswerDigest& digest) {
    EXPECT_EQ(digest.value(), kPinned[stage].value)
        << kPinned[stage].stage << ": 0x" << std::hex << digest.value() << "ull";
  }

  quvax::testing::DataRoot root_;
  LensRecordList lenses_;
};

TEST_F(LargeAumExchange, AnswersAsTheWholeListWalkAndZeroTablesDid) {
  // The camera's images, from the records the reference's own master holds.
  std::vector<std::uint8_t> b, a, list;
  std::vector<std::string> wanted;
  {
    DaxAsymmetryUMParser parser;
    ASSERT_EQ(parser.Initialize(k3900Camera), 0u);
    ASSERT_GT(parser.Master().records.size(), kLenses / 2);
    const std::vector<const DaxLensCorrectionData*> records = quvax::testing::NameableRecords(parser.Master());
    ASSERT_GE(records.size(), 120u);
    // Lenses the master does not know are carried over into the image.
    b = quvax::testing::ListingContainer(records, 0, 34, {{0x7FFF1, 100}, {0x7FFF2, 35, 1}, {records[3]->HeaderLensId(), 9}});
    a = quvax::testing::ListingContainer(records, 20, 20);
    std::vector<ZtaListItem> items;
    for (std::size_t i = 0; i < 64; ++i) {
      const DaxLensCorrectionData& record = *records[i * 3 % records.size()];
      const std::uint16_t code = MasterExtenderCode(record);
      const std::uint16_t zta_code = code == kCameraNoExtender ? 0 : code == kCameraExtender ? 1 : code == kCameraExtender14xIII ? 3 : 4;
      items.push_back(quvax::testing::ZtaItem(record.HeaderLensId(), static_cast<std::uint16_t>(MatchFocalLength(record)),
                                              static_cast<std::uint16_t>(i % 4), zta_code));
    }
    items.push_back(quvax::testing::ZtaItem(0x7FFF3, 50, 1));
    list = MakeZtaListImage(items);
    // CAMZTA files for master lenses and for lenses of the list alone, of
    // every kind, at several versions.
    std::size_t k = 0;
    for (const DaxLensCorrectionData& record : parser.Master().records) {
      if (k++ % 37 != 0) continue;
      const CamZtaKind kinds[] = {CamZtaKind::kPlain, CamZtaKind::kExtender, CamZtaKind::kTele70};
      const std::string name = CamZtaFileName("ZA", record.dictionary.data_code, kinds[k % 3]);
      if (!name.empty()) root_.Write(DataFolderPath(kCamZtaFolder) + "/" + name, MakeCamZtaFile(static_cast<std::uint16_t>(k % 5), 40 + k % 64, static_cast<std::uint8_t>(k)));
      wanted.push_back(record.DisplayName());
      if (wanted.size() == 70) break;
    }
    wanted.push_back("no such lens");
    wanted.push_back(records[5]->DisplayName());
  }

  QuvaxRef ref = nullptr;
  ASSERT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_AUM, k3900Camera, &ref), 0u);
  std::uint32_t type = 0, size = 0, answer = 0;

  AnswerDigest possessed;
  for (std::size_t i = 0; i < lenses_.size(); i += 97) {
    const std::string name = lenses_[i].name;
    possessed.Add(QuvaxSetPropertyData(ref, aum::kPropLensName, 0, 0, 0, static_cast<std::uint32_t>(name.size() + 1), name.c_str()), nullptr, 0);
  }
  std::uint32_t changed = 0;
  possessed.Add(QuvaxGetPropertyData(ref, aum::kPropPossessionChanged, 0, 0, 0, 4, &changed), &changed, 4);
  possessed.Add(QuvaxGetPropertySize(ref, aum::kPropDetectDownloads, 0, 0, 0, &type, &size), &size, 4);
  possessed.Add(QuvaxGetPropertyData(ref, aum::kPropPossessionChanged, 0, 0, 0, 4, &changed), &changed, 4);
  possessed.Add(QuvaxGetPropertySize(ref, aum::kPropDetectDownloads, 0, 0, 0, &type, &size), &size, 4);
  possessed.Add(QuvaxGetPropertyData(ref, aum::kPropPossessionChanged, 0, 0, 0, 4, &changed), &changed, 4);
  const std::vector<const char*> names = Texts(ref, aum::kPropPossessedLenses, &answer);
  AddTexts(&possessed, answer, names);
  EXPECT_GT(names.size(), 1000u);
  Check(0, possessed);

  AnswerDigest status;
  status.Add(QuvaxSetPropertyData(ref, aum::kPropContainerB, 0, 0, 0, static_cast<std::uint32_t>(b.size()), b.data()), nullptr, 0);
  status.Add(QuvaxSetPropertyData(ref, aum::kPropContainerA, 0, 0, 0, static_cast<std::uint32_t>(a.size()), a.data()), nullptr, 0);
  status.Add(QuvaxSetPropertyData(ref, aum::kPropCameraZtaList, 0, 0, 0, static_cast<std::uint32_t>(list.size()), list.data()), nullptr, 0);
  std::uint32_t count = 0;
  status.Add(QuvaxGetPropertyData(ref, aum::kPropStatusCount, 0, 0, 0, 4, &count), &count, 4);
  for (std::uint32_t i = 0; i <= count; ++i) {
    std::uint8_t record[76];
    std::memset(record, 0xA5, sizeof record);
    status.Add(QuvaxGetPropertyData(ref, aum::kPropStatusRecord, i, 0, 0, sizeof record, record), record, sizeof record);
  }
  EXPECT_GT(count, kLenses / 2);
  Check(1, status);

  AnswerDigest slots;
  auto slot_files = [&](std::size_t count) {
    for (std::uint32_t i = 0; i < count; ++i) {
      slots.Add(QuvaxGetPropertySize(ref, aum::kPropSlotFile, i, 0, 0, &type, &size), &size, 4);
      std::vector<std::uint8_t> file(size + 8, 0xA5);
      slots.Add(QuvaxGetPropertyData(ref, aum::kPropSlotFile, i, 0, 0, size, file.data()), file.data(), file.size());
    }
  };
  const std::vector<const char*> held = Texts(ref, aum::kPropCameraSlots, &answer);
  AddTexts(&slots, answer, held);
  slot_files(held.size());
  std::vector<const char*> wanted_texts;
  for (const std::string& name : wanted) wanted_texts.push_back(name.c_str());
  slots.Add(QuvaxSetPropertyData(ref, aum::kPropCameraSlots, 0, 0, 0,
                                 static_cast<std::uint32_t>(wanted_texts.size() * sizeof(const char*)), wanted_texts.data()),
            nullptr, 0);
  const std::vector<const char*> reassigned = Texts(ref, aum::kPropCameraSlots, &answer);
  AddTexts(&slots, answer, reassigned);
  slot_files(reassigned.size());
  EXPECT_EQ(reassigned.size(), 65u);
  Check(2, slots);

  ASSERT_EQ(QuvaxRelease(ref), 0u);
  AnswerDigest file;
  file.Add(0, root_.Read(DataFolderPath(kPossessionFile)));
  Check(3, file);

  // The builder is the library's own code: no property hands the image out.
  DaxAsymmetryUMParser parser;
  ASSERT_EQ(parser.Initialize(k3900Camera), 0u);
  ASSERT_EQ(parser.SetPropertyData(aum::kPropContainerB, 0, 0, 0, static_cast<std::uint32_t>(b.size()), b.data()), 0u);
  std::vector<std::uint8_t> image;
  AnswerDigest built;
  EXPECT_EQ(parser.BuildCameraCorrectionImage(&image), 0u);
  built.Add(0, image.data(), image.size());
  EXPECT_EQ(parser.CarriedOverEntries().size(), 3u);
  Check(4, built);
}

}  // namespace

// A reference over half a million coded lenses without master data: it
// must be made and answer within the 32-bit DLL's address space. Long, so
// out of the normal suite: run with --gtest_also_run_disabled_tests.
TEST(LargeAumReference, DISABLED_HalfAMillionCodedLenses) {
  quvax::testing::UseProgramAsLibraryModule();
  quvax::testing::DataRoot root;
  ASSERT_EQ(QuvaxInitialize(), 0u);
  constexpr std::uint32_t kCoded = 500000;
  {
    LensRecordList lenses;
    CopyBuiltinLensTable(&lenses, true);
    const std::size_t builtin = lenses.size();
    for (std::uint32_t i = 0; i < kCoded; ++i) {
      LensDictionaryRecord lens = lenses[i % builtin];
      lens.lens_id = 0x100000 + i;
      std::snprintf(lens.name, sizeof lens.name, "Coded lens %u", static_cast<unsigned>(i));
      lens.data_code = 20000 + i;
      lenses.push_back(lens);
    }
    root.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(lenses));
  }
  QuvaxRef ref = nullptr;
  ASSERT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_AUM, k3900Camera, &ref), 0u);
  std::uint32_t count = 0;
  ASSERT_EQ(QuvaxGetPropertyData(ref, aum::kPropStatusCount, 0, 0, 0, 4, &count), 0u);
  EXPECT_GE(count, kCoded);
  std::uint8_t record[76] = {};
  EXPECT_EQ(QuvaxGetPropertyData(ref, aum::kPropStatusRecord, count - 1, 0, 0, sizeof record, record), 0u);
  EXPECT_EQ(QuvaxRelease(ref), 0u);
  QuvaxTerminate();
}
