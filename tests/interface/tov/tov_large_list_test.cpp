// A '.TOV' list of 10,000 generated lenses, full of the cases its lookups
// must tell apart (one lens id at several focal lengths, one key twice,
// duplicates by id and code and by name, the fixed display codes, extender
// flags, names that share long heads), answered through the exports. The
// digest of every answer is pinned: it is what the library answered when
// each call still walked the whole list, so a faster lookup must answer the
// same, byte for byte.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "interface/maintenance/data_folder.h"
#include "interface/quvax.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "resources/catalogue.h"
#include "tests/support/data_root.h"
#include "tests/support/lens_records.h"

namespace {

const std::string kDownloads = std::string(kDataFolder) + "downloads";

// The same records on every platform: mt19937's numbers are fixed by the
// standard, and only its raw output is used.
LensRecordList GeneratedLenses(std::size_t count) {
  std::mt19937 random(20240611);
  const std::uint32_t flags[] = {0, 0x1, 0x200, 0x200 | 0x4000000, 0x200 | 0x2000000, 0x4000000, 0x2000000,
                                 0x4000000 | 0x2000000, 0x20, 0x100, 0x3 | 0x4000000};
  const char* heads[] = {"Zoom lens with a long shared head ", "Zoom lens with a long shared head+", "Prime ",
                         "Tele +KRV ", "Macro "};
  LensRecordList records;
  for (std::size_t i = 0; i < count; ++i) {
    const std::uint32_t pick = random();
    const std::uint32_t id = 0x100 + random() % 3000;  // ids repeat, at other focal lengths or the same
    const std::uint32_t wide = 10 + (random() % 40) * 5;
    const std::uint32_t tele = wide + (random() % 3) * 100;
    std::string name = std::string(heads[pick % 5]) + std::to_string(random() % 4000);
    std::uint32_t code = 1 + random() % 6000;
    if (pick % 97 == 0) code = quvax::catalogue::kFixedDisplayNames[pick % 12].data_code;
    if (pick % 53 == 0) code = 0;  // left out of the list
    const std::uint32_t version = pick % 31 == 0 ? 0x01000000 : random() % 50;
    LensDictionaryRecord record = quvax::testing::MakeLens(id, wide, tele, name.c_str(), flags[random() % 11], code,
                                                           version, 2.0 + (random() % 8) * 0.5);
    if (i > 0) {
      const LensDictionaryRecord& earlier = records[random() % i];
      if (pick % 37 == 0) {  // the same lens id and focal lengths: the first one is found
        record.lens_id = earlier.lens_id;
        record.wide_end = earlier.wide_end;
        record.tele_end = earlier.tele_end;
      } else if (pick % 41 == 0) {  // a duplicate by lens id and data code
        record.lens_id = earlier.lens_id;
        record.data_code = earlier.data_code;
      } else if (pick % 43 == 0) {  // a duplicate by name, flags and data code
        std::memcpy(record.name, earlier.name, sizeof record.name);
        record.flags = earlier.flags;
        record.data_code = earlier.data_code;
      }
    }
    records.push_back(record);
  }
  return records;
}

class Digest {
 public:
  void Add(std::uint32_t answer, const void* data, std::size_t size) {
    Byte(answer & 0xFF);
    Byte(answer >> 8 & 0xFF);
    Byte(answer >> 16 & 0xFF);
    Byte(answer >> 24);
    for (std::size_t i = 0; i < size; ++i) Byte(static_cast<const std::uint8_t*>(data)[i]);
  }
  std::uint64_t value() const { return hash_; }

 private:
  void Byte(std::uint32_t byte) {
    hash_ ^= byte;
    hash_ *= 0x100000001B3ull;
  }
  std::uint64_t hash_ = 0xCBF29CE484222325ull;
};

class LargeTovList : public ::testing::Test {
 protected:
  void SetUp() override {
    QuvaxTerminate();
    root_.Write(DataFolderPath("DOWNLOAD_FOLDER.TXT"), kDownloads);
    for (const char* file : {"12.bin", "0034.bin", "+77.bin", " 101.bin", "4000x.bin", "abc.bin", "0.bin"}) {
      root_.Write(kDownloads + "/" + file, std::string("\0\0\0\0\0\0\0\x09", 8));
    }
    ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
    root_.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(GeneratedLenses(10000)));
    ASSERT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref_), QUVAX_OK);
  }
  void TearDown() override {
    QuvaxRelease(ref_);
    QuvaxTerminate();
  }
  void Data(std::uint32_t prop, std::uint32_t param, std::uint32_t param2, std::uint32_t param3, std::uint32_t size) {
    std::vector<std::uint8_t> out(size, 0xA5);
    const std::uint32_t answer = QuvaxGetPropertyData(ref_, prop, param, param2, param3, size, out.data());
    digest_.Add(answer, out.data(), out.size());
  }
  // The selector properties of one lens.
  void Selectors(std::uint32_t id, std::uint32_t wide, std::uint32_t tele) {
    for (std::uint32_t prop : {QUVAX_TOV_DATA_CODE, QUVAX_TOV_DOWNLOADED, QUVAX_TOV_FLAGS, QUVAX_TOV_DOWNLOAD_FILE}) Data(prop, id, wide, tele, 4);
    Data(QUVAX_TOV_FULL_LENS_ID, id & 0xFF, wide, tele, 4);
  }
  quvax::testing::DataRoot root_;
  QuvaxRef ref_ = nullptr;
  Digest digest_;
};

TEST_F(LargeTovList, AnswersEveryLensAsTheWholeListWalkDid) {
  // Before the duplicates go: lookups over the list as loaded.
  const LensRecordList lenses = GeneratedLenses(10000);
  for (std::size_t i = 0; i < lenses.size(); i += 7) Selectors(lenses[i].lens_id, lenses[i].wide_end, lenses[i].tele_end);
  Selectors(0x100, 10, 10);
  Selectors(0xFFFF, 1, 2);

  std::uint32_t count = 0;
  ASSERT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_LENS_COUNT, 0, 0, 0, 4, &count), QUVAX_OK);
  digest_.Add(0, &count, 4);
  for (std::uint32_t index = 0; index <= count; ++index) {
    std::uint8_t record[QUVAX_TOV_LENS_RECORD_SIZE] = {};
    const std::uint32_t answer = QuvaxGetPropertyData(ref_, QUVAX_TOV_LENS_RECORD, index, 0, 0, sizeof record, record);
    digest_.Add(answer, record, sizeof record);
    if (answer != QUVAX_OK) break;
    auto u32 = [&](std::size_t at) {
      return std::uint32_t{record[at]} | std::uint32_t{record[at + 1]} << 8 | std::uint32_t{record[at + 2]} << 16 |
             std::uint32_t{record[at + 3]} << 24;
    };
    Selectors(u32(0), u32(8), u32(4));
  }
  Data(QUVAX_TOV_LENS_COUNT, 0, 0, 0, 4);  // a second count finds nothing more to remove
  std::uint32_t type = 0, size = 0;
  digest_.Add(QuvaxGetPropertySize(ref_, QUVAX_TOV_DOWNLOADED_CODES, 0, 0, 0, &type, &size), &size, 4);
  Data(QUVAX_TOV_DOWNLOADED_CODES, 0, 0, 0, size);

  // A reload brings the duplicates back until the next count.
  ASSERT_EQ(QuvaxSetPropertyData(ref_, QUVAX_TOV_RELOAD_LENS_LIST, 0, 0, 0, 0, nullptr), QUVAX_OK);
  for (std::size_t i = 3; i < lenses.size(); i += 11) Selectors(lenses[i].lens_id, lenses[i].wide_end, lenses[i].tele_end);
  for (std::uint32_t index = 0; index < 10000; index += 13) Data(QUVAX_TOV_LENS_RECORD, index, 0, 0, QUVAX_TOV_LENS_RECORD_SIZE);
  Data(QUVAX_TOV_LENS_COUNT, 0, 0, 0, 4);
  for (std::uint32_t index = 0; index < 10000; index += 13) Data(QUVAX_TOV_LENS_RECORD, index, 0, 0, QUVAX_TOV_LENS_RECORD_SIZE);

  EXPECT_EQ(count, 9425u);
  EXPECT_EQ(digest_.value(), 0xBC3205800AA6E2ADull) << std::hex << digest_.value();
}

}  // namespace
