#include "interface/lens_list_store.h"

#include <cstring>
#include <string>
#include <string_view>
#include <set>
#include <tuple>
#include <utility>

#include "framework/whole_file.h"

namespace {

constexpr std::uint32_t kNewerMountCategory = 0x200;
constexpr std::uint32_t kSwappedVersionOne = 0x01000000;

std::string_view Name(const LensDictionaryRecord& record) {
  return std::string_view(record.name, strnlen(record.name, sizeof record.name));
}

std::uint32_t BaseFocal(std::uint32_t focal, std::uint32_t factor) { return focal * 10 / factor; }

int CompareNames(const LensDictionaryRecord& a, const LensDictionaryRecord& b) {
  // Unsigned bytes up to the terminator; string_view compares char_traits<char>,
  // which is unsigned-byte order for the compare the order needs.
  const std::string_view x = Name(a);
  const std::string_view y = Name(b);
  const std::size_t n = x.size() < y.size() ? x.size() : y.size();
  const int c = std::memcmp(x.data(), y.data(), n);
  if (c != 0) return c;
  return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
}

}  // namespace

std::uint32_t ExtenderFactor(const LensDictionaryRecord& record) {
  if ((record.flags & kLensFlagExtender14x) != 0 || Name(record).find("+KRV") != std::string_view::npos) return 14;
  if ((record.flags & kLensFlagExtender2x) != 0) return 20;
  return 10;
}

bool LessLensDictionaryRecord(const LensDictionaryRecord& a, const LensDictionaryRecord& b) {
  const std::uint32_t category_a = a.flags & kLensCategoryMask;
  const std::uint32_t category_b = b.flags & kLensCategoryMask;
  if (category_a != category_b) return category_a < category_b;
  const std::uint32_t factor_a = ExtenderFactor(a);
  const std::uint32_t factor_b = ExtenderFactor(b);
  if ((category_a & kNewerMountCategory) != 0 && CompareNames(a, b) == 0 && factor_a != factor_b) {
    return factor_a < factor_b;
  }
  const std::uint32_t wide_a = BaseFocal(a.wide_end, factor_a);
  const std::uint32_t wide_b = BaseFocal(b.wide_end, factor_b);
  if (wide_a != wide_b) return wide_a < wide_b;
  if (a.lens_id != b.lens_id) {
    const std::uint32_t tele_a = BaseFocal(a.tele_end, factor_a);
    const std::uint32_t tele_b = BaseFocal(b.tele_end, factor_b);
    if (tele_a != tele_b) return tele_a < tele_b;
  }
  const int names = CompareNames(a, b);
  if (names != 0) return names < 0;
  if (a.open_fnumber != b.open_fnumber) return a.open_fnumber < b.open_fnumber;
  return factor_a < factor_b;
}

void SortLensList(LensRecordList* list) {
  const std::size_t n = list->size();
  if (n < 2) return;
  LensRecordList scratch(n);
  LensRecordList* from = list;
  LensRecordList* to = &scratch;
  // Bottom-up merge: every index is computed from n and the run width, so
  // no answer of the comparison can send it out of range.
  for (std::size_t width = 1; width < n; width *= 2) {
    for (std::size_t left = 0; left < n; left += 2 * width) {
      const std::size_t middle = left + width < n ? left + width : n;
      const std::size_t right = left + 2 * width < n ? left + 2 * width : n;
      std::size_t i = left, j = middle, k = left;
      while (i < middle && j < right) (*to)[k++] = LessLensDictionaryRecord((*from)[j], (*from)[i]) ? (*from)[j++] : (*from)[i++];
      while (i < middle) (*to)[k++] = (*from)[i++];
      while (j < right) (*to)[k++] = (*from)[j++];
    }
    std::swap(from, to);
  }
  if (from != list) *list = std::move(*from);
}

std::uint32_t LoadLensListFile(const char* path, LensRecordList* list, bool keep_all) {
  WholeFile file;
  if (ReadWholeFile(path, &file) == kDaxOk) {
    list->clear();
    LensRecordList read;
    // A file shorter than its header has no body: the list stays empty.
    DecodeLensStore(&file.bytes, file.delivered, &read);
    for (LensDictionaryRecord& record : read) {
      if (record.data_code == 0 && !keep_all) continue;
      // Version 1 written in the other byte order.
      if (record.data_version == kSwappedVersionOne) record.data_version = 1;
      list->push_back(record);
    }
  }
  FixDictionaryNames(list);
  SortLensList(list);
  return 0;
}

std::uint32_t RemoveDuplicateLensRecords(LensRecordList* list) {
  // A record goes when an earlier kept record shares its (lens id, data code)
  // or its (name, flags, data code): with the kept keys in two sets this is
  // one pass instead of a comparison of every pair.
  std::set<std::pair<std::uint32_t, std::uint32_t>> id_codes;
  std::set<std::tuple<std::string_view, std::uint32_t, std::uint32_t>> name_keys;
  LensRecordList kept_records;
  kept_records.reserve(list->size());
  for (const LensDictionaryRecord& record : *list) {
    const auto id_code = std::make_pair(record.lens_id, record.data_code);
    if (id_codes.count(id_code) != 0) continue;
    if (name_keys.count({Name(record), record.flags, record.data_code}) != 0) continue;
    kept_records.push_back(record);
    // Keys view the kept copy, which does not move: the room was reserved.
    id_codes.insert(id_code);
    name_keys.insert({Name(kept_records.back()), record.flags, record.data_code});
  }
  *list = std::move(kept_records);
  return 0;
}

const LensDictionaryRecord* FindLensRecord(const LensRecordList& list, std::uint32_t lens_id, std::uint32_t wide,
                                           std::uint32_t tele) {
  for (const LensDictionaryRecord& record : list) {
    if (record.lens_id == lens_id && record.wide_end == wide && record.tele_end == tele) return &record;
  }
  return nullptr;
}
