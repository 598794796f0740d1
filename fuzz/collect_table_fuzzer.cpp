// Fuzz target: the collect table's readers. The input is parsed from memory
// as the unscrambled text and, line by line, by ParseCollectLine; then it is
// scrambled as a whole into ".000C.bin" under the temporary data root and
// loaded: the table is the rows the text gives, or the built-in rows when it
// gives none.
#include <cstring>

#include "fuzz/support/fuzz_support.h"
#include "lensdata/builtin_tables.h"
#include "lensdata/zta/collect_table.h"
#include "lensdata/store/store_paths.h"
#include "lensdata/store/store_file.h"

namespace {

std::string Line(int first) {
  CollectRecord row{};
  for (int f = 0; f < kCollectFieldCount; ++f) row.fields[f] = first + f;
  return FormatCollectLine(row);
}

bool SameRows(const CollectRecordList& a, const CollectRecordList& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  const std::string heading = "lens,source,extender,second,item,camera,tele,wide,v8,v9,v10,a,b,c,d,e,f,g,h,i,j\n";
  return {
      {"two-rows", Bytes(heading + Line(1) + "\n" + Line(100) + "\n")},
      {"no-final-newline", Bytes(heading + Line(-5))},
      {"short-line-and-blanks", Bytes(heading + "1,2,3\n  +7, -8 ,x9," + Line(3).substr(6) + "\r\n")},
      {"heading-only", Bytes(heading)},
      {"huge-numbers", Bytes(heading + "99999999999999999999," + Line(0).substr(2) + "\n")},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // An exact heap copy: a read past its end is caught.
  const std::vector<std::uint8_t> text(data, data + size);
  CollectRecordList rows;
  ParseCollectText(text.data(), text.size(), &rows);
  QUVAX_FUZZ_CHECK(rows.size() <= size / (kCollectFieldCount - 1));

  // Every line on its own, in an exact copy of its bytes.
  CollectRecordList by_line;
  std::size_t start = 0;
  bool heading = true;
  while (start < size) {
    const auto* end = static_cast<const std::uint8_t*>(std::memchr(data + start, '\n', size - start));
    const std::size_t stop = end != nullptr ? static_cast<std::size_t>(end - data) : size;
    if (end == nullptr && heading) break;  // no heading line: no rows
    const std::vector<char> line(data + start, data + stop);
    CollectRecord row{};
    if (!heading && ParseCollectLine(line.data(), line.size(), &row)) by_line.push_back(row);
    heading = false;
    start = stop + 1;
  }
  QUVAX_FUZZ_CHECK(SameRows(rows, by_line));

  const quvax::testing::DataRoot& root = quvax::fuzz::FreshDataRoot();
  std::vector<std::uint8_t> file = text;
  quvax::store::ScrambleWhole(&file);
  root.Write(kCollectStorePath, file);
  LoadCollectTable();
  if (!rows.empty()) {
    QUVAX_FUZZ_CHECK(SameRows(CollectTable(), rows));
  } else {
    QUVAX_FUZZ_CHECK(CollectTable().size() == quvax::catalogue::kBuiltinCollectRowCount);
  }
  CollectTable().clear();
  return 0;
}
