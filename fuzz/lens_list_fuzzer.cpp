// Fuzz target: the lens list reader. The input is written as a dictionary
// store file under the temporary data root and loaded with LoadLensListFile;
// the same bytes, cut into whole records, are sorted and stripped of
// duplicates in memory. The order is no strict weak ordering for every set
// of records, so the sort is only held to ending, staying in bounds and
// answering a permutation of what it was given.
//
// Input: one byte of options (bit 0 keep_all), then the store file.
#include <algorithm>
#include <cstring>

#include "fuzz/support/fuzz_support.h"
#include "lensdata/dictionary/lens_list_store.h"
#include "lensdata/store/store_paths.h"
#include "lensdata/store/store_file.h"

namespace {

// Records as bytes, so that a permutation check needs no order of its own.
std::vector<std::vector<std::uint8_t>> AsBytes(const LensRecordList& list) {
  std::vector<std::vector<std::uint8_t>> out;
  for (const LensDictionaryRecord& r : list) {
    const auto* p = reinterpret_cast<const std::uint8_t*>(&r);
    out.emplace_back(p, p + sizeof r);
  }
  std::sort(out.begin(), out.end());
  return out;
}

bool IsPermutation(const LensRecordList& a, const LensRecordList& b) { return AsBytes(a) == AsBytes(b); }

void SortInMemory(const std::uint8_t* data, std::size_t size) {
  LensRecordList records(size / kLensDictionaryRecordSize);
  if (!records.empty()) std::memcpy(records.data(), data, records.size() * kLensDictionaryRecordSize);
  // Every record once, compared with itself and its neighbour: no answer may crash.
  for (std::size_t i = 0; i < records.size(); ++i) {
    (void)LessLensDictionaryRecord(records[i], records[i]);
    if (i + 1 < records.size()) (void)LessLensDictionaryRecord(records[i], records[i + 1]);
  }
  LensRecordList sorted = records;
  SortLensList(&sorted);
  QUVAX_FUZZ_CHECK(IsPermutation(sorted, records));

  LensRecordList unique = sorted;
  QUVAX_FUZZ_CHECK(RemoveDuplicateLensRecords(&unique) == 0);
  QUVAX_FUZZ_CHECK(unique.size() <= sorted.size());
  QUVAX_FUZZ_CHECK(sorted.empty() || !unique.empty());
  // What stays is a subsequence of the list, in its order, and no two kept
  // records share a lens id and data code.
  std::size_t at = 0;
  for (const LensDictionaryRecord& r : unique) {
    while (at < sorted.size() && std::memcmp(&sorted[at], &r, sizeof r) != 0) ++at;
    QUVAX_FUZZ_CHECK(at < sorted.size());
    ++at;
  }
  for (std::size_t i = 0; i < unique.size() && unique.size() <= 64; ++i) {
    for (std::size_t j = i + 1; j < unique.size(); ++j) {
      QUVAX_FUZZ_CHECK(unique[i].lens_id != unique[j].lens_id || unique[i].data_code != unique[j].data_code);
    }
  }
}

std::vector<std::uint8_t> Input(std::uint8_t options, const std::vector<std::uint8_t>& file) {
  std::vector<std::uint8_t> input{options};
  input.insert(input.end(), file.begin(), file.end());
  return input;
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  using quvax::store::MakeLensStore;
  LensRecordList records = BuiltinRecords(6);
  LensRecordList doubled = records;
  doubled.insert(doubled.end(), records.begin(), records.end());
  doubled[1].data_code = 0;
  doubled[2].data_version = 0x01000000;
  doubled[3].open_fnumber = -0.0;
  std::memset(doubled[4].name, 'N', sizeof doubled[4].name);
  return {
      {"builtin-6", Input(0, MakeLensStore(records))},
      {"builtin-6-keep-all", Input(1, MakeLensStore(records))},
      {"duplicates-and-oddities", Input(1, MakeLensStore(doubled))},
      {"header-only", Input(0, std::vector<std::uint8_t>(kLensStoreHeaderSize, 0))},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const bool keep_all = (data[0] & 1) != 0;
  const std::vector<std::uint8_t> file(data + 1, data + size);
  const quvax::testing::DataRoot& root = quvax::fuzz::FreshDataRoot();
  root.Write(kLensDictionaryStorePath, file);

  LensRecordList list(1);  // replaced when the file opens
  QUVAX_FUZZ_CHECK(LoadLensListFile(kLensDictionaryStorePath, &list, keep_all) == 0);
  const std::size_t body = file.size() > kLensStoreHeaderSize ? file.size() - kLensStoreHeaderSize : 0;
  QUVAX_FUZZ_CHECK(list.size() <= body / kLensDictionaryRecordSize);
  for (const LensDictionaryRecord& r : list) {
    QUVAX_FUZZ_CHECK(std::memchr(r.name, 0, sizeof r.name) != nullptr);
    QUVAX_FUZZ_CHECK(keep_all || r.data_code != 0);
  }
  // The records the file holds, unscrambled, exercise the order directly.
  if (body != 0) {
    LensRecordList decoded;
    quvax::store::ReadLensStore(file, &decoded);
    SortInMemory(reinterpret_cast<const std::uint8_t*>(decoded.data()), decoded.size() * kLensDictionaryRecordSize);
  }
  // And the raw bytes as records, names unterminated and all.
  SortInMemory(data + 1, size - 1);
  return 0;
}
