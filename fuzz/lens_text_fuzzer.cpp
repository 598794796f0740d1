// Fuzz target: the text form of the dictionary ("LensDictionary.txt") parsed
// from memory. Lines are independent: read one by one they give the same
// records as the whole text, so a bad line can cost only itself.
#include <algorithm>
#include <cstring>

#include "fuzz/support/fuzz_support.h"
#include "lensdata/dictionary/lens_dictionary_text.h"
#include "lensdata/store/store_file.h"

namespace {

LensRecordList Parse(const std::uint8_t* data, std::size_t size) {
  // An exact copy on the heap: a read past its end is caught.
  const std::vector<std::uint8_t> text(data, data + size);
  LensRecordList records;
  ParseLensDictionaryText(text.data(), text.size(), &records);
  return records;
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  const std::string records = FormatLensText(BuiltinRecords(6));
  return {
      {"builtin-6", Bytes(records)},
      {"comments-and-blanks", Bytes("// id,tele,wide,flags,F,name,code\n\n/x,1,2,3,4,5,6\n" + records)},
      {"tabs-and-returns", Bytes("900\t,300,\t100,0x4,4.0,Sample lens,1234\r\n1, 2, 2, 0x1, 2.8,Kept,5\r\n")},
      {"bad-fields", Bytes("900,300,100,0x4,4.0,Short\n900,300,100,0x,4.0,No digits,1\n"
                           "900,300,100,0x4,fast,Not a number,1\n99999999999,1,1,1,1.0,Too big,1\n" +
                           std::string("1,2,2,0x1,2.8,") + std::string(64, 'n') + ",5\n")},
      {"nul-and-no-newline", Bytes(std::string("1,2,2,0x1,2.8,Na") + '\0' + "me,5\n1,2,2,0x1,1e308,Last,0x7")},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const LensRecordList records = Parse(data, size);
  QUVAX_FUZZ_CHECK(records.size() <= static_cast<std::size_t>(std::count(data, data + size, '\n')) + 1);
  for (const LensDictionaryRecord& r : records) QUVAX_FUZZ_CHECK(strnlen(r.name, sizeof r.name) < sizeof r.name);
  LensRecordList by_line;
  for (std::size_t start = 0; start <= size;) {
    const std::uint8_t* end = std::find(data + start, data + size, '\n');
    const auto length = static_cast<std::size_t>(end - (data + start));
    const LensRecordList line = Parse(data + start, length);
    by_line.insert(by_line.end(), line.begin(), line.end());
    start += length + 1;
  }
  QUVAX_FUZZ_CHECK(quvax::fuzz::SameRecords(records, by_line));
  return 0;
}
