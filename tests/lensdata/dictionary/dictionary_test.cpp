/*
 * Covers the lens dictionary from its sources to its lookup: number fields and lines of the text
 * form, the built-in table, the scrambled store of fixed-size records, the filling of the global
 * dictionary and the shared lookup made from it. A fill happens when the dictionary is empty and
 * takes the text file before the store file, and the built-in records when neither is there. A
 * file that opens but yields nothing still replaces the built-in records. The tests clear the
 * dictionary around themselves because a filled one is left as it is.
 */
#include "lensdata/dictionary/lens_dictionary.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <set>
#include <string>
#include <tuple>

#include "lensdata/builtin_tables.h"
#include "lensdata/dictionary/dictionary_lookup.h"
#include "lensdata/dictionary/lens_dictionary_text.h"
#include "lensdata/store/store_paths.h"
#include "platform/file.h"
#include "tests/support/data_root.h"
#include "lensdata/store/store_file.h"

namespace {

namespace names = quvax::catalogue;
using quvax::testing::DataRoot;

LensDictionaryRecord Record(std::uint32_t id, std::uint32_t tele, std::uint32_t wide, const char* name,
                            std::uint32_t code = 0, std::uint32_t version = 0) {
  // Zeroed first, because some tests compare whole records with memcmp or write them out as bytes.
  // The tele end comes before the wide end in the arguments, as in a text line.
  LensDictionaryRecord r{};
  r.lens_id = id;
  r.tele_end = tele;
  r.wide_end = wide;
  r.flags = 0x1;
  r.open_fnumber = 4.0;
  // Copying one byte less than the field keeps the zero at its end, so even a name that is too
  // long stays terminated.
  std::strncpy(r.name, name, sizeof r.name - 1);
  r.data_code = code;
  r.data_version = version;
  return r;
}

LensRecordList ParseText(const std::string& text) {
  LensRecordList records;
  ParseLensDictionaryText(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), &records);
  return records;
}

TEST(ParseNumberField, Table) {
  // Only a lowercase x marks hexadecimal, and digits before it do not count: "1x5" is 5 and "0X1A"
  // is 0. A value beyond 32 bits ends at 0xFFFFFFFF instead of keeping its low bits, which for
  // 99999999999 would be 1215752191.
  const std::pair<const char*, std::uint32_t> cases[] = {
      {"0x1A", 26},      {" 42", 42},          {"12y3", 123},      {"abc", 0},          {"-1", 0xFFFFFFFF},
      {"0xff", 255},     {"0x", 0},            {" 0x4", 4},        {"\r1234\r", 1234},  {"+7", 7},
      {"4294967295", 0xFFFFFFFF}, {"99999999999", 0xFFFFFFFF}, {"0x1FFFFFFFF", 0xFFFFFFFF}, {"", 0},
      {"1x5", 5},        {"0X1A", 0},          {"7~", 7},
  };
  for (const auto& [field, value] : cases) EXPECT_EQ(ParseNumberField(field), value) << '"' << field << '"';
}

TEST(DictionaryText, RecordLinesAndTheirVariants) {
  const char* expected_name = "Sample lens";
  // Five spellings of one record: tabs or blanks around the numbers, a carriage return at the end
  // and fields after the seventh make no difference to the result.
  const std::string lines[] = {
      "900,300,100,0x4,4.0,Sample lens,1234",
      "900\t,300,\t100,0x4,4.0,Sample lens,1234\t",
      "900,300,100,0x4,4.0,Sample lens,1234\r",  // the carriage return ends up in the last number
      "900,300,100,0x4,4.0,Sample lens,1234,extra,fields",
      "900, 300, 100, 0x4, 4.0,Sample lens, 1234",
  };
  for (const std::string& line : lines) {
    // The last line of a text may lack its line feed and must still make a record.
    for (const char* ending : {"\n", ""}) {
      const LensRecordList records = ParseText(line + ending);
      ASSERT_EQ(records.size(), 1u) << line;
      const LensDictionaryRecord& r = records[0];
      // The data version stays 0 because this parser does not take an eighth field; only the
      // tools' reader does.
      EXPECT_EQ(std::tie(r.lens_id, r.tele_end, r.wide_end, r.flags, r.data_code, r.data_version),
                std::make_tuple(900u, 300u, 100u, 4u, 1234u, 0u))
          << line;
      EXPECT_DOUBLE_EQ(r.open_fnumber, 4.0);
      EXPECT_STREQ(r.name, expected_name) << line;
    }
  }
}

TEST(DictionaryText, LinesThatMakeNoRecord) {
  // A line is held to stricter rules than a single number field: "0x" and 99999999999 read as 0
  // and 0xFFFFFFFF in ParseNumberField, but here they cost the record. The length 32 is passed for
  // the line with the NUL because a string made from the literal alone would end there.
  const std::string lines[] = {
      "//900,300,100,0x4,4.0,Sample lens,1234",
      "/ comment,with,seven,comma,separated,words,here",
      "no comma at all",
      "900,300,100,0x4,4.0,Sample lens",                         // six fields
      "900,300,100,0x4,4.0,Sample lens,0x",                      // "0x" without digits
      "900,300,100,0x4,fast,Sample lens,1234",                   // F-number that does not read
      "900,300,100,0x4,4.0," + std::string(64, 'n') + ",1234",   // name too long for its field
      std::string("900,300,100,0x4,4.0,Sam\0ple,1234", 32),      // a NUL byte
      "99999999999,300,100,0x4,4.0,Sample lens,1234",            // lens id beyond 32 bits
  };
  for (const std::string& line : lines) EXPECT_TRUE(ParseText(line + "\n").empty()) << line;
  // A bad line costs only itself.
  const LensRecordList records = ParseText(lines[3] + "\n1,2,2,0x1,2.8,Kept,5\n" + lines[7]);
  ASSERT_EQ(records.size(), 1u);
  EXPECT_STREQ(records[0].name, "Kept");
  EXPECT_EQ(ParseText(std::string(63, 'x') + ",," + std::string(63, 'n')).size(), 0u);
}

// The tools' reader of what FormatLensText writes: the data version kept,
// every other line a whole record or the text refused at it.
TEST(WrittenLensText, VersionsAndTheFirstLineThatIsNoRecord) {
  // Lines are counted from 1, with comments and blank lines included, which leaves 0 free to mean
  // that the whole text was read. Records before the refused line are kept, so a false result can
  // come with a list that is not empty.
  struct Case {
    std::string text;
    std::size_t bad_line;  // 0: read whole
    std::size_t records;
  };
  const Case cases[] = {
      {FormatLensText({Record(1, 10, 10, "A", 5, 12), Record(2, 20, 20, "B", 6, 0x01000000)}), 0, 2},
      {"1,10,10,0x1,2.8,A,5\n", 0, 1},                       // no version: 0
      {"/ comment\n\n  \r\n1,10,10,0x1,2.8,A,5,3\r\n", 0, 1},  // comments and blank lines passed over
      {"1,10,10,0x1,2.8,A,5,3\nno comma at all\n", 2, 1},
      {"1,10,10,0x1,2.8,A,5,three\n", 1, 0},                 // a version that is no number
      {"1,10,10,0x1,2.8,A,5,3,extra\n", 1, 0},
      {"1,10,10,0x1,2.8,A\n", 1, 0},                         // six fields
      {"1,10,10,0x1,2.8,A,5x\n", 1, 0},                      // the library reads 5; the tools refuse it
      {"1,10,10,0x1,2.8,A,5\n1,10,10,0x1,fast,B,6", 2, 1},   // the last line without its line feed
  };
  for (const Case& c : cases) {
    LensRecordList records;
    // Starts at a number no case expects, so success has to set it to 0 and cannot just leave it
    // alone.
    std::size_t bad_line = 99;
    const bool read = ParseWrittenLensText(reinterpret_cast<const std::uint8_t*>(c.text.data()), c.text.size(),
                                           &records, &bad_line);
    EXPECT_EQ(read, c.bad_line == 0) << c.text;
    EXPECT_EQ(bad_line, c.bad_line) << c.text;
    EXPECT_EQ(records.size(), c.records) << c.text;
  }
  LensRecordList records;
  std::size_t bad_line = 0;
  // The second version needs more than 24 bits, so a version cut to fewer on its way through the
  // text would be noticed.
  const std::string text = FormatLensText({Record(1, 10, 10, "A", 5, 12), Record(2, 20, 20, "B", 6, 0x01000000)});
  ASSERT_TRUE(ParseWrittenLensText(reinterpret_cast<const std::uint8_t*>(text.data()), text.size(), &records, &bad_line));
  EXPECT_EQ(records[0].data_version, 12u);
  EXPECT_EQ(records[1].data_version, 0x01000000u);  // written and read as it stands
  // Formatting what was read gives the same text, so reading and writing lose nothing in either
  // direction.
  EXPECT_EQ(FormatLensText(records), text);
}

TEST(DictionaryText, NameOf63CharactersFits) {
  // The longest name allowed: 63 characters and the NUL fill the 64-byte field. One more character
  // refuses the line, as the test of unusable lines shows.
  const std::string name(63, 'n');
  const LensRecordList records = ParseText("1,2,2,0x1,2.8," + name + ",5");
  ASSERT_EQ(records.size(), 1u);
  EXPECT_EQ(std::string(records[0].name), name);
}

TEST(BuiltinTable, ShapeOfTheCatalogue) {
  LensRecordList all, coded;
  CopyBuiltinLensTable(&all, true);
  CopyBuiltinLensTable(&coded, false);
  // The flag decides whether 94 further records are copied: 308 with it and 214 without.
  EXPECT_EQ(all.size(), 308u);
  EXPECT_EQ(coded.size(), 214u);
  std::set<std::uint32_t> ids;
  std::set<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t>> keys;
  for (const LensDictionaryRecord& r : all) {
    ids.insert(r.lens_id);
    // A lens id alone does not name a record: 308 records share 239 ids. Only id, tele end and
    // wide end together are unique, so a lookup needs the three of them.
    keys.insert({r.lens_id, r.tele_end, r.wide_end});
    EXPECT_LE(std::strlen(r.name), 32u);
    EXPECT_GE(r.open_fnumber, 1.0);
    EXPECT_LE(r.open_fnumber, 11.0);
    EXPECT_LE(r.wide_end, r.tele_end);
  }
  EXPECT_EQ(ids.size(), 239u);
  EXPECT_EQ(keys.size(), 308u);
  // Appended behind what the list holds.
  LensRecordList list{Record(1, 2, 2, "first")};
  CopyBuiltinLensTable(&list, false);
  // The one record already there plus the 214 copied; the copy must not clear the list it is
  // given.
  ASSERT_EQ(list.size(), 215u);
  EXPECT_STREQ(list[0].name, "first");
}

TEST(FixDictionaryNames, OnlyTheExactNameIsReplaced) {
  const std::string fixed = names::kDictionaryFixedName;
  // The neighbours are a name with something added and a name without its first character, so
  // neither a match of the beginning nor one of the end is enough for a replacement.
  LensRecordList list{Record(1, 2, 2, fixed.c_str()), Record(2, 2, 2, (fixed + " +").c_str()),
                      Record(3, 2, 2, fixed.substr(1).c_str())};
  FixDictionaryNames(&list);
  EXPECT_STREQ(list[0].name, names::kCombinedModelName);
  EXPECT_EQ(std::string(list[1].name), fixed + " +");
  EXPECT_EQ(std::string(list[2].name), fixed.substr(1));
}

TEST(LensStore, WholeRecordsOnly) {
  const LensRecordList records{Record(1, 50, 50, "one", 11, 10), Record(2, 85, 85, "two", 12, 15),
                               Record(3, 200, 70, "three", 13, 1)};
  std::vector<std::uint8_t> file = quvax::store::MakeLensStore(records);
  // A store is a 16-byte header and 112 bytes for each record, here 352 bytes.
  ASSERT_EQ(file.size(), 16u + 3 * 112);
  // A rest of 50 bytes after the records is ignored, and must not shift the scrambling of the body.
  std::vector<std::uint8_t> body(file.begin() + 16, file.end());
  // The same call scrambles and unscrambles. The body is opened, lengthened and scrambled again as
  // a whole, so the additional bytes are covered by the scrambling as in a file written that way.
  quvax::store::ScrambleWhole(&body);
  body.insert(body.end(), 50, 0xEE);
  quvax::store::ScrambleWhole(&body);
  // The header is left at zero, and the read below still succeeds: its contents are not tested,
  // only its length is needed.
  std::vector<std::uint8_t> with_rest(16, 0);
  with_rest.insert(with_rest.end(), body.begin(), body.end());
  LensRecordList read;
  ASSERT_TRUE(quvax::store::ReadLensStore(with_rest, &read));
  ASSERT_EQ(read.size(), 3u);
  EXPECT_STREQ(read[2].name, "three");
  EXPECT_EQ(read[1].data_version, 15u);

  LensRecordList none;
  std::vector<std::uint8_t> short_file(15, 0), header_only(16, 0);
  // A header that is not complete is an error, while a header alone is a valid store of no
  // records.
  EXPECT_FALSE(DecodeLensStore(&short_file, 15, &none));
  EXPECT_TRUE(DecodeLensStore(&header_only, 16, &none));
  EXPECT_TRUE(none.empty());
  // Only what the read delivered counts, however long the file says it is.
  EXPECT_TRUE(DecodeLensStore(&file, 16 + 112 + 100, &none));
  // The read delivered 228 bytes: the header, one record and 100 bytes of the second, which is
  // less than 112 and is dropped, although the vector holds it whole.
  EXPECT_EQ(none.size(), 1u);
  EXPECT_STREQ(none[0].name, "one");
}

TEST(LensStore, UnterminatedNameIsCutInsideItsField) {
  std::vector<std::uint8_t> body;
  LensDictionaryRecord r = Record(7, 50, 50, "");
  // Fills the field to its last byte, so no NUL is left. The reader must put one into byte 63,
  // which costs the last character and leaves 63.
  std::memset(r.name, 'N', sizeof r.name);
  WriteLensDictionaryRecord(r, &body);
  quvax::store::ScrambleWhole(&body);
  std::vector<std::uint8_t> file(16, 0);
  file.insert(file.end(), body.begin(), body.end());
  LensRecordList read;
  ASSERT_TRUE(quvax::store::ReadLensStore(file, &read));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(std::strlen(read[0].name), 63u);
}

class DictionaryFill : public ::testing::Test {
 protected:
  // A fill does nothing when records are present, so leftovers from another test would hide the
  // source that is being tested.
  void SetUp() override { LensDictionary().clear(); }
  void TearDown() override { LensDictionary().clear(); }
  DataRoot root_;
};

TEST_F(DictionaryFill, BuiltinRecordsWhenTheFolderHasNone) {
  EnsureLensDictionary();
  LensRecordList builtin;
  CopyBuiltinLensTable(&builtin, true);
  // The fill corrects the names after copying the table, so the expected list needs the same step
  // before the comparison.
  FixDictionaryNames(&builtin);
  ASSERT_EQ(LensDictionary().size(), builtin.size());
  // Compares the records byte for byte, in order, including the unused bytes behind the names.
  EXPECT_EQ(std::memcmp(LensDictionary().data(), builtin.data(), builtin.size() * sizeof builtin[0]), 0);
  bool combined = false;
  for (const auto& r : LensDictionary()) combined |= std::strcmp(r.name, names::kCombinedModelName) == 0;
  EXPECT_TRUE(combined);
}

TEST_F(DictionaryFill, StoreFileReplacesTheBuiltinRecords) {
  // Lens ids from 900 up and short names make it plain that the records came from this file; the
  // count of three shows that the built-in table was not added to them.
  root_.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore({Record(900, 300, 100, "a", 1, 10),
                                                                     Record(901, 50, 50, "b", 2, 15),
                                                                     Record(902, 85, 85, "c", 3, 1)}));
  EnsureLensDictionary();
  ASSERT_EQ(LensDictionary().size(), 3u);
  EXPECT_EQ(LensDictionary()[0].lens_id, 900u);
  EXPECT_EQ(LensDictionary()[2].data_version, 1u);
  EnsureLensDictionary();  // filled once: nothing is appended again
  EXPECT_EQ(LensDictionary().size(), 3u);
}

TEST_F(DictionaryFill, TextFormWinsAndMayLeaveItEmpty) {
  // Both files are present, and the single record must come from the text: its records replace
  // those of the store and are not appended.
  root_.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore({Record(900, 300, 100, "a")}));
  root_.Write(kLensDictionaryTextPath, std::string("1,2,2,0x1,2.8,From text,5\n"));
  EnsureLensDictionary();
  ASSERT_EQ(LensDictionary().size(), 1u);
  EXPECT_STREQ(LensDictionary()[0].name, "From text");

  // Needed before the second fill, which would otherwise find a record and do nothing.
  LensDictionary().clear();
  // An empty text file still counts as the source, so neither the store nor the built-in table
  // steps in for it.
  root_.Write(kLensDictionaryTextPath, std::string());
  EnsureLensDictionary();
  EXPECT_TRUE(LensDictionary().empty());
}

// A read that fails in a file that opened is not reported: the fill goes on
// with what the read delivered, so a store whose read fails still replaces
// the built-in records (by none), and the next fill reads it again.
TEST_F(DictionaryFill, FailedReadsKeepWhatTheyDelivered) {
  root_.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore({Record(900, 300, 100, "a"),
                                                                     Record(901, 50, 50, "b")}));
  quvax::platform::FailReadForTesting(1);  // the store's
  EnsureLensDictionary();
  EXPECT_TRUE(LensDictionary().empty());
  // The injected failure applies to one read only, and the dictionary is still empty, so this call
  // tries again and gets both records.
  EnsureLensDictionary();
  EXPECT_EQ(LensDictionary().size(), 2u);

  LensDictionary().clear();
  root_.Write(kLensDictionaryTextPath, std::string("1,2,2,0x1,2.8,From text,5\n"));
  // The store is read first and delivers its two records. The text file did open, so it still
  // replaces them, and with its read failed it leaves nothing.
  quvax::platform::FailReadForTesting(2);  // the text form's, after the store's
  EnsureLensDictionary();
  EXPECT_TRUE(LensDictionary().empty());
  quvax::platform::FailReadForTesting(0);
  EnsureLensDictionary();
  ASSERT_EQ(LensDictionary().size(), 1u);
  EXPECT_STREQ(LensDictionary()[0].name, "From text");
}

TEST_F(DictionaryFill, StoreShorterThanItsHeaderLeavesItEmpty) {
  // Ten bytes are less than the 16-byte header, so decoding fails, but the file exists and the
  // built-in table is therefore not used.
  root_.Write(kLensDictionaryStorePath, std::string(10, 'x'));
  EnsureLensDictionary();
  EXPECT_TRUE(LensDictionary().empty());
}

}  // namespace

namespace {

// The lookup every reader shares: the first record of a lens and of a data
// code (all 32 bits of it), made again after any change of the dictionary,
// also one that leaves its size and its storage as they were.
TEST(SharedDictionaryLookup, FirstRecordsOfTheDictionaryAsItStands) {
  // Lens 7 and data code 40 occur twice, at 0 and 2, and the first must win. The code 0x1002C has
  // 0x2C in its low half, so a lookup that kept 16 bits would wrongly find it under 0x2C.
  LensDictionary() = {Record(7, 50, 50, "A", 40, 11), Record(8, 70, 24, "B", 41, 12), Record(7, 50, 50, "C", 40, 13),
                      Record(9, 85, 85, "D", 0x1002C, 14), Record(0x10007, 50, 50, "E", 42, 15)};
  const std::shared_ptr<const DictionaryLookup> first = SharedDictionaryLookup();
  EXPECT_EQ(SharedDictionaryLookup(), first);  // made once
  // The tele end is given before the wide end; for lens 8 the swapped pair 24 and 70 finds
  // nothing, so the lookup does not sort the ends itself.
  const struct {
    std::uint16_t id, tele, wide;
    std::int32_t index;
  } lenses[] = {{7, 50, 50, 0}, {8, 70, 24, 1}, {9, 85, 85, 3}, {8, 24, 70, -1}, {6, 50, 50, -1}};
  for (const auto& lens : lenses) EXPECT_EQ(first->Find(lens.id, lens.tele, lens.wide), lens.index) << lens.id;
  const std::pair<std::uint32_t, std::int32_t> codes[] = {{40, 0}, {41, 1}, {0x1002C, 3}, {0x2C, -1}, {42, 4}, {43, -1}};
  for (const auto& [code, index] : codes) EXPECT_EQ(first->FindDataCode(code), index) << code;

  const LensDictionaryRecord* storage = LensDictionaryRecords().data();
  LensDictionary() = {Record(8, 70, 24, "B", 41, 12), Record(7, 50, 50, "A", 43, 11), Record(7, 50, 50, "C", 40, 13),
                      Record(9, 85, 85, "D", 0x1002C, 14), Record(0x10007, 50, 50, "E", 42, 15)};
  // The assignment put five new records into the same storage. Neither the address nor the size
  // shows the change, and a lookup that relied on those would stay out of date.
  ASSERT_EQ(LensDictionaryRecords().data(), storage);
  const std::shared_ptr<const DictionaryLookup> second = SharedDictionaryLookup();
  // Lens 7 moved from index 0 to 1. Its first record now has code 43, so code 40 is first met at
  // index 2.
  EXPECT_EQ(second->Find(7, 50, 50), 1);
  EXPECT_EQ(second->FindDataCode(40), 2);
  EXPECT_EQ(second->FindDataCode(43), 1);
  EXPECT_EQ(first->FindDataCode(40), 0);  // a lookup held stays as it was made
  // Leaves the global dictionary empty for the tests that follow.
  LensDictionary().clear();
}

}  // namespace
