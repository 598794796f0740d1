/*
 * Builds single lens records as bytes, parses them, and checks what the parsed records answer, how
 * they are named and ordered, and how they hang together in chains. A test describes a lens with a
 * few numbers, RecordBytes turns the record made from it into stored bytes, and ParseRecord reads
 * them back and looks the lens up in the global LensDictionary. The fixture therefore has to fill
 * that dictionary before a record is parsed. Joining a chain hands a record's ownership to the
 * record it joins, so the later tests also check entry counts, refused links and the order of
 * destruction. Those that watch destruction gather their results in file-level globals through a
 * registered observer.
 */
#include "lensdata/master/master_lens_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "lensdata/master/camera_model.h"
#include "resources/catalogue.h"
#include "tests/support/captured_log.h"
#include "tests/support/lens_records.h"
#include "tests/support/master_records.h"

namespace {

using quvax::testing::MakeLens;
using quvax::testing::MakeMasterRecord;
using quvax::testing::MasterLens;

constexpr std::uint32_t k14x = kLensFlagExtender14x;
constexpr std::uint32_t k2x = kLensFlagExtender2x;

// One record's bytes in a byte order, as a master image (or a camera) stores them.
std::vector<std::uint8_t> RecordBytes(const MasterRecordData& record, std::uint32_t order) {
  // The header goes first and the parts follow in enum order, each written through the same
  // ByteWriter, so the order argument governs the whole record. ParseRecord must be given the same
  // order, or a selector that means it.
  std::vector<std::uint8_t> bytes;
  ByteWriter writer(&bytes, order);
  WriteLensDataHeader(&writer, record.header);
  for (std::size_t part = 0; part < kMasterPartCount; ++part) {
    WriteMasterPart(&writer, static_cast<MasterPart>(part), record.tables);
  }
  return bytes;
}

// Records are made with new and disposed of by dropping the hold new gave them.
struct Release {
  // This also takes down what hangs in the record's chains. A record that joins a chain must
  // therefore first leave its RecordPtr through release(), or two owners would drop it.
  void operator()(CDaxLensMasterData* record) const { record->InternalRelease(); }
};
using RecordPtr = std::unique_ptr<CDaxLensMasterData, Release>;

// The lens must match a dictionary row by id and both focal ends, with a wide end of 0 standing
// for a prime. A parse that fails is reported with EXPECT, since ASSERT cannot return from a
// function that has a result, so the caller still gets the record. The file header passed in is
// the 3900 one for either form.
RecordPtr Parsed(const MasterLens& lens, std::uint32_t seed = 1, bool form3900 = true) {
  RecordPtr record(form3900 ? static_cast<CDaxLensMasterData*>(new CDaxLensMasterData3900)
                            : new CDaxLensMasterData3500);
  const std::vector<std::uint8_t> bytes = RecordBytes(MakeMasterRecord(lens, seed), kBigEndian);
  EXPECT_EQ(record->ParseRecord(bytes.data(), bytes.size(), kBigEndian, StandardMasterHeader(3900, 1)), 0u)
      << std::hex << lens.lens_id;
  return record;
}

// Parsing depends on the global dictionary, so each test gets it filled anew. A lens that a test
// parses with success needs a row here with the same id, wide end and tele end.
class MasterLensData : public ::testing::Test {
 protected:
  void SetUp() override {
    // The rows of lens 900 are one zoom at three settings. Divided by the extender factor they
    // share a base range: 140-420 * 10 / 14 and 200-600 * 10 / 20 both give 100-300. Other rows
    // agree in all but one ordering key, which lets LessThan be tested key by key, so changing a
    // row can change which key decides a case.
    LensDictionary() = {
        MakeLens(900, 100, 300, "Zoom", 0x10, 1234, 10, 4.0),
        MakeLens(900, 140, 420, "Zoom", 0x10 | k14x, 1235, 10, 5.6),
        MakeLens(900, 200, 600, "Zoom", 0x10 | k2x, 1236, 10, 8.0),
        MakeLens(901, 400, 400, "Tele", 0x10, 1300, 10, 4.0),
        MakeLens(902, 560, 560, "Tele", 0x10 | k14x, 1301, 10, 5.6),
        MakeLens(903, 500, 500, "Long", 0x10, 1302, 10, 4.0),
        MakeLens(904, 400, 400, "Tele +KRV", 0x10, 1303, 10, 4.0),
        MakeLens(905, 50, 50, "Prime A", 0x1, 1400, 10, 1.4),
        MakeLens(906, 50, 50, "Prime B", 0x1, 1401, 10, 1.4),
        MakeLens(907, 50, 50, "Prime A", 0x1, 1402, 10, 1.8),
        MakeLens(911, 100, 300, "B zoom", 0x10, 1406, 10, 4.0),
        MakeLens(911, 100, 400, "A zoom", 0x10, 1407, 10, 4.0),
        MakeLens(912, 100, 400, "A zoom", 0x10, 1408, 10, 4.0),
        MakeLens(913, 300, 300, "Three hundred", 0x10, 1409, 10, 4.0),
        MakeLens(909, 280, 280, "Same", 0x10 | k14x, 1404, 10, 4.0),
        MakeLens(910, 400, 400, "Same", 0x10 | k2x, 1405, 10, 4.0),
    };
  }
  // The dictionary outlives the fixture, so rows left in it would be found by tests that run later
  // in the same process.
  void TearDown() override { LensDictionary().clear(); }
};

// MasterLens is filled in the order lens id, tele end, wide end, correction available, correction
// on, extender generation, data version. The expectations on Fields() below follow from that
// order.
TEST_F(MasterLensData, ParsesHeaderAndTablesInEachByteOrder) {
  const MasterRecordData stored = MakeMasterRecord({900, 420, 140, 0x03, 0x01, 1, 15}, 5);
  for (const std::uint32_t selector : {0x4D4Du, 0x4949u, 0u, 0x1234u}) {
    // Selectors 0x4949 and 0 read as little endian, and the others tried here, even 0x1234, as big
    // endian. The record keeps the selector as it was given: for 0 the byte_order field stays 0.
    const std::uint32_t order = selector == 0x4949 || selector == 0 ? kLittleEndian : kBigEndian;
    const std::vector<std::uint8_t> bytes = RecordBytes(stored, order);
    CDaxLensMasterData3900 record;
    ASSERT_EQ(record.ParseRecord(bytes.data(), bytes.size(), selector, StandardMasterHeader(3900, 1)), 0u) << selector;
    const DaxLensDataFields& f = record.Fields();
    EXPECT_EQ(f.byte_order, selector);
    EXPECT_EQ(f.lens_id, 900u);
    EXPECT_EQ(f.data_version, 15u);
    EXPECT_EQ(f.tele_end, 420u);
    EXPECT_EQ(f.wide_end, 140u);
    EXPECT_EQ(f.header_word4, stored.header.word4);
    EXPECT_EQ(f.header_byte16, stored.header.byte16);
    EXPECT_EQ(f.correction_available, 0x03u);
    EXPECT_EQ(f.correction_on, 0x01u);
    EXPECT_EQ(f.extender_generation, 1u);
    // The kind comes from two sources: the 1.4x flag of the dictionary row and the generation 1 in
    // the record's bytes. Further down the 3500 form leaves the generation at 0, and the same lens
    // is then just kExtenderPresent.
    EXPECT_EQ(record.GetLensInfo().extender_kind, kExtenderThirdGeneration);
    EXPECT_EQ(std::memcmp(&record.Tables(), &stored.tables, sizeof stored.tables), 0) << selector;
    // 416 values of two bytes make 832 bytes, the exact size this property asks for.
    std::uint16_t values[416];
    ASSERT_EQ(record.GetPropertyData(kPropIllumination, 0, sizeof values, values), 0u);
    EXPECT_EQ(values[415], stored.tables.illumination[415]);  // host order
  }
  // The 3500 form never reads the extender generation.
  const std::vector<std::uint8_t> bytes = RecordBytes(stored, kBigEndian);
  CDaxLensMasterData3500 record;
  ASSERT_EQ(record.ParseRecord(bytes.data(), bytes.size(), kBigEndian, StandardMasterHeader(3500, 1)), 0u);
  EXPECT_EQ(record.Fields().extender_generation, 0u);
  EXPECT_EQ(record.GetLensInfo().extender_kind, kExtenderPresent);
}

// The larger focal word becomes the tele end and the smaller one the wide end, in whichever order
// they are stored. A smaller word of 0 marks a prime, and the wide end then takes the tele value:
// 0 and 400 give 400 and 400.
TEST_F(MasterLensData, FocalWordsInEitherOrderAndPrimesWithWideZero) {
  struct Case {
    std::uint16_t first, second, tele, wide;
    std::uint16_t id;
  } cases[] = {{300, 100, 300, 100, 900}, {100, 300, 300, 100, 900}, {400, 0, 400, 400, 901},
               {0, 400, 400, 400, 901},   {400, 400, 400, 400, 901}};
  for (const Case& c : cases) {
    // The focal words that MakeMasterRecord sets are replaced below, because the test has to
    // choose which of the two is stored first. The id must still name a row with the resulting
    // focal ends, or the parse fails.
    MasterRecordData stored = MakeMasterRecord({c.id, 0, 0});
    stored.header.first_focal = c.first;
    stored.header.second_focal = c.second;
    const std::vector<std::uint8_t> bytes = RecordBytes(stored, kBigEndian);
    CDaxLensMasterData3900 record;
    ASSERT_EQ(record.ParseRecord(bytes.data(), bytes.size(), kBigEndian, StandardMasterHeader(3900, 1)), 0u);
    EXPECT_EQ(record.Fields().tele_end, c.tele) << c.first << "/" << c.second;
    EXPECT_EQ(record.Fields().wide_end, c.wide) << c.first << "/" << c.second;
  }
}

// The refusals have separate codes: 96 for a null pointer, 2 for a layout or length that does not
// fit, and 6 for a lens that the dictionary does not hold.
TEST_F(MasterLensData, RefusedRecords) {
  const std::vector<std::uint8_t> bytes = RecordBytes(MakeMasterRecord({900, 300, 100}), kBigEndian);
  const MasterFileHeader header = StandardMasterHeader(3900, 1);
  CDaxLensMasterData3900 record;
  EXPECT_EQ(record.ParseRecord(nullptr, 2752, kBigEndian, header), 96u);
  for (std::size_t part = 0; part < kMasterPartCount; ++part) {
    MasterFileHeader other = header;
    // One part size at a time is set to 0 while the others stay right, so a check that skipped a
    // single part would show up here with that part's number.
    other.words[kMasterWordPartSizes + part] = 0;
    EXPECT_EQ(record.ParseRecord(bytes.data(), bytes.size(), kBigEndian, other), 2u) << part;
  }
  // Word 8 is taken as it stands: the parts begin where it says.
  MasterFileHeader small = header;
  // With 20 the parts are read from byte 20 of the record, earlier than they were written. The
  // tables then hold shifted values, but fewer bytes are needed and the lens id and focal words
  // are still found, so the parse succeeds.
  small.words[kMasterWordHeaderSize] = 20;
  EXPECT_EQ(record.ParseRecord(bytes.data(), bytes.size(), kBigEndian, small), 0u);
  EXPECT_EQ(record.ParseRecord(bytes.data(), bytes.size() - 1, kBigEndian, header), 2u);  // short
  EXPECT_EQ(record.ParseRecord(bytes.data(), 31, kBigEndian, header), 2u);

  // Capturing starts after the refusals above, so the text compared below comes from the failed
  // lookup alone.
  quvax::testing::CapturedLog log;
  // Lens 900 has a row for 100-300 but none for 101-300: the id alone is not enough, as both focal
  // ends must match exactly.
  const std::vector<std::uint8_t> missing = RecordBytes(MakeMasterRecord({900, 300, 101}), kBigEndian);
  CDaxLensMasterData3900 unknown;
  EXPECT_EQ(unknown.ParseRecord(missing.data(), missing.size(), kBigEndian, header), 6u);
  EXPECT_EQ(log.text_, "!!! Database unknown Lens 900 W:101 T:300\n");
  std::uint16_t lens_id = 0;
  EXPECT_EQ(unknown.GetPropertyData(kPropLensId, 0, sizeof lens_id, &lens_id), 2u);  // no dictionary record
}

TEST_F(MasterLensData, TablesOnlyAtTheirExactSize) {
  const RecordPtr record = Parsed({900, 300, 100}, 3);
  const struct {
    std::uint32_t id, size, type;
  } tables[] = {{kPropIllumination, 832, 7}, {kPropOpenFNumber, 16, 9}, {kPropDistortion, 224, 7},
                {kPropChromatic, 1600, 7}};
  for (const auto& t : tables) {
    // The buffer has one byte more than the table. The filler in its first byte shows that a
    // refused size writes nothing, and the filler in its last byte shows that the exact size
    // writes no further than the table.
    std::vector<std::uint8_t> buffer(t.size + 1, 0xAB);
    EXPECT_EQ(record->GetPropertyData(t.id, 0, t.size - 1, buffer.data()), 7u) << std::hex << t.id;
    EXPECT_EQ(record->GetPropertyData(t.id, 0, t.size + 1, buffer.data()), 7u) << std::hex << t.id;
    EXPECT_EQ(buffer[0], 0xAB);
    EXPECT_EQ(record->GetPropertyData(t.id, 0, t.size, buffer.data()), 0u);
    EXPECT_EQ(buffer[t.size], 0xAB);
    std::uint32_t type = 0, size = 0;
    EXPECT_EQ(record->GetLensPropertySize(t.id, 0, &type, &size), 0u);
    EXPECT_EQ(type, t.type);
    EXPECT_EQ(size, t.size);
  }
  // The starting value 5 shows whether a refused call writes its outputs. It does not, so a caller
  // has to check the result before using type or size.
  std::uint32_t type = 5, size = 5;
  EXPECT_EQ(record->GetLensPropertySize(0x40D, 0, &type, &size), 80u);
  EXPECT_EQ(type, 5u);  // untouched
  EXPECT_EQ(record->GetPropertyData(kPropIllumination, 0, 832, nullptr), 96u);
  char name[64];
  EXPECT_EQ(record->GetPropertyData(kPropModelName, 0, sizeof name, name), 0u);
  EXPECT_STREQ(name, "Zoom");
  // No link id is served through properties: they would take object pointers.
  for (const std::uint32_t id : {0x2003u, 0x2015u, 0x2016u}) {
    EXPECT_EQ(record->SetPropertyData(id, 0, sizeof record, &record), 80u) << std::hex << id;
  }
}

// Style 0 writes the doubler as +2.0x and style 1 as +2x, while 1.4x reads the same in both. The
// III needs style 1, an extender and generation 1 together; without an extender the name stays
// bare.
TEST_F(MasterLensData, SuffixOnceInTheStyleOfTheFirstCall) {
  struct Case {
    MasterLens lens;
    std::uint32_t new_style;
    const char* name;
  } cases[] = {
      {{900, 600, 200}, 0, "Zoom +2.0x"},           {{900, 600, 200}, 1, "Zoom +2x"},
      {{900, 600, 200, 1, 1, 1}, 1, "Zoom +2x III"}, {{900, 600, 200, 1, 1, 1}, 0, "Zoom +2.0x"},
      {{900, 420, 140}, 0, "Zoom +1.4x"},           {{900, 420, 140}, 1, "Zoom +1.4x"},
      {{900, 420, 140, 1, 1, 1}, 1, "Zoom +1.4x III"}, {{900, 300, 100}, 1, "Zoom"},
      {{900, 300, 100, 1, 1, 1}, 1, "Zoom"},
  };
  for (const Case& c : cases) {
    const RecordPtr record = Parsed(c.lens);
    // The suffix is pending after a parse even for a lens that will get none. The first call
    // clears the mark in that case too.
    EXPECT_TRUE(record->IsSuffixPending());
    EXPECT_EQ(record->ApplyNameSuffix(c.new_style), 0u);
    EXPECT_STREQ(record->GetLensInfo().display_name, c.name) << c.lens.tele << " style " << c.new_style;
    // A second call in the other style must change nothing. Without the pending mark a name could
    // grow to "Zoom +2.0x +2x" when another camera is selected.
    record->ApplyNameSuffix(1 - c.new_style);
    EXPECT_STREQ(record->GetLensInfo().display_name, c.name);
    EXPECT_FALSE(record->IsSuffixPending());
  }
  char name[64];
  std::memset(name, 'n', sizeof name);  // unterminated: cut to 63 characters
  // All 64 bytes are taken, so AppendToName must put a terminator in the last one and has no room
  // for the suffix. The std::string made below reads up to that terminator and would run past the
  // array without it.
  AppendToName(name, " +2x");
  EXPECT_EQ(std::string(name), std::string(63, 'n'));
  std::strcpy(name, "Sixty");
  AppendToName(name, " +1.4x III");
  EXPECT_STREQ(name, "Sixty +1.4x III");
}

// Focal ends are compared at base, tele * 10 / factor in whole numbers: 560 with 1.4x gives 400,
// and 400 with 1.4x gives 285. Since two equal records each come before the other, this is not a
// strict ordering and must not be handed to std::sort as its comparison.
TEST_F(MasterLensData, LessThanOnHandPickedRecords) {
  struct Case {
    MasterLens a, b;
    bool a_before_b, b_before_a;
    const char* why;
  } cases[] = {
      {{905, 50, 0}, {901, 400, 0}, true, false, "category 0x1 before 0x10"},
      {{902, 560, 0}, {903, 500, 0}, true, false, "560 mm with 1.4x is 400 mm at base"},
      {{904, 400, 0}, {913, 300, 0}, true, false, "a +KRV name counts as 1.4x: base 285 before 300"},
      {{900, 300, 100}, {901, 400, 0}, true, false, "base wide 100 before 400"},
      {{905, 50, 0}, {906, 50, 0}, true, false, "names decide"},
      {{905, 50, 0}, {907, 50, 0}, true, false, "then the F-number"},
      {{909, 280, 0}, {910, 400, 0}, true, false, "then the factor: both 200 at base"},
      {{900, 420, 140}, {900, 420, 140, 1, 1, 1}, true, false, "then the extender kind"},
      {{905, 50, 0}, {905, 50, 0}, true, true, "equal in every key: true both ways"},
  };
  for (const Case& c : cases) {
    const RecordPtr a = Parsed(c.a, 1);
    const RecordPtr b = Parsed(c.b, 2);
    EXPECT_EQ(a->LessThan(*b), c.a_before_b) << c.why;
    EXPECT_EQ(b->LessThan(*a), c.b_before_a) << c.why;
  }
  // Records of one lens id skip the tele end, so the names decide; records
  // of two lens ids are ordered by it.
  const RecordPtr b_300 = Parsed({911, 300, 100});
  // All three records share category 0x10 and a base wide end of 100. Within lens 911 the name
  // puts "A zoom" at 400 mm before "B zoom" at 300 mm. Against lens 912 the tele ends 300 and 400
  // settle it before the names are compared.
  const RecordPtr a_400 = Parsed({911, 400, 100});
  const RecordPtr other_a_400 = Parsed({912, 400, 100});
  EXPECT_TRUE(a_400->LessThan(*b_300));
  EXPECT_FALSE(b_300->LessThan(*a_400));
  EXPECT_TRUE(b_300->LessThan(*other_a_400));
  EXPECT_FALSE(other_a_400->LessThan(*b_300));
}

// A record starts with a count of 1, and an append raises the head and the chain members it
// passes. With two same-data and three other-data records the head reaches 1 + 2 + 3 = 6, while
// the last member of a chain stays at 1.
TEST_F(MasterLensData, ChainsAndEntryCounts) {
  RecordPtr head = Parsed({905, 50, 0}, 1);
  std::vector<CDaxLensMasterData*> same, other;
  // The head is lens 905 and these are 906, yet the link is accepted: AddSameData does not check
  // that the lenses agree, so picking the right chain is up to the caller.
  for (int i = 0; i < 2; ++i) same.push_back(Parsed({906, 50, 0}, 2 + i).release());
  for (int i = 0; i < 3; ++i) other.push_back(Parsed({907, 50, 0}, 4 + i).release());
  for (CDaxLensMasterData* r : same) ASSERT_EQ(head->AddSameData(r), 0u);
  for (CDaxLensMasterData* r : other) ASSERT_EQ(head->AddOtherData(r), 0u);
  EXPECT_EQ(head->GetLensInfo().entry_count, 6u);
  // Every member passed on the way counts the new entry too.
  EXPECT_EQ(same[0]->GetLensInfo().entry_count, 2u);
  EXPECT_EQ(other[0]->GetLensInfo().entry_count, 3u);
  EXPECT_EQ(other[1]->GetLensInfo().entry_count, 2u);
  EXPECT_EQ(head->GetOtherDataChain()->GetOtherDataChain()->GetOtherDataChain(), other[2]);
  EXPECT_EQ(other[1]->GetOtherDataChain(), other[2]);
  const CDaxCameraModel camera;  // takes extender entries
  EXPECT_EQ(head->RecountEntries(&camera), 0u);
  EXPECT_EQ(head->GetLensInfo().entry_count, 4u);  // 1 + three others, the same data not counted
  // A null camera is accepted. The count is worked out afresh rather than added to, so recounting
  // again still gives 4.
  EXPECT_EQ(head->RecountEntries(nullptr), 0u);
  EXPECT_EQ(head->GetLensInfo().entry_count, 4u);
}

// AddVariant sorts by extender kind, so the variant chain gets a new member just for a kind not
// yet present. Records of a known kind go to the same-data chain of the member, or of the head,
// that has it.
TEST_F(MasterLensData, VariantsByExtenderKind) {
  RecordPtr head = Parsed({900, 420, 140}, 1);  // kind 1
  CDaxLensMasterData* third = Parsed({900, 420, 140, 1, 1, 1}, 2).release();
  CDaxLensMasterData* third_again = Parsed({900, 420, 140, 1, 1, 1}, 3).release();
  CDaxLensMasterData* same_kind = Parsed({900, 420, 140}, 4).release();
  ASSERT_EQ(head->AddVariant(third), 0u);
  EXPECT_EQ(head->GetVariantChain(), third);
  EXPECT_EQ(head->GetLensInfo().entry_count, 1u);  // a variant counts nothing when added
  ASSERT_EQ(head->AddVariant(third_again), 0u);   // the member's kind: its same data
  EXPECT_EQ(third->GetSameDataChain(), third_again);
  ASSERT_EQ(head->AddVariant(same_kind), 0u);  // the head's kind: the head's same data
  EXPECT_EQ(head->GetSameDataChain(), same_kind);
  // Variants are counted only for a camera that takes extender entries.
  const CDaxCameraModel with_entries;
  head->RecountEntries(&with_entries);
  // This is 1 for the head and 1 for the variant. The records third_again and same_kind sit in
  // same-data chains, which a recount leaves out.
  EXPECT_EQ(head->GetLensInfo().entry_count, 2u);
  const CDaxCameraModel without_entries(quvax::catalogue::kVariantCameraModelId);
  ASSERT_EQ(without_entries.SupportsExtenderEntries(), 0);
  head->RecountEntries(&without_entries);
  EXPECT_EQ(head->GetLensInfo().entry_count, 1u);
}

// Appending a run of records gives what appending them one by one gives:
// the same chain, the same counts on every member, the same refusals.
TEST_F(MasterLensData, RunsLinkAndCountAsOneByOne) {
  enum Refused { kNone, kNull, kHead, kAlreadyLinked };
  struct Case {
    std::size_t members, run;  // chain members before, records in the run
    Refused refused;           // a record of the run, at its middle, that cannot join
    bool other_data;
  } cases[] = {{0, 0, kNone, false}, {0, 1, kNone, false},   {0, 5, kNone, false},         {3, 4, kNone, false},
               {2, 3, kNone, true},  {1, 5, kNull, false},   {0, 4, kHead, true},          {2, 5, kAlreadyLinked, false},
               {2, 1, kNull, true}};
  for (const Case& c : cases) {
    // Two twin sets: one built call by call, one with the run.
    struct Set {
      RecordPtr head;
      std::vector<CDaxLensMasterData*> members, run;
      RecordPtr outsider;  // owned elsewhere: a record already linked
    } sets[2];
    for (Set& set : sets) {
      set.head = Parsed({905, 50, 0}, 1);
      set.outsider = Parsed({905, 50, 0}, 2);
      // This record hangs under the outsider, which makes it already linked. The kAlreadyLinked
      // case offers it to a second chain, which would give it two owners.
      CDaxLensMasterData* owned = Parsed({905, 50, 0}, 3).release();
      ASSERT_EQ(set.outsider->AddSameData(owned), 0u);
      for (std::size_t i = 0; i < c.members; ++i) {
        set.members.push_back(Parsed({905, 50, 0}, 10 + static_cast<std::uint32_t>(i)).release());
        ASSERT_EQ(c.other_data ? set.head->AddOtherData(set.members.back()) : set.head->AddSameData(set.members.back()),
                  0u);
      }
      for (std::size_t i = 0; i < c.run; ++i) {
        set.run.push_back(Parsed({905, 50, 0}, 20 + static_cast<std::uint32_t>(i)).release());
      }
      if (c.refused != kNone) {
        // The record that cannot join sits at index run / 2: in a run of 5 that is index 2, so two
        // records join before the refusal, and in a run of 1 none does.
        CDaxLensMasterData*& at = set.run[c.run / 2];
        // The record made for this slot has no other owner, so it is released before the slot is
        // overwritten.
        at->InternalRelease();
        at = c.refused == kNull ? nullptr : c.refused == kHead ? set.head.get() : owned;
      }
    }
    DaxResult one_by_one = kDaxOk;
    std::size_t joined = 0;
    for (CDaxLensMasterData* r : sets[0].run) {
      one_by_one = c.other_data ? sets[0].head->AddOtherData(r) : sets[0].head->AddSameData(r);
      // The run call stops at its first refusal, so the loop has to stop there as well. Going on
      // would link the records behind it and the two sets would differ.
      if (one_by_one != kDaxOk) break;
      ++joined;
    }
    // No case links 99 records, so the value shows that the run call writes its count even when
    // nothing joined. For an empty run the result is kDaxOk with a count of 0.
    std::size_t linked = 99;
    const DaxResult run = c.other_data ? sets[1].head->AddOtherDataRun(sets[1].run.data(), c.run, &linked)
                                       : sets[1].head->AddSameDataRun(sets[1].run.data(), c.run, &linked);
    EXPECT_EQ(run, one_by_one);
    EXPECT_EQ(linked, joined);
    // The chains, member by member, and every count.
    std::vector<std::uint32_t> counts[2];
    for (int k = 0; k < 2; ++k) {
      const CDaxLensMasterData* at = sets[k].head.get();
      for (; at != nullptr; at = c.other_data ? at->GetOtherDataChain() : at->GetSameDataChain()) {
        counts[k].push_back(at->GetLensInfo().entry_count);
      }
      // The outsider's count is compared too, as a refused join must not raise counts in the tree
      // that already owns the record.
      counts[k].push_back(sets[k].outsider->GetLensInfo().entry_count);
    }
    EXPECT_EQ(counts[0], counts[1]) << c.members << " + " << c.run;
    // The 2 stands for the head and the outsider. With 2 members and a run of 5 refused at index
    // 2, that makes 2 + 2 + 2 = 6 counts.
    EXPECT_EQ(counts[1].size(), 2 + c.members + joined);
    // What did not join stays the caller's.
    for (Set& set : sets) {
      for (std::size_t i = &set == &sets[0] ? joined : linked; i < set.run.size(); ++i) {
        CDaxLensMasterData* r = set.run[i];
        // The head belongs to its RecordPtr and a linked record to its chain, so releasing either
        // here would drop it twice. The rest of the run behind the refusal has no owner but this
        // loop.
        if (r != nullptr && r != set.head.get() && !r->IsLinked()) r->InternalRelease();
      }
    }
  }
}

// The observer is a plain function, so the total lives in a global that the test sets to 0 before
// it makes its records.
int g_destroyed = 0;
void CountDestroyed(std::uint32_t event, CDaxObject*, void*) {
  if (event == kObjectDestroyed) ++g_destroyed;
}

TEST_F(MasterLensData, LinksThatWouldOwnTwiceOrLoopAreRefused) {
  DaxObjectObserver* observer = RegisterObjectObserver(CountDestroyed, nullptr);
  g_destroyed = 0;
  {
    // The records live in an inner block so that the head is gone, and its tree with it, before
    // the total is checked.
    RecordPtr a = Parsed({905, 50, 0}, 1);
    CDaxLensMasterData* b = Parsed({905, 50, 0}, 2).release();
    CDaxLensMasterData* c = Parsed({905, 50, 0}, 3).release();
    EXPECT_EQ(a->AddSameData(nullptr), 96u);
    EXPECT_EQ(a->AddSameData(a.get()), 96u);
    EXPECT_EQ(a->AddVariant(a.get()), 96u);
    ASSERT_EQ(a->AddSameData(b), 0u);
    EXPECT_EQ(a->AddOtherData(b), 96u);  // already linked
    EXPECT_EQ(a->AddSameData(b), 96u);
    ASSERT_EQ(b->AddOtherData(c), 0u);
    EXPECT_EQ(c->AddSameData(a.get()), 96u);  // a's tree holds c: a loop
    // The count is 1 plus b. The refused links added nothing, and c joined b after b was already
    // linked, which does not reach up to a.
    EXPECT_EQ(a->GetLensInfo().entry_count, 2u);
  }
  EXPECT_EQ(g_destroyed, 3);  // each record once, with its head
  UnregisterObjectObserver(observer);
}

// These pointers refer to destroyed records and may be compared but not dereferenced.
std::vector<const CDaxObject*> g_destroyed_order;
void RecordDestroyed(std::uint32_t event, CDaxObject* object, void*) {
  if (event == kObjectDestroyed) g_destroyed_order.push_back(object);
}

// A head goes after its whole tree: the same-data chain's first member with
// everything under it, then the variant chain's, then the other-data
// chain's, each member after its own chains.
TEST_F(MasterLensData, TreeIsDestroyedChainByChainMemberAfterItsOwn) {
  RecordPtr head = Parsed({900, 420, 140}, 1);                      // kind 1
  CDaxLensMasterData* same1 = Parsed({900, 420, 140}, 2).release();
  CDaxLensMasterData* same2 = Parsed({900, 420, 140}, 3).release();
  CDaxLensMasterData* variant = Parsed({900, 420, 140, 1, 1, 1}, 4).release();  // kind 2
  CDaxLensMasterData* variant_same = Parsed({900, 420, 140, 1, 1, 1}, 5).release();
  CDaxLensMasterData* other1 = Parsed({900, 600, 200}, 6).release();
  CDaxLensMasterData* other2 = Parsed({900, 600, 200}, 7).release();
  CDaxLensMasterData* under_same1 = Parsed({900, 600, 200}, 8).release();
  ASSERT_EQ(head->AddSameData(same1), 0u);
  ASSERT_EQ(head->AddSameData(same2), 0u);
  ASSERT_EQ(same1->AddOtherData(under_same1), 0u);
  ASSERT_EQ(head->AddVariant(variant), 0u);
  ASSERT_EQ(head->AddVariant(variant_same), 0u);  // joins the variant's same data
  ASSERT_EQ(head->AddOtherData(other1), 0u);
  ASSERT_EQ(head->AddOtherData(other2), 0u);
  // The address is taken while the head still exists, because the expected order below needs it
  // after the reset.
  const CDaxLensMasterData* head_pointer = head.get();
  // The observer is registered once the tree is complete, so the list holds nothing but the
  // teardown.
  DaxObjectObserver* observer = RegisterObjectObserver(RecordDestroyed, nullptr);
  g_destroyed_order.clear();
  head.reset();
  UnregisterObjectObserver(observer);
  // A chain runs through its members, so same2 belongs to same1's own same-data chain and goes
  // before it, followed by under_same1 from same1's other-data chain. In the same way variant_same
  // goes before variant and other2 before other1.
  const std::vector<const CDaxObject*> expected = {same2, under_same1, same1, variant_same, variant,
                                                   other2, other1, head_pointer};
  EXPECT_EQ(g_destroyed_order, expected);
}

// Releasing one member from within the release of the one before would nest 20,000 levels and
// could exhaust the stack. The test passes by getting through the reset at its end.
TEST_F(MasterLensData, LongChainIsDestroyedWithoutDeepRecursion) {
  RecordPtr head = Parsed({905, 50, 0}, 1);
  CDaxLensMasterData* tail = head.get();
  const MasterFileHeader header = StandardMasterHeader(3900, 1);
  const std::vector<std::uint8_t> bytes = RecordBytes(MakeMasterRecord({905, 50, 0}), kBigEndian);
  for (int i = 0; i < 20000; ++i) {
    auto* record = new CDaxLensMasterData3900;
    ASSERT_EQ(record->ParseRecord(bytes.data(), bytes.size(), kBigEndian, header), 0u);
    // Appending through the head instead would pass all earlier members each time, about 200
    // million steps in total. The price is that the head's entry count does not follow, which this
    // test does not look at.
    ASSERT_EQ(tail->AddSameData(record), 0u);  // appended at the end of a chain of one: no walk
    tail = record;
  }
  head.reset();
}

TEST_F(MasterLensData, AssignCopiesValuesNotChains) {
  RecordPtr source = Parsed({900, 300, 100}, 7);
  source->AddSameData(Parsed({900, 300, 100}, 8).release());
  // This record is not parsed itself, so its tables, fields and dictionary index can come from
  // Assign alone. The chain stays behind because its members have one owner, the source.
  CDaxLensMasterData3900 copy;
  copy.Assign(*source);
  EXPECT_EQ(std::memcmp(&copy.Tables(), &source->Tables(), sizeof(MasterTables)), 0);
  EXPECT_EQ(copy.Fields().tele_end, 300u);
  EXPECT_EQ(copy.GetDictionaryIndex(), source->GetDictionaryIndex());
  EXPECT_EQ(copy.GetSameDataChain(), nullptr);
}

}  // namespace
