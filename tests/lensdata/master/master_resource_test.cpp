#include "lensdata/master/master_resource.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lensdata/builtin_tables.h"
#include "lensdata/master/camera_model.h"
#include "platform/module.h"
#include "tests/support/captured_log.h"
#include "tests/support/data_root.h"
#include "tests/support/lens_records.h"
#include "tests/support/master_records.h"
#include "tests/support/program_module.h"

namespace {

namespace catalogue = quvax::catalogue;
using quvax::testing::MakeLens;
using quvax::testing::MakeMasterImage;
using quvax::testing::MakeMasterRecord;
using quvax::testing::MasterLens;

constexpr std::uint16_t kGroupLens = catalogue::kSixLensGroupFirstId + 2;

// A lens of each kind the filter tells apart.
const MasterLens kAlpha{950, 50, 0};                          // correction on
const MasterLens kAlphaSecondId{951, 50, 0};                  // the same lens under another id
const MasterLens kAlphaLonger{952, 60, 0};                    // the same lens name, another focal length
const MasterLens kOff{980, 35, 0, 0x01, 0x00};                // correction available but off
const MasterLens kTele{960, 300, 0, 0x00, 0x00};              // nothing to switch: every camera takes it
const MasterLens kTele14{960, 420, 0, 0x00, 0x00};            // with the 1.4x extender
const MasterLens kTele14Third{960, 420, 0, 0x00, 0x00, 1};    // ... third-generation extender data
const MasterLens kTele2x{960, 600, 0, 0x00, 0x00};            // with the 2x extender
const MasterLens kAdapter{970, 50, 0, 0x00, 0x00};            // category 0x80
const MasterLens kGroup{kGroupLens, 35, 0, 0x00, 0x00};       // one of the six-lens group

class MasterResource : public ::testing::Test {
 protected:
  void SetUp() override {
    LensDictionary() = {
        MakeLens(950, 50, 50, "Alpha", 0x1, 1500),
        MakeLens(951, 50, 50, "Alpha", 0x1, 1501),
        MakeLens(952, 60, 60, "Alpha", 0x1, 1502),
        MakeLens(980, 35, 35, "Off", 0x1, 1503),
        MakeLens(960, 300, 300, "Tele", 0x10, 1504),
        MakeLens(960, 420, 420, "Tele", 0x10 | kLensFlagExtender14x, 1505),
        MakeLens(960, 600, 600, "Tele", 0x10 | kLensFlagExtender2x, 1506),
        MakeLens(970, 50, 50, "Adapter", 0x80, 0, 0),
        MakeLens(kGroupLens, 35, 35, "Group", 0x200, 1507),
    };
  }
  void TearDown() override {
    LensDictionary().clear();
  }

  DaxResult Parse(const std::vector<MasterLens>& lenses) {
    image_ = MakeMasterImage(lenses);
    return list_.Parse(image_.data(), static_cast<std::uint32_t>(image_.size()));
  }
  std::vector<std::uint32_t> ListedIds() const {
    std::vector<std::uint32_t> ids;
    for (std::size_t i = 0; i < list_.ListedCount(); ++i) ids.push_back(list_.ListedAt(i)->Fields().lens_id);
    return ids;
  }
  std::uint32_t Count() {
    std::uint32_t count = 0xFFFF;
    EXPECT_EQ(list_.GetPropertyData(kPropMasterCount, 0, sizeof count, &count), 0u);
    return count;
  }
  std::uint32_t LinkedCount() {
    std::uint32_t count = 0xFFFF;
    EXPECT_EQ(list_.GetPropertyData(kPropMasterLinkedCount, 0, sizeof count, &count), 0u);
    return count;
  }
  LensInfoRecord Named(const char* name) const {
    LensInfoRecord info{};
    std::strncpy(info.display_name, name, sizeof info.display_name - 1);
    return info;
  }

  std::vector<std::uint8_t> image_;
  CLensMasterResource3500 list_;
};

TEST_F(MasterResource, NoRecords) {
  ASSERT_EQ(Parse({}), 0u);
  EXPECT_EQ(Count(), 0u);
  EXPECT_EQ(LinkedCount(), 0u);
  std::uint16_t version = 0;
  EXPECT_EQ(list_.GetPropertyData(kPropMasterVersion, 0, sizeof version, &version), 0u);
  EXPECT_EQ(version, 3900u);
}

TEST_F(MasterResource, RecordsOfOneLensAreLinkedUnderTheFirst) {
  struct Case {
    const char* what;
    std::vector<MasterLens> lenses;
    std::size_t listed, linked;
  } cases[] = {
      {"two lens ids, one lens: same data", {kAlpha, kAlphaSecondId}, 1, 1},
      {"another focal length: other data", {kAlpha, kAlphaLonger}, 1, 1},
      {"both", {kAlpha, kAlphaLonger, kAlphaSecondId}, 1, 2},
      {"extender kinds differ: both listed", {kTele14, kTele14Third}, 2, 0},
      {"correction-on masks differ: both listed", {kAlpha, {951, 50, 0, 0x01, 0x00}}, 2, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Parse(c.lenses), 0u) << c.what;
    EXPECT_EQ(Count(), c.listed) << c.what;
    EXPECT_EQ(LinkedCount(), c.linked) << c.what;
  }
  ASSERT_EQ(Parse({kAlpha, kAlphaLonger, kAlphaSecondId}), 0u);
  const CDaxLensMasterData* head = list_.ListedAt(0);
  ASSERT_NE(head->GetSameDataChain(), nullptr);
  EXPECT_EQ(head->GetSameDataChain()->Fields().lens_id, 951u);
  ASSERT_NE(head->GetOtherDataChain(), nullptr);
  EXPECT_EQ(head->GetOtherDataChain()->Fields().lens_id, 952u);
  EXPECT_EQ(head->GetLensInfo().entry_count, 3u);
  LensInfoRecord linked{};
  ASSERT_EQ(list_.GetPropertyData(kPropMasterLinkedInfo, 1, sizeof linked, &linked), 0u);
  EXPECT_EQ(linked.lens_id_data_code >> 16, 951u);  // in parse order
}

// Many records of one lens: each joins a chain of the first, in file order,
// and every member counts the records appended after it, as appending them
// one at a time counts them.
TEST_F(MasterResource, ManyRecordsOfOneLensJoinTheFirstInFileOrder) {
  constexpr std::uint32_t kPairs = 2000;
  std::vector<MasterLens> lenses = {kAlpha};
  for (std::uint32_t i = 0; i < kPairs; ++i) {
    lenses.push_back(kAlphaSecondId);
    lenses.push_back(kAlphaLonger);
  }
  ASSERT_EQ(Parse(lenses), 0u);
  ASSERT_EQ(Count(), 1u);
  ASSERT_EQ(LinkedCount(), 2 * kPairs);
  const CDaxLensMasterData* head = list_.ListedAt(0);
  EXPECT_EQ(head->Fields().lens_id, 950u);
  EXPECT_EQ(head->GetLensInfo().entry_count, 1 + 2 * kPairs);
  for (const bool same : {true, false}) {
    std::uint32_t k = 0;
    for (const CDaxLensMasterData* at = same ? head->GetSameDataChain() : head->GetOtherDataChain(); at != nullptr;
         at = same ? at->GetSameDataChain() : at->GetOtherDataChain()) {
      ++k;
      ASSERT_EQ(at->Fields().lens_id, same ? 951u : 952u);
      ASSERT_EQ(at->Tables().illumination[0], static_cast<std::uint16_t>((2 * k + (same ? 0 : 1)) * 1000))
          << "member " << k << ": the file's order";
      ASSERT_EQ(at->GetLensInfo().entry_count, 1 + kPairs - k) << "member " << k;
    }
    EXPECT_EQ(k, kPairs);
  }
  LensInfoRecord info{};
  ASSERT_EQ(list_.GetPropertyData(kPropMasterLinkedInfo, 2 * kPairs - 1, sizeof info, &info), 0u);
  EXPECT_EQ(info.lens_id_data_code >> 16, 952u);
  EXPECT_EQ(info.entry_count, 1u);  // as it was read, before it joined
}

TEST_F(MasterResource, LinkedInformationRecordsCarryTheNewerSuffix) {
  ASSERT_EQ(Parse({kTele14Third, kTele14Third, kTele2x, kTele2x}), 0u);
  ASSERT_EQ(LinkedCount(), 2u);
  LensInfoRecord info{};
  ASSERT_EQ(list_.GetPropertyData(kPropMasterLinkedInfo, 0, sizeof info, &info), 0u);
  EXPECT_STREQ(info.display_name, "Tele +1.4x III");
  ASSERT_EQ(list_.GetPropertyData(kPropMasterLinkedInfo, 1, sizeof info, &info), 0u);
  EXPECT_STREQ(info.display_name, "Tele +2x");
  // The listed records keep their names until a camera is selected.
  EXPECT_STREQ(list_.ListedAt(0)->GetLensInfo().display_name, "Tele");
}

TEST_F(MasterResource, RefusedImagesLeaveAnEmptyList) {
  ASSERT_EQ(Parse({kAlpha, kTele}), 0u);
  const std::vector<std::uint8_t> good = MakeMasterImage({kAlpha, kTele});
  struct Case {
    const char* what;
    std::vector<std::uint8_t> image;
    DaxResult code;
  };
  std::vector<std::uint8_t> no_distortion = good;
  no_distortion[22] = no_distortion[23] = 0;  // word 11
  std::vector<std::uint8_t> many = good;
  many[2] = 0xFF;  // word 1: 65,280 + 2 records
  std::vector<std::uint8_t> far = good;
  far[4] = 0xFF;  // word 2: the first record beyond the data
  std::vector<std::uint8_t> short_header(good.begin(), good.begin() + 47);
  std::vector<std::uint8_t> short_record(good.begin(), good.end() - 1);
  const std::vector<Case> cases = {
      {"a part size that is not the fixed one", no_distortion, 2},
      {"more records than the data holds", many, 2},
      {"records past the end", far, 2},
      {"shorter than the header", short_header, 2},
      {"the last record one byte short", short_record, 2},
      {"a lens the dictionary lacks", MakeMasterImage({kAlpha, {950, 51, 0}}), 6},
  };
  for (const Case& c : cases) {
    // Only the bytes of the image exist: a read past them is a fault the
    // sanitizer build reports.
    std::vector<std::uint8_t> exact(c.image);
    exact.shrink_to_fit();
    ASSERT_EQ(Parse({kAlpha, kTele}), 0u);
    ASSERT_EQ(Count(), 2u);
    EXPECT_EQ(list_.Parse(exact.data(), static_cast<std::uint32_t>(exact.size())), c.code) << c.what;
    EXPECT_EQ(Count(), 0u) << c.what;
  }
  EXPECT_EQ(list_.Parse(nullptr, 100), 96u);
  // The Parts' size 0 is data too short for its header.
  EXPECT_EQ(list_.Parse(good.data(), 0), 2u);
}

// Headers whose words make records overlap the file header, each other or
// their own header part, or reach far: each image is an exact heap copy, so
// the sanitizer build sees any read beyond it.
TEST_F(MasterResource, HostileLayoutsAreReadWithinTheirBytes) {
  auto with_words = [](std::initializer_list<std::pair<std::size_t, std::uint16_t>> words, bool rewrite) {
    MasterFileHeader header = StandardMasterHeader(3900, 2);
    for (const auto& [word, value] : words) header.words[word] = value;
    std::vector<std::uint8_t> image = MakeMasterImage({kAlpha, kTele});
    if (rewrite) {
      // Records laid where the words say (a small header part: the parts overwrite its end).
      image = WriteMasterImage(header, {MakeMasterRecord(kAlpha, 1), MakeMasterRecord(kTele, 2)});
    } else {
      std::vector<std::uint8_t> patched;
      WriteMasterFileHeader(header, &patched);
      std::copy(patched.begin(), patched.end(), image.begin());
    }
    return image;
  };
  auto cut = [](std::vector<std::uint8_t> image, std::size_t bytes) {
    image.resize(image.size() - bytes);
    return image;
  };
  struct Case {
    const char* what;
    std::vector<std::uint8_t> image;
    DaxResult code;
    std::size_t listed;
  };
  const std::vector<Case> cases = {
      {"header part of 20: the parts overwrite its bytes 20 on", with_words({{kMasterWordHeaderSize, 20}}, true), 0, 2},
      {"... one byte short", cut(with_words({{kMasterWordHeaderSize, 20}}, true), 1), 2, 0},
      {"header part of 31, exactly long enough", with_words({{kMasterWordHeaderSize, 31}}, true), 0, 2},
      {"header part of 0: the lens id is the first illumination value", with_words({{kMasterWordHeaderSize, 0}}, true),
       6, 0},
      {"header part of 65,535", with_words({{kMasterWordHeaderSize, 0xFFFF}}, true), 0, 2},
      {"... one byte short", cut(with_words({{kMasterWordHeaderSize, 0xFFFF}}, true), 1), 2, 0},
      {"first record over the file header", with_words({{kMasterWordFirstRecord, 0}}, false), 6, 0},
      {"first record at an odd offset, the last one byte past the end", with_words({{kMasterWordFirstRecord, 49}}, false),
       2, 0},
      {"every record count", with_words({{kMasterWordRecordCount, 0xFFFF}}, false), 2, 0},
      {"records far beyond", with_words({{kMasterWordFirstRecord, 0xFFFF}, {kMasterWordRecordCount, 0xFFFF}}, false), 2,
       0},
  };
  for (const Case& c : cases) {
    std::vector<std::uint8_t> exact(c.image);
    exact.shrink_to_fit();
    quvax::testing::CapturedLog log;
    EXPECT_EQ(list_.Parse(exact.data(), static_cast<std::uint32_t>(exact.size())), c.code) << c.what;
    EXPECT_EQ(list_.ListedCount(), c.listed) << c.what;
    EXPECT_EQ(log.text_.empty(), c.code != 6) << c.what << ": " << log.text_;
  }
}

TEST_F(MasterResource, MissingLensIsLogged) {
  quvax::testing::CapturedLog log;
  EXPECT_EQ(Parse({kAlpha, {950, 51, 0}}), 6u);
  EXPECT_EQ(log.text_, "!!! Database unknown Lens 950 W:51 T:51\n");
  EXPECT_EQ(Count(), 0u);
}

TEST_F(MasterResource, FailedLinkLogRow) {
  quvax::testing::CapturedLog log;
  ASSERT_EQ(Parse({kTele14Third}), 0u);
  LogFailedLink(*list_.ListedAt(0));
  EXPECT_EQ(log.text_, "0x3c0 (960)\tTele\t  5\t10\t0x4000010\t0x01\t0x02\n");
}

TEST_F(MasterResource, NewRecordGoesBeforeTheFirstItEquals) {
  // Equal in every ordering key; the masks keep them apart.
  const MasterLens off{950, 50, 0, 0x01, 0x00};
  ASSERT_EQ(Parse({kAlpha, off}), 0u);
  ASSERT_EQ(Count(), 2u);
  EXPECT_EQ(list_.ListedAt(0)->Fields().correction_on, 0u);
  EXPECT_EQ(list_.ListedAt(1)->Fields().correction_on, 1u);
}

TEST_F(MasterResource, CyclicOrderStillListsEveryRecord) {
  // With equal base wide ends: b before a (one lens id: the names decide),
  // a before c and c before b (two lens ids: the tele ends decide).
  LensDictionary().push_back(MakeLens(990, 35, 70, "Z", 0x1, 1600));
  LensDictionary().push_back(MakeLens(990, 35, 100, "A", 0x1, 1601));
  LensDictionary().push_back(MakeLens(991, 35, 80, "M", 0x1, 1602));
  std::vector<MasterLens> lenses = {{990, 70, 35}, {990, 100, 35}, {991, 80, 35}};
  std::sort(lenses.begin(), lenses.end(), [](const MasterLens& x, const MasterLens& y) { return x.tele < y.tele; });
  do {
    ASSERT_EQ(Parse(lenses), 0u);
    std::vector<std::uint32_t> teles;
    for (std::size_t i = 0; i < list_.ListedCount(); ++i) teles.push_back(list_.ListedAt(i)->Fields().tele_end);
    std::sort(teles.begin(), teles.end());
    EXPECT_EQ(teles, (std::vector<std::uint32_t>{70, 80, 100}));
  } while (std::next_permutation(lenses.begin(), lenses.end(),
                                 [](const MasterLens& x, const MasterLens& y) { return x.tele < y.tele; }));
}

// The parse orders the whole list at once; it must give exactly what
// inserting the records one by one with a walk from the front gives, ties,
// lens ids with several focal lengths and cyclic sets included.
TEST_F(MasterResource, ParseOrdersAsOneByOneInsertion) {
  std::uint32_t seed = 14;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  for (int round = 0; round < 20; ++round) {
    LensRecordList dictionary;
    std::vector<MasterLens> lenses;
    for (int i = 0; i < 120; ++i) {
      const auto id = static_cast<std::uint16_t>(2000 + next(40));
      const std::uint16_t wides[] = {20, 24, 28, 35};
      const auto wide = wides[next(4)];
      const auto tele = static_cast<std::uint16_t>(wide + 10 * next(6));
      bool taken = false;
      for (const LensDictionaryRecord& r : dictionary) taken = taken || (r.lens_id == id && r.tele_end == tele);
      if (taken) continue;
      const std::uint32_t flags = (next(2) != 0 ? 0x1u : 0x2u) | (next(5) == 0 ? kLensFlagExtender2x : 0u);
      const std::string name = std::string(1, static_cast<char>('A' + next(4))) + std::to_string(i);
      dictionary.push_back(MakeLens(id, wide, tele, name.c_str(), flags, 3000 + i, 10, next(2) != 0 ? 2.8 : 4.0));
      lenses.push_back({id, tele, wide});
    }
    LensDictionary() = dictionary;
    ASSERT_EQ(Parse(lenses), 0u);
    ASSERT_EQ(list_.ListedCount(), lenses.size());
    std::vector<const CDaxLensMasterData*> by_file(lenses.size());
    for (std::size_t i = 0; i < list_.ListedCount(); ++i) {
      const CDaxLensMasterData* r = list_.ListedAt(i);
      for (std::size_t f = 0; f < lenses.size(); ++f) {
        if (lenses[f].lens_id == r->Fields().lens_id && lenses[f].tele == r->Fields().tele_end) by_file[f] = r;
      }
    }
    std::vector<const CDaxLensMasterData*> walked;
    for (const CDaxLensMasterData* r : by_file) {
      auto at = walked.begin();
      while (at != walked.end() && !r->LessThan(**at)) ++at;
      walked.insert(at, r);
    }
    for (std::size_t i = 0; i < walked.size(); ++i) ASSERT_EQ(list_.ListedAt(i), walked[i]) << "round " << round;
    // InsertSorted, record by record, gives the same order.
    CLensMasterResource3500 inserted;
    const MasterFileHeader header = StandardMasterHeader(3900, 1);
    for (std::size_t f = 0; f < lenses.size(); ++f) {
      std::vector<MasterRecordData> one{MakeMasterRecord(lenses[f])};
      const std::vector<std::uint8_t> bytes = WriteMasterImage(header, one);
      auto* record = new CDaxLensMasterData3900;
      ASSERT_EQ(record->ParseRecord(bytes.data() + 48, bytes.size() - 48, kBigEndian, header), 0u);
      inserted.InsertSorted(record);
    }
    for (std::size_t i = 0; i < walked.size(); ++i) {
      ASSERT_EQ(inserted.ListedAt(i)->Fields().lens_id, walked[i]->Fields().lens_id) << "round " << round;
      ASSERT_EQ(inserted.ListedAt(i)->Fields().tele_end, walked[i]->Fields().tele_end) << "round " << round;
    }
  }
}

// The order of records as it is stated, step by step, from the records'
// dictionary records and information records alone: the check of the
// list's own comparison and of the order the parse gives.
bool StatedLess(const CDaxLensMasterData& a, const CDaxLensMasterData& b) {
  const LensDictionaryRecord& ra = LensDictionary()[static_cast<std::size_t>(a.GetDictionaryIndex())];
  const LensDictionaryRecord& rb = LensDictionary()[static_cast<std::size_t>(b.GetDictionaryIndex())];
  auto factor = [](const LensDictionaryRecord& r) -> std::uint32_t {
    if ((r.flags & 0x4000000) != 0 || std::string(r.name, strnlen(r.name, sizeof r.name)).find("+KRV") != std::string::npos) {
      return 14;
    }
    return (r.flags & 0x2000000) != 0 ? 20 : 10;
  };
  const std::uint32_t ca = ra.flags & 0xFFFF, cb = rb.flags & 0xFFFF;
  if (ca != cb) return ca < cb;
  const std::uint32_t fa = factor(ra), fb = factor(rb);
  const auto wa = static_cast<std::uint16_t>(ra.wide_end * 10 / fa), wb = static_cast<std::uint16_t>(rb.wide_end * 10 / fb);
  if (wa != wb) return wa < wb;
  if (ra.lens_id != rb.lens_id) {
    const auto ta = static_cast<std::uint16_t>(ra.tele_end * 10 / fa), tb = static_cast<std::uint16_t>(rb.tele_end * 10 / fb);
    if (ta != tb) return ta < tb;
  }
  const int names = std::strncmp(a.GetLensInfo().display_name, b.GetLensInfo().display_name, 64);
  if (names != 0) return names < 0;
  if (ra.open_fnumber < rb.open_fnumber) return true;
  if (rb.open_fnumber < ra.open_fnumber) return false;
  if (fa != fb) return fa < fb;
  const auto ka = static_cast<std::int32_t>(a.GetLensInfo().extender_kind);
  const auto kb = static_cast<std::int32_t>(b.GetLensInfo().extender_kind);
  if (ka != kb) return ka < kb;
  return true;
}

// Inserting each record in turn before the first one it orders before.
std::vector<const CDaxLensMasterData*> WalkedOrder(const std::vector<const CDaxLensMasterData*>& file_order) {
  std::vector<const CDaxLensMasterData*> walked;
  for (const CDaxLensMasterData* r : file_order) {
    auto at = walked.begin();
    while (at != walked.end() && !StatedLess(*r, **at)) ++at;
    walked.insert(at, r);
  }
  return walked;
}

// Lenses made to meet at every step of the order: two categories, base
// wide ends that agree across extender factors (and through the +KRV mark),
// lens ids shared by several focal lengths, names of a small alphabet, equal
// and unordered (NaN) F-numbers, both extender kinds, and correction-on
// masks that keep records of one name apart. Such sets hold cyclic triples.
TEST_F(MasterResource, OrderIsOneByOneInsertionOfTheStatedComparison) {
  std::uint32_t seed = 1400;
  auto next = [&seed](std::uint32_t range) {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) % range;
  };
  int strict_cycles = 0;
  for (int round = 0; round < 30; ++round) {
    LensRecordList dictionary;
    std::vector<MasterLens> lenses;
    while (lenses.size() < 150) {
      const auto id = static_cast<std::uint16_t>(3000 + next(12));
      const std::uint32_t extender = std::array<std::uint32_t, 4>{0, 0, kLensFlagExtender2x, kLensFlagExtender14x}[next(4)];
      const char* names[] = {"A", "B", "A +KRV", "C", "B"};
      const char* name = names[next(5)];
      const bool mark = std::strstr(name, "+KRV") != nullptr;
      const std::uint32_t factor = (extender == kLensFlagExtender14x || mark) ? 14 : extender != 0 ? 20 : 10;
      const std::uint32_t base = next(2) != 0 ? 20 : 40;
      const auto wide = static_cast<std::uint16_t>(base * factor / 10 + next(2));  // truncated to the same base
      const auto tele = static_cast<std::uint16_t>(wide + 10 * next(5));
      bool taken = false;
      for (const LensDictionaryRecord& r : dictionary) taken = taken || (r.lens_id == id && r.tele_end == tele && r.wide_end == wide);
      if (!taken) {
        const double fnumbers[] = {2.8, 4.0, std::nan("")};
        dictionary.push_back(MakeLens(id, wide, tele, name, (next(4) == 0 ? 0x2u : 0x1u) | extender,
                                      4000 + static_cast<std::uint32_t>(dictionary.size()), 10, fnumbers[next(3)]));
      }
      const std::uint8_t on = static_cast<std::uint8_t>(next(2));
      lenses.push_back({id, tele, static_cast<std::uint16_t>(tele == wide ? 0 : wide), 0x01, on,
                        static_cast<std::uint8_t>(next(3) == 0 ? 1 : 0)});
    }
    LensDictionary() = dictionary;
    ASSERT_EQ(Parse(lenses), 0u);
    // The listed records in file order: the tables carry each record's place.
    std::vector<const CDaxLensMasterData*> file_order(list_.ListedCount());
    for (std::size_t i = 0; i < list_.ListedCount(); ++i) file_order[i] = list_.ListedAt(i);
    std::sort(file_order.begin(), file_order.end(), [](const CDaxLensMasterData* x, const CDaxLensMasterData* y) {
      return x->Tables().distortion[0] < y->Tables().distortion[0];
    });
    const std::vector<const CDaxLensMasterData*> walked = WalkedOrder(file_order);
    for (std::size_t i = 0; i < walked.size(); ++i) ASSERT_EQ(list_.ListedAt(i), walked[i]) << "round " << round << " at " << i;
    for (const CDaxLensMasterData* a : file_order) {
      for (const CDaxLensMasterData* b : file_order) ASSERT_EQ(a->LessThan(*b), StatedLess(*a, *b)) << "round " << round;
    }
    for (std::size_t i = 0; i < walked.size() && strict_cycles == 0; ++i) {
      for (std::size_t j = 0; j < walked.size(); ++j) {
        if (!(StatedLess(*walked[i], *walked[j]) && !StatedLess(*walked[j], *walked[i]))) continue;
        for (std::size_t k = 0; k < walked.size(); ++k) {
          if (StatedLess(*walked[j], *walked[k]) && !StatedLess(*walked[k], *walked[j]) &&
              StatedLess(*walked[k], *walked[i]) && !StatedLess(*walked[i], *walked[k])) {
            ++strict_cycles;
          }
        }
      }
    }

    // After a camera's names are set, single insertions walk the list as it now stands.
    ASSERT_EQ(list_.FilterForCamera(CDaxCameraModel()), 0u);
    std::vector<const CDaxLensMasterData*> current;
    for (std::size_t i = 0; i < list_.ListedCount(); ++i) current.push_back(list_.ListedAt(i));
    const MasterFileHeader header = StandardMasterHeader(3900, 1);
    for (std::size_t n = 0; n < 10; ++n) {
      const MasterLens& lens = lenses[next(static_cast<std::uint32_t>(lenses.size()))];
      const std::vector<std::uint8_t> bytes = WriteMasterImage(header, {MakeMasterRecord(lens, 500)});
      auto* record = new CDaxLensMasterData3900;
      ASSERT_EQ(record->ParseRecord(bytes.data() + 48, bytes.size() - 48, kBigEndian, header), 0u);
      auto at = current.begin();
      while (at != current.end() && !StatedLess(*record, **at)) ++at;
      current.insert(at, record);
      list_.InsertSorted(record);
      for (std::size_t i = 0; i < current.size(); ++i) ASSERT_EQ(list_.ListedAt(i), current[i]) << "round " << round;
    }
  }
  EXPECT_GT(strict_cycles, 0) << "the data must hold cyclic triples";
}

// A record that was never parsed has no dictionary record to order by: it
// takes the lowest keys and goes first, instead of the walk reading through
// a record pointer it never had.
TEST_F(MasterResource, UnparsedRecordIsInsertedFirst) {
  ASSERT_EQ(Parse({kTele, kAlpha}), 0u);
  auto* unparsed = new CDaxLensMasterData3900;
  auto* another = new CDaxLensMasterData3500;
  list_.InsertSorted(unparsed);
  list_.InsertSorted(another);  // equal in every key: before the first it equals
  ASSERT_EQ(Count(), 4u);
  EXPECT_EQ(list_.ListedAt(0), another);
  EXPECT_EQ(list_.ListedAt(1), unparsed);
  EXPECT_TRUE(list_.ListedAt(2)->LessThan(*list_.ListedAt(3)));
}

// Each rule of the filter, shown with a camera that triggers it; the kept
// records keep their order.
TEST_F(MasterResource, FilterRules) {
  const std::vector<MasterLens> lenses = {kAlpha, kOff, kTele14Third, kGroup, kAdapter, kTele};
  struct Case {
    const char* camera;
    std::uint32_t id;
    std::vector<std::uint32_t> removed;  // lens ids
  } cases[] = {
      {"3500 body: mask 0, no extender entries, before 3900", 0x3001, {950, 960 /* third */, kGroupLens, 970}},
      {"3900 body of the default answers", 0x7FFFFFFF, {980, 970}},
      {"one of the five 3900 bodies without extender entries", catalogue::kVariantCameraModelId,
       {980, 960, kGroupLens, 970}},
      {"the body that takes category 0x80", 0x3140, {980}},
      {"old body: mask -1 and version -1, which is not below 3900", 0x2001, {980, 960, 970}},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Parse(lenses), 0u);
    std::vector<std::uint32_t> expected;
    for (std::size_t i = 0; i < list_.ListedCount(); ++i) {
      const CDaxLensMasterData* r = list_.ListedAt(i);
      const bool third = r->GetLensInfo().extender_kind == kExtenderThirdGeneration;
      const std::uint32_t id = r->Fields().lens_id;
      const bool removed = std::find(c.removed.begin(), c.removed.end(), id) != c.removed.end() && (id != 960 || third);
      if (!removed) expected.push_back(id);
    }
    const CDaxCameraModel camera(c.id);
    ASSERT_EQ(list_.FilterForCamera(camera), 0u);
    EXPECT_EQ(ListedIds(), expected) << c.camera;
  }
}

TEST_F(MasterResource, FilterNamesCountsAndIsCumulative) {
  ASSERT_EQ(Parse({kTele2x, kAlpha, kAlphaLonger, kOff}), 0u);
  const CDaxCameraModel old_names(0x3012);  // 3600: old style, mask 1
  ASSERT_EQ(list_.FilterForCamera(old_names), 0u);
  ASSERT_EQ(Count(), 2u);  // the lens with correction off is gone
  std::vector<std::string> names;
  for (std::size_t i = 0; i < list_.ListedCount(); ++i) names.push_back(list_.ListedAt(i)->GetLensInfo().display_name);
  EXPECT_NE(std::find(names.begin(), names.end(), "Tele +2.0x"), names.end());
  const CDaxCameraModel mask_zero(0x3001);  // takes only lenses with nothing switched on
  ASSERT_EQ(list_.FilterForCamera(mask_zero), 0u);
  EXPECT_EQ(Count(), 1u);
  EXPECT_STREQ(list_.ListedAt(0)->GetLensInfo().display_name, "Tele +2.0x");  // the first style stays
  // A new list for a camera with the newer names.
  ASSERT_EQ(Parse({kTele2x, kAlpha, kAlphaLonger}), 0u);
  ASSERT_EQ(list_.FilterForCamera(CDaxCameraModel()), 0u);
  for (std::size_t i = 0; i < list_.ListedCount(); ++i) {
    const CDaxLensMasterData* r = list_.ListedAt(i);
    if (r->Fields().lens_id == 960) {
      EXPECT_STREQ(r->GetLensInfo().display_name, "Tele +2x");
    } else {
      EXPECT_EQ(r->GetLensInfo().entry_count, 2u);  // recounted: 1 + the other data
    }
  }
}

TEST_F(MasterResource, SelectionAndItsAnswers) {
  ASSERT_EQ(Parse({kTele, kAlpha, kAlphaSecondId}), 0u);
  LensInfoRecord info;
  std::memset(&info, 0xEE, sizeof info);
  // Nothing selected yet.
  EXPECT_EQ(list_.GetPropertyData(kPropMasterLensInfo, -1, sizeof info, &info), 96u);
  EXPECT_EQ(list_.FindSelectedRecord(), nullptr);
  const LensInfoRecord alpha = Named("Alpha");
  ASSERT_EQ(list_.SetPropertyData(kPropMasterLensInfo, 0, sizeof alpha, &alpha), 0u);
  ASSERT_EQ(list_.GetPropertyData(kPropMasterLensInfo, -1, sizeof info, &info), 0u);
  EXPECT_EQ(info.lens_id_data_code >> 16, 950u);
  ASSERT_NE(list_.FindSelectedRecord(), nullptr);
  EXPECT_EQ(list_.FindSelectedRecord()->Fields().lens_id, 950u);
  // Fewer than 88 bytes: 100 and nothing written.
  std::vector<std::uint8_t> small(87, 0xEE);
  EXPECT_EQ(list_.GetPropertyData(kPropMasterLensInfo, -1, 87, small.data()), 100u);
  EXPECT_EQ(list_.GetPropertyData(kPropMasterLensInfo, 0, 87, small.data()), 100u);
  EXPECT_EQ(small, std::vector<std::uint8_t>(87, 0xEE));
  // A set of 87 bytes keeps the selection and clears the lens id.
  const std::uint32_t lens_id = 951;
  ASSERT_EQ(list_.SetPropertyData(kPropMasterSelectedLensId, 0, sizeof lens_id, &lens_id), 0u);
  const LensInfoRecord tele = Named("Tele");
  EXPECT_EQ(list_.SetPropertyData(kPropMasterLensInfo, 0, 87, &tele), 0u);
  EXPECT_EQ(list_.FindSelectedRecord()->Fields().lens_id, 950u);
  char name[64];
  EXPECT_EQ(list_.GetPropertyData(kPropMasterLensName, -1, sizeof name, name), 96u);  // lens id 0
  // The object pointer is not handed out through properties.
  void* pointer = &info;
  EXPECT_EQ(list_.GetPropertyData(kPropMasterSelectedRecord, 0, sizeof pointer, &pointer), 80u);
  EXPECT_EQ(pointer, &info);
}

TEST_F(MasterResource, NameBySelectedLensIdSearchesTheChains) {
  ASSERT_EQ(Parse({kTele, kAlpha, kAlphaSecondId}), 0u);
  char name[64] = {};
  for (const std::uint32_t id : {951u, 960u}) {
    ASSERT_EQ(list_.SetPropertyData(kPropMasterSelectedLensId, 0, sizeof id, &id), 0u);
    ASSERT_EQ(list_.GetPropertyData(kPropMasterLensName, -1, sizeof name, name), 0u) << id;
    EXPECT_STREQ(name, id == 951 ? "Alpha" : "Tele");
  }
  const std::uint32_t unknown = 999;
  ASSERT_EQ(list_.SetPropertyData(kPropMasterSelectedLensId, 0, sizeof unknown, &unknown), 0u);
  EXPECT_EQ(list_.GetPropertyData(kPropMasterLensName, -1, sizeof name, name), 96u);
  EXPECT_EQ(list_.SetPropertyData(kPropMasterSelectedLensId, 0, 3, &unknown), 96u);  // reads no more than given
  ASSERT_EQ(list_.GetPropertyData(kPropMasterLensName, 0, sizeof name, name), 0u);  // by index
  EXPECT_STREQ(name, "Alpha");
  EXPECT_EQ(list_.GetPropertyData(kPropMasterLensName, 0, 5, name), 100u);  // "Alpha" needs 6
}

// The lens id is searched listed record by listed record, each with its
// chains before the next: a chain member of an earlier record answers before
// a later listed record of the same lens id.
TEST_F(MasterResource, SelectedLensIdFindsChainsBeforeLaterRecords) {
  LensDictionary().push_back(MakeLens(951, 70, 70, "Beta", 0x1, 1510));
  ASSERT_EQ(Parse({{951, 70, 0}, kAlpha, kAlphaSecondId, kAlphaLonger}), 0u);
  ASSERT_EQ(ListedIds(), (std::vector<std::uint32_t>{950, 951}));  // 50 mm before 70 mm
  struct Case {
    std::uint32_t id;
    DaxResult code;
    const char* name;
  } cases[] = {{951, 0, "Alpha"}, {952, 0, "Alpha"}, {950, 0, "Alpha"}, {953, 96, ""}, {0, 96, ""}};
  for (const Case& c : cases) {
    ASSERT_EQ(list_.SetPropertyData(kPropMasterSelectedLensId, 0, sizeof c.id, &c.id), 0u);
    char name[64] = {};
    EXPECT_EQ(list_.GetPropertyData(kPropMasterLensName, -1, sizeof name, name), c.code) << c.id;
    EXPECT_STREQ(name, c.name) << c.id;
  }
}

TEST_F(MasterResource, PropertyAnswersAndSizes) {
  ASSERT_EQ(Parse({kTele, kAlpha, kAlphaSecondId}), 0u);
  std::uint8_t small[3] = {1, 2, 3};
  EXPECT_EQ(list_.GetPropertyData(kPropMasterCount, 0, 3, small), 100u);
  EXPECT_EQ(list_.GetPropertyData(kPropMasterVersion, 0, 1, small), 100u);
  EXPECT_EQ(list_.GetPropertyData(kPropMasterLinkedInfo, -1, 88, small), 96u);
  EXPECT_EQ(list_.GetPropertyData(kPropMasterLinkedInfo, 1, 88, small), 96u);
  EXPECT_EQ(list_.GetPropertyData(kPropMasterLinkedInfo, 0, 87, small), 100u);
  EXPECT_EQ(list_.GetPropertyData(0x2999, 0, 3, small), 80u);
  EXPECT_EQ(list_.GetPropertyData(kPropMasterCount, 0, 4, nullptr), 96u);
  EXPECT_EQ(list_.SetPropertyData(kPropMasterLensInfo, 0, 88, nullptr), 96u);
  EXPECT_EQ(list_.SetPropertyData(0x2999, 0, 3, small), 80u);
  // The camera model is never taken from property data.
  const CDaxCameraModel camera(0x3001);
  const CDaxCameraModel* pointer = &camera;
  EXPECT_EQ(list_.SetPropertyData(kPropMasterCameraModel, 0, sizeof pointer, &pointer), 80u);
  EXPECT_EQ(Count(), 2u);

  struct Size {
    std::uint32_t id, type, size, result;
  } sizes[] = {{0x200D, 7, 32, 0},  {0x2001, 7, 832, 0}, {0x2002, 9, 16, 0}, {0x2012, 7, 224, 0},
               {0x2013, 7, 1600, 0}, {0x40D, 6, 64, 0},  {0x1002, 0, 0, 80}, {0x2011, 0, 0, 80}};
  for (const Size& s : sizes) {
    std::uint32_t type = 77, size = 77;
    EXPECT_EQ(list_.GetLensPropertySize(s.id, 0, &type, &size), s.result) << std::hex << s.id;
    EXPECT_EQ(type, s.type) << std::hex << s.id;
    EXPECT_EQ(size, s.size) << std::hex << s.id;
  }
  EXPECT_EQ(list_.UnsupportedOperation(), 7u);
}

TEST_F(MasterResource, MarkSetsTheBitOnce) {
  ASSERT_EQ(Parse({kTele, kAlpha}), 0u);
  const LensInfoRecord alpha = Named("Alpha");
  EXPECT_EQ(list_.SetPropertyData(kPropMasterMark, 0, 87, &alpha), 96u);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(list_.SetPropertyData(kPropMasterMark, 0, sizeof alpha, &alpha), 0u);
  for (std::size_t i = 0; i < list_.ListedCount(); ++i) {
    const CDaxLensMasterData* r = list_.ListedAt(i);
    EXPECT_EQ(r->GetLensInfo().flags, r->Fields().lens_id == 950 ? 0x10001u : 0x10u);
  }
}

// The built-in master data with the built-in dictionary.
class BuiltinMasterList : public ::testing::Test {
 protected:
  void SetUp() override {
    LensDictionary().clear();
    EnsureLensDictionary();
    quvax::testing::UseProgramAsLibraryModule();
    ASSERT_TRUE(quvax::platform::FindModuleResource(quvax::platform::GetModuleHandle(), "BIN", 128, &bytes_));
  }
  void TearDown() override { LensDictionary().clear(); }
  quvax::testing::DataRoot root_;
  quvax::platform::ResourceBytes bytes_;
};

TEST_F(BuiltinMasterList, ParseAndFilterForEachGeneration) {
  CLensMasterResource3500 list;
  ASSERT_EQ(list.Parse(bytes_.data, bytes_.size), 0u);
  EXPECT_EQ(list.ListedCount(), 258u);
  EXPECT_EQ(list.LinkedInfos().size(), 4u);
  struct Case {
    std::uint32_t camera;
    std::int32_t version;
    std::size_t listed;
  } cases[] = {{0x3001, 3500, 76},    {0x3012, 3600, 173}, {0x40003030, 3700, 173}, {0x3020, 3720, 173},
               {0x3025, 3800, 173}, {0x3120, 3900, 193}, {0x4010, 3901, 193}};
  for (const Case& c : cases) {
    CLensMasterResource3500 filtered;
    ASSERT_EQ(filtered.Parse(bytes_.data, bytes_.size), 0u);
    const CDaxCameraModel camera(c.camera);
    ASSERT_EQ(camera.GetLensDataVersion(), c.version);
    ASSERT_EQ(filtered.FilterForCamera(camera), 0u);
    EXPECT_EQ(filtered.ListedCount(), c.listed) << c.version;
  }
}

TEST_F(BuiltinMasterList, OrderIsOneByOneInsertionOfTheStatedComparison) {
  CLensMasterResource3500 list;
  ASSERT_EQ(list.Parse(bytes_.data, bytes_.size), 0u);
  // The listed records in file order: the first record of each lens.
  std::vector<const CDaxLensMasterData*> file_order;
  for (std::uint32_t i = 0; i < catalogue::kBuiltinMasterRecordCount; ++i) {
    const BuiltinMasterLine& line = catalogue::kBuiltinMasterLines[i];
    for (std::size_t k = 0; k < list.ListedCount(); ++k) {
      const CDaxLensMasterData* r = list.ListedAt(k);
      if (r->Fields().lens_id == line.lens_id && r->Fields().extender_generation == line.extender_generation &&
          std::max(line.first_focal, line.second_focal) == r->Fields().tele_end &&
          std::find(file_order.begin(), file_order.end(), r) == file_order.end()) {
        file_order.push_back(r);
      }
    }
  }
  ASSERT_EQ(file_order.size(), list.ListedCount());
  const std::vector<const CDaxLensMasterData*> walked = WalkedOrder(file_order);
  for (std::size_t i = 0; i < walked.size(); ++i) EXPECT_EQ(list.ListedAt(i), walked[i]) << i;
}

}  // namespace
