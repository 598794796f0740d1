// References of kind ".TOV" through the exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>
#include <cstring>
#include <string>
#include <vector>

#include "framework/byte_order.h"
#include "interface/maintenance/data_folder.h"
#include "lensdata/dictionary/lens_list_store.h"
#include "interface/quvax.h"
#include "interface/tov/tov_parser.h"
#include "interface/tov/tov_properties.h"
#include "lensdata/store/store_paths.h"
#include "lensdata/zta/download_folder.h"
#include "platform/file.h"
#include "resources/catalogue.h"
#include "tests/support/data_root.h"
#include "tests/support/fixtures.h"
#include "tests/support/lens_records.h"
#include "lensdata/store/store_file.h"

namespace {

namespace names = quvax::catalogue;

const std::string kDownloads = std::string(kDataFolder) + "downloads";

using quvax::testing::MakeLens;


// Holds one reference of the kind and the helpers that question it. Size and U32 hand back the
// value and leave the call's result in last_, so a test reads last_ straight after the call it is
// about; DisplayNames and direct calls to the exports leave last_ as it was.
class TovReference : public ::testing::Test {
 protected:
  void SetUp() override {
    // Ends whatever an earlier test in the process left initialised, so that QuvaxInitialize below
    // starts over this test's own data root.
    QuvaxTerminate();
    root_.Write(DataFolderPath("DOWNLOAD_FOLDER.TXT"), kDownloads);
    ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  }
  void TearDown() override {
    if (ref_ != nullptr) QuvaxRelease(ref_);
    QuvaxTerminate();
  }
  // A reference over these store records (written after initialisation, so
  // their small file is not taken for a damaged store).
  void Create(const LensRecordList& records) {
    // An empty list writes no store file at all, which is how a test gets the built-in lens table
    // instead of an empty store.
    if (!records.empty()) root_.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(records));
    ASSERT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref_), QUVAX_OK);
  }
  // Both outputs start at 0 and a refused query leaves them alone, so it comes back as size 0. An
  // empty file has size 0 as well; last_ tells the two apart.
  std::uint32_t Size(std::uint32_t prop, std::uint32_t param = 0, std::uint32_t param2 = 0, std::uint32_t param3 = 0,
                     std::uint32_t* type = nullptr) {
    std::uint32_t t = 0, s = 0;
    last_ = QuvaxGetPropertySize(ref_, prop, param, param2, param3, &t, &s);
    if (type != nullptr) *type = t;
    return s;
  }
  std::uint32_t U32(std::uint32_t prop, std::uint32_t param = 0, std::uint32_t param2 = 0, std::uint32_t param3 = 0) {
    std::uint32_t value = 0xDEADBEEF;
    last_ = QuvaxGetPropertyData(ref_, prop, param, param2, param3, 4, &value);
    return value;
  }
  // Reads records by rising index until the first call that is not QUVAX_OK, the one past the end.
  // It does not ask for QUVAX_TOV_LENS_COUNT, because that query takes duplicates out of the list
  // and would change what is being looked at.
  std::vector<std::string> DisplayNames() {
    std::vector<std::string> names;
    for (std::uint32_t i = 0;; ++i) {
      std::uint8_t record[tov::kLensRecordSize];
      if (QuvaxGetPropertyData(ref_, QUVAX_TOV_LENS_RECORD, i, 0, 0, sizeof record, record) != QUVAX_OK) break;
      names.emplace_back(tov::ReadLensRecord(record).name);
    }
    return names;
  }
  quvax::testing::DataRoot root_;
  QuvaxRef ref_ = nullptr;
  std::uint32_t last_ = 0;
};

TEST_F(TovReference, BuiltinListWithoutAStoreFile) {
  Create({});
  // The expected list is built with the library's own functions: the built-in table, then a load
  // from a store path where no file exists. Both sides could be wrong in the same way, so the
  // count of 214 and the outside order below pin the list further.
  LensRecordList expected;
  CopyBuiltinLensTable(&expected, false);
  LoadLensListFile(kLensDictionaryStorePath, &expected, false);  // name-fixed and sorted
  std::vector<std::string> want;
  for (const auto& r : expected) want.push_back(TovDisplayName(r));
  EXPECT_EQ(DisplayNames(), want);
  EXPECT_EQ(want.size(), 214u);
  // In the order worked out outside the library (the names there are the
  // dictionary's, not the display names).
  std::vector<quvax::testing::OrderedLens> order = quvax::testing::WithDataCode(quvax::testing::BuiltinLensOrder());
  std::vector<quvax::testing::OrderedLens> listed;
  for (std::uint32_t i = 0; i < want.size(); ++i) {
    std::uint8_t record[tov::kLensRecordSize];
    ASSERT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_LENS_RECORD, i, 0, 0, sizeof record, record), QUVAX_OK);
    listed.push_back(quvax::testing::OrderedLensOf(tov::ReadLensRecord(record)));
    listed.back().name.clear();
  }
  for (auto& lens : order) lens.name.clear();
  EXPECT_EQ(quvax::testing::FirstPlaceOutOfOrder(order, listed), -1);
}

TEST_F(TovReference, StoreFileKeepsItsCodedRecordsAndReloads) {
  // The record with data code 0 is left out, and the other two come back in the lens order, not
  // the file's: the 24 mm lens precedes the 85 mm one written before it.
  Create({MakeLens(1, 50, 50, "No code", 0x1, 0), MakeLens(2, 85, 85, "Seven", 0x1, 7), MakeLens(3, 24, 24, "Nine", 0x1, 9)});
  EXPECT_EQ(DisplayNames(), (std::vector<std::string>{"Nine", "Seven"}));
  root_.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore({MakeLens(4, 35, 35, "Reloaded", 0x1, 4)}));
  EXPECT_EQ(DisplayNames().size(), 2u);  // loaded once, until asked again
  EXPECT_EQ(QuvaxSetPropertyData(ref_, QUVAX_TOV_RELOAD_LENS_LIST, 0, 0, 0, 0, nullptr), QUVAX_OK);
  EXPECT_EQ(DisplayNames(), (std::vector<std::string>{"Reloaded"}));
  // With the file gone the reload still answers QUVAX_OK, and the list loaded last stays: it is
  // neither emptied nor replaced by the built-in table.
  std::filesystem::remove(root_.Native(kLensDictionaryStorePath));
  EXPECT_EQ(QuvaxSetPropertyData(ref_, QUVAX_TOV_RELOAD_LENS_LIST, 0, 0, 0, 0, nullptr), QUVAX_OK);
  EXPECT_EQ(DisplayNames(), (std::vector<std::string>{"Reloaded"}));
  EXPECT_EQ(QuvaxSetPropertyData(ref_, QUVAX_TOV_DATA_CODE, 0, 0, 0, 0, nullptr), QUVAX_ERR_NOT_SUPPORTED);
}

TEST_F(TovReference, DisplayNamesOfTheLensRecord) {
  const std::uint32_t fixed_code = names::kFixedDisplayNames[0].data_code;
  // With both extender bits and no 0x200 flag, the 1.4x suffix wins. With 0x200, the 2x bit adds
  // the newer mount's extender name after " + ", and without an extender bit the name stays bare.
  // A data code from kFixedDisplayNames replaces name and suffix alike, though the 1.4x bit is
  // set. Focal length alone does not decide the order: the 400 mm lens stands ahead of both 0x200
  // lenses.
  Create({MakeLens(1, 100, 100, "Both extenders", 0x1 | kLensFlagExtender14x | kLensFlagExtender2x, 11),
          MakeLens(2, 200, 200, "Newer plain", 0x200, 12), MakeLens(3, 300, 300, "Newer two", 0x200 | kLensFlagExtender2x, 13),
          MakeLens(4, 400, 400, "Fixed", 0x2 | kLensFlagExtender14x, fixed_code)});
  // In the lens order: a 300 mm lens with a 2x extender is a 150 mm lens.
  EXPECT_EQ(DisplayNames(), (std::vector<std::string>{"Both extenders +1.4x", names::kFixedDisplayNames[0].text,
                                                      std::string("Newer two + ") + names::kNewerMountExtender2x,
                                                      "Newer plain"}));
  // Larger than the 96 bytes of a record and filled with 0xAB, so the loop below can see that
  // bytes 96 to 111 stay untouched when the caller offers more room than needed.
  std::uint8_t record[112];
  std::memset(record, 0xAB, sizeof record);
  EXPECT_EQ(Size(QUVAX_TOV_LENS_RECORD), QUVAX_TOV_LENS_RECORD_SIZE);
  ASSERT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_LENS_RECORD, 0, 0, 0, sizeof record, record), QUVAX_OK);
  EXPECT_EQ(record[0], 1u);
  EXPECT_EQ(record[88], 11u);  // data code at 88
  for (int i = 96; i < 112; ++i) EXPECT_EQ(record[i], 0xAB) << i;
  EXPECT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_LENS_RECORD, 4, 0, 0, sizeof record, record), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_LENS_RECORD, 0, 0, 0, 95, record), QUVAX_ERR_BUFFER_TOO_SMALL);
}

TEST_F(TovReference, LensSelectorProperties) {
  Create({MakeLens(0x534, 70, 200, "Zoom", 0x1 | 0x10000, 34), MakeLens(0x735, 70, 200, "Other", 0x2, 35)});
  EXPECT_EQ(U32(QUVAX_TOV_DATA_CODE, 0x534, 70, 200), 34u);
  EXPECT_EQ(last_, QUVAX_OK);
  EXPECT_EQ(U32(QUVAX_TOV_FLAGS, 0x534, 70, 200), 0x10001u);
  U32(QUVAX_TOV_DATA_CODE, 0x534, 71, 200);
  EXPECT_EQ(last_, QUVAX_ERR_NOT_SUPPORTED);
  // Here just the low byte of the id counts: 0x1234 & 0xFF is 0x34, which fits 0x534 but not
  // 0x735. The focal lengths must still match, and a miss has its own error, unlike the data code
  // query above.
  EXPECT_EQ(U32(QUVAX_TOV_FULL_LENS_ID, 0x1234, 70, 200), 0x534u);
  U32(QUVAX_TOV_FULL_LENS_ID, 0x1234, 70, 201);
  EXPECT_EQ(last_, QUVAX_ERR_LENS_NOT_FOUND);
  U32(0x2009);
  EXPECT_EQ(last_, QUVAX_ERR_NOT_SUPPORTED);
  U32(0x2100);
  EXPECT_EQ(last_, QUVAX_ERR_NOT_SUPPORTED);
}

TEST_F(TovReference, DuplicateRemovalOnTheCount) {
  // A and B share lens id 7001 and data code 3, which makes them duplicates though their names and
  // focal lengths differ. Listing shows both until the count is asked; then the one earlier in the
  // list stays, A at 50 mm.
  Create({MakeLens(7001, 50, 50, "A", 0x1, 3), MakeLens(7001, 85, 85, "B", 0x1, 3), MakeLens(7002, 24, 24, "C", 0x1, 4)});
  EXPECT_EQ(DisplayNames().size(), 3u);
  EXPECT_EQ(U32(QUVAX_TOV_LENS_COUNT), 2u);
  EXPECT_EQ(DisplayNames(), (std::vector<std::string>{"C", "A"}));
}

TEST_F(TovReference, DownloadFolderListing) {
  Create({MakeLens(1, 50, 50, "Thirty-four", 0x1, 34), MakeLens(2, 85, 85, "Twelve", 0x1, 12)});
  for (const char* name : {"12.bin", "abc.bin", "0034.bin", "notes.txt"}) root_.Write(kDownloads + "/" + name, std::string("x"));
  std::uint32_t type = 0;
  // Four bytes for each of the three .bin names; notes.txt is passed over. The size is an upper
  // bound: abc.bin gives no code and is left out of the data, so two codes are filled and the
  // third slot keeps its marker.
  EXPECT_EQ(Size(QUVAX_TOV_DOWNLOADED_CODES, 0, 0, 0, &type), 12u);
  EXPECT_EQ(type, QUVAX_TYPE_U32_ARRAY);
  std::uint32_t codes[4] = {0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE, 0xEEEEEEEE};
  ASSERT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_DOWNLOADED_CODES, 0, 0, 0, 12, codes), QUVAX_OK);
  std::vector<std::uint32_t> got(codes, codes + 2);
  std::sort(got.begin(), got.end());
  EXPECT_EQ(got, (std::vector<std::uint32_t>{12, 34}));
  EXPECT_EQ(codes[2], 0xEEEEEEEEu);
  EXPECT_EQ(U32(QUVAX_TOV_DOWNLOADED, 1, 50, 50), 1u);
  std::filesystem::remove(root_.Native(kDownloads + "/0034.bin"));
  root_.Write(kDownloads + "/x34.bin", std::string("x"));
  EXPECT_EQ(U32(QUVAX_TOV_DOWNLOADED, 1, 50, 50), 0u);
}

TEST_F(TovReference, DownloadFileAndItsVersion) {
  Create({MakeLens(1, 50, 50, "Lens", 0x1, 1234)});
  U32(QUVAX_TOV_DOWNLOAD_VERSION, 1234);
  EXPECT_EQ(last_, QUVAX_ERR_FILE_NOT_FOUND);
  // The version is the big-endian word at bytes 4 to 7, here 00 00 01 02 for 0x102; the 7 in the
  // first word plays no part. The version query takes the data code itself, while the file query
  // below takes a lens id with its focal lengths.
  root_.Write(kDownloads + "/1234.bin", std::string("\0\0\0\x07\0\0\x01\x02rest", 12));
  EXPECT_EQ(U32(QUVAX_TOV_DOWNLOAD_VERSION, 1234), 0x102u);
  EXPECT_EQ(Size(QUVAX_TOV_DOWNLOAD_FILE, 1, 50, 50), 12u);
  char file[12];
  EXPECT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_DOWNLOAD_FILE, 1, 50, 50, sizeof file, file), QUVAX_OK);
  EXPECT_EQ(std::string(file + 8, 4), "rest");  // as stored, not unscrambled
  // Five bytes are too few to reach the version word: the answer is version 0 with QUVAX_OK,
  // whereas a missing file is an error.
  root_.Write(kDownloads + "/1234.bin", std::string("short"));
  EXPECT_EQ(U32(QUVAX_TOV_DOWNLOAD_VERSION, 1234), 0u);
  EXPECT_EQ(last_, QUVAX_OK);
  // The code is written as a signed number.
  root_.Write(kDownloads + "/-1.bin", std::string("\0\0\0\0\0\0\0\x09", 8));
  EXPECT_EQ(U32(QUVAX_TOV_DOWNLOAD_VERSION, 0xFFFFFFFF), 9u);
  EXPECT_EQ(DownloadFilePath("D:/dl", 0x80000000), "D:/dl/-2147483648.bin");
}

TEST_F(TovReference, StoreFilesHandedOutWhole) {
  Create({});
  for (const auto& [prop, file] : {std::pair<std::uint32_t, const char*>{QUVAX_TOV_STORE_FILE_D, ".000D.bin"}, {QUVAX_TOV_STORE_FILE_O, ".000O.bin"}}) {
    EXPECT_EQ(Size(prop), 0u);
    EXPECT_EQ(last_, QUVAX_ERR_FILE_NOT_FOUND);
    // A pattern of 777 bytes, stored scrambled. The size stays the same and the data must come
    // back equal to plain, so the scrambling is undone on the way out. One byte too few is
    // refused; a larger buffer is accepted.
    std::vector<std::uint8_t> plain(777);
    for (std::size_t i = 0; i < plain.size(); ++i) plain[i] = static_cast<std::uint8_t>(i * 7);
    std::vector<std::uint8_t> stored = plain;
    quvax::store::ScrambleWhole(&stored);
    root_.Write(DataFolderPath(file), stored);
    EXPECT_EQ(Size(prop), 777u);
    std::vector<std::uint8_t> out(800, 0);
    EXPECT_EQ(QuvaxGetPropertyData(ref_, prop, 0, 0, 0, 776, out.data()), QUVAX_ERR_BUFFER_TOO_SMALL);
    EXPECT_EQ(QuvaxGetPropertyData(ref_, prop, 0, 0, 0, 800, out.data()), QUVAX_OK);
    EXPECT_TRUE(std::equal(plain.begin(), plain.end(), out.begin()));
  }
}

// The order in which the kind has always checked a call: the pointers of a
// size query before the id, then the id, the size rule's answer, the
// caller's size, and last the buffer, which may be null where the answer
// needs no bytes.
TEST_F(TovReference, TheOrderOfChecks) {
  Create({MakeLens(1, 50, 50, "Lens", 0x1, 1234)});
  std::uint32_t type = 0xEEEEEEEE, size = 0xEEEEEEEE, value = 0;
  EXPECT_EQ(QuvaxGetPropertySize(ref_, 0x2100, 0, 0, 0, nullptr, nullptr), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxGetPropertySize(ref_, QUVAX_TOV_DATA_CODE, 1, 50, 50, nullptr, &size), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxGetPropertySize(ref_, QUVAX_TOV_DATA_CODE, 1, 50, 50, &type, nullptr), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxGetPropertySize(ref_, 0x2009, 0, 0, 0, &type, &size), QUVAX_ERR_NOT_SUPPORTED);
  EXPECT_EQ(QuvaxGetPropertySize(ref_, QUVAX_TOV_RELOAD_LENS_LIST, 0, 0, 0, &type, &size), QUVAX_ERR_NOT_SUPPORTED);
  EXPECT_EQ(QuvaxGetPropertySize(ref_, QUVAX_TOV_DOWNLOAD_FILE, 2, 50, 50, &type, &size), QUVAX_ERR_NOT_SUPPORTED);  // no such lens
  EXPECT_EQ(QuvaxGetPropertySize(ref_, QUVAX_TOV_DOWNLOAD_FILE, 1, 50, 50, &type, &size), QUVAX_ERR_FILE_NOT_FOUND);  // no file
  EXPECT_EQ(type, 0xEEEEEEEEu);
  EXPECT_EQ(size, 0xEEEEEEEEu);

  EXPECT_EQ(QuvaxGetPropertyData(ref_, 0x2009, 0, 0, 0, 4, &value), QUVAX_ERR_NOT_SUPPORTED);
  // The missing lens, and on the next line the missing file, is found while the size is worked
  // out, before the caller's size of 0 and null buffer are looked at.
  EXPECT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_DOWNLOAD_FILE, 2, 50, 50, 0, nullptr), QUVAX_ERR_NOT_SUPPORTED);
  EXPECT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_DOWNLOAD_FILE, 1, 50, 50, 0, nullptr), QUVAX_ERR_FILE_NOT_FOUND);
  EXPECT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_DATA_CODE, 2, 50, 50, 3, &value), QUVAX_ERR_BUFFER_TOO_SMALL);  // the size before the lens
  // The size of a data code is fixed, so its size rule needs no lens. For the absent lens 2 the
  // null buffer is therefore reported first, and the lens itself once size and buffer are in
  // order.
  EXPECT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_DATA_CODE, 2, 50, 50, 4, nullptr), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_DATA_CODE, 2, 50, 50, 4, &value), QUVAX_ERR_NOT_SUPPORTED);
  EXPECT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_LENS_RECORD, 0, 0, 0, 96, nullptr), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_ADDED_LENS_LOG, 0, 0, 0, 1, nullptr), QUVAX_ERR_INVALID_PARAMETER);

  // Answers of no bytes: a null buffer is as good as any.
  EXPECT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_DOWNLOADED_CODES, 0, 0, 0, 0, nullptr), QUVAX_OK);  // nothing downloaded
  root_.Write(kDownloads + "/1234.bin", std::string());
  EXPECT_EQ(Size(QUVAX_TOV_DOWNLOAD_FILE, 1, 50, 50), 0u);
  EXPECT_EQ(last_, QUVAX_OK);
  EXPECT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_DOWNLOAD_FILE, 1, 50, 50, 0, nullptr), QUVAX_OK);
  root_.Write(kStoreFileDPath, std::string());
  EXPECT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_STORE_FILE_D, 0, 0, 0, 0, nullptr), QUVAX_OK);
  // Now the folder lists a name: four bytes are needed.
  EXPECT_EQ(QuvaxGetPropertyData(ref_, QUVAX_TOV_DOWNLOADED_CODES, 0, 0, 0, 4, nullptr), QUVAX_ERR_INVALID_PARAMETER);

  EXPECT_EQ(QuvaxSetPropertyData(ref_, QUVAX_TOV_DATA_CODE, 1, 50, 50, 4, &value), QUVAX_ERR_NOT_SUPPORTED);
  EXPECT_EQ(QuvaxSetPropertyData(ref_, 0x2100, 0, 0, 0, 0, nullptr), QUVAX_ERR_NOT_SUPPORTED);
  EXPECT_EQ(QuvaxSetPropertyData(ref_, QUVAX_TOV_RELOAD_LENS_LIST, 0, 0, 0, 0, nullptr), QUVAX_OK);
}

// A name that comes between the size rule (which found none) and the data
// is never written to a null buffer.
TEST_F(TovReference, DownloadListingNeverWritesToANullBuffer) {
  root_.Write(kDownloads + "/12.bin", std::string("x"));
  // The row's get function is called directly, past the exports and their size rule, to stand in
  // for a file that appears between the two steps. No reference is created, so ref_ stays null for
  // TearDown.
  DaxTOVLensParser parser;
  ASSERT_EQ(parser.Initialize(0), 0u);
  const tov::PropertyRow* row = tov::FindProperty(tov::kPropDownloadedCodes);
  ASSERT_NE(row, nullptr);
  EXPECT_EQ(row->get(parser, tov::Selector{0, 0, 0}, 100, nullptr), 96u);
  EXPECT_EQ(row->get(parser, tov::Selector{0, 0, 0}, 0, nullptr), 0u);  // no room asked: nothing to write
}

TEST(TovHelpers, DataCodeOfFileName) {
  // The number is read from the start of the name: leading zeros, a space and a minus sign are
  // accepted, a name that starts with letters gives 0, and a number too large for 32 bits stops at
  // INT32_MAX.
  const std::pair<const char*, std::int32_t> cases[] = {
      {"512.bin", 512}, {"0034.bin", 34}, {"abc.bin", 0}, {" 77.bin", 77}, {"-5.bin", -5}, {"99999999999.bin", INT32_MAX}};
  for (const auto& [name, code] : cases) EXPECT_EQ(DataCodeOfFileName(name), code) << name;
}

TEST(TovHelpers, LongDisplayNameIsCut) {
  LensDictionaryRecord r{};
  // The name already has 63 characters, so the extender suffix that the flags call for finds no
  // room: the result is cut at 63.
  std::memset(r.name, 'n', 63);
  r.flags = 0x200 | kLensFlagExtender14x;
  EXPECT_EQ(TovDisplayName(r).size(), 63u);
}

TEST(TovHelpers, GrowingFileIsRefusedNotSkipped) {
  quvax::testing::TempDir dir;
  const std::string path = dir.Write("grown.bin", std::string(10, 'g'));
  // One byte smaller than the file, as if the file had grown after its size was asked for. The
  // read answers 100; a missing file answers 34.
  char buffer[9];
  EXPECT_EQ(ReadStoreFile(path.c_str(), buffer, sizeof buffer, false), 100u);
  EXPECT_EQ(ReadStoreFile(dir.File("missing.bin").c_str(), buffer, sizeof buffer, false), 34u);
}

}  // namespace

namespace {

// The download folder passes for one unchanged for an hour, so its listing
// is kept from call to call: every file added or removed, or the folder put
// in another's place, must still show on the very next call. (The pauses
// stand for the time between a host's calls: without the clock ahead, the
// library keeps no listing of a folder changed within the last seconds.)
TEST_F(TovReference, DownloadStatusSeenFreshWhileTheListingIsKept) {
  using namespace std::chrono_literals;
  Create({MakeLens(1, 50, 50, "Thirty-four", 0x1, 34)});
  root_.Write(kDownloads + "/12.bin", std::string("x"));
  quvax::platform::SetFileClockOffsetForTesting(3'600'000'000'000);
  auto change = [&](auto what) {
    std::this_thread::sleep_for(30ms);
    what();
  };
  EXPECT_EQ(U32(QUVAX_TOV_DOWNLOADED, 1, 50, 50), 0u);
  // Asked twice on purpose: the second call can be answered from the kept listing, so the change
  // that follows tests that the listing is refreshed.
  EXPECT_EQ(U32(QUVAX_TOV_DOWNLOADED, 1, 50, 50), 0u);
  change([&] { root_.Write(kDownloads + "/0034.bin", std::string("x")); });
  EXPECT_EQ(U32(QUVAX_TOV_DOWNLOADED, 1, 50, 50), 1u);
  EXPECT_EQ(Size(QUVAX_TOV_DOWNLOADED_CODES), 8u);
  change([&] { std::filesystem::remove(root_.Native(kDownloads + "/0034.bin")); });
  EXPECT_EQ(U32(QUVAX_TOV_DOWNLOADED, 1, 50, 50), 0u);
  EXPECT_EQ(Size(QUVAX_TOV_DOWNLOADED_CODES), 4u);
  change([&] {
    std::filesystem::remove_all(root_.Native(kDownloads));
    root_.Write(kDownloads + "/34.bin", std::string("x"));
  });
  EXPECT_EQ(U32(QUVAX_TOV_DOWNLOADED, 1, 50, 50), 1u);
  // The new folder holds 12.bin alone, so the lens with code 34 turns from downloaded to not
  // downloaded, although the old folder and its 34.bin are still there.
  change([&] {
    root_.Write(kDataFolder + std::string("elsewhere/12.bin"), std::string("x"));
    root_.Write(DataFolderPath("DOWNLOAD_FOLDER.TXT"), std::string(kDataFolder) + "elsewhere");
  });
  EXPECT_EQ(Size(QUVAX_TOV_DOWNLOADED_CODES), 4u);  // the size query reloads the folder's name
  EXPECT_EQ(U32(QUVAX_TOV_DOWNLOADED, 1, 50, 50), 0u);
  quvax::platform::SetFileClockOffsetForTesting(0);
}

}  // namespace
