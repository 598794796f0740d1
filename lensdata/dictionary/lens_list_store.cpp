#include "lensdata/dictionary/lens_list_store.h"

#include <algorithm>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>

#include "lensdata/store/store_file.h"

namespace {

constexpr std::uint32_t kNewerMountCategory = 0x200;
constexpr std::uint32_t kSwappedVersionOne = 0x01000000;

std::string_view Name(const LensDictionaryRecord& record) {
  return std::string_view(record.name, strnlen(record.name, sizeof record.name));
}

std::uint32_t BaseFocal(std::uint32_t focal, std::uint32_t factor) { return focal * 10 / factor; }

}  // namespace

std::uint32_t ExtenderFactor(const LensDictionaryRecord& record) {
  if ((record.flags & kLensFlagExtender14x) != 0 || Name(record).find("+KRV") != std::string_view::npos) return 14;
  if ((record.flags & kLensFlagExtender2x) != 0) return 20;
  return 10;
}

namespace {

// What the order looks at in a record, worked out once per record rather
// than once per comparison. Packed: a sort holds two of these per record,
// more than the record itself at the sizes a dictionary reaches. A name
// longer than its head is read from its record, found by the index.
struct OrderKey {
  std::uint16_t category;  // the flags' low 16 bits
  std::uint8_t factor;     // 10, 14 or 20
  std::uint8_t name_size;  // at most 63
  std::uint32_t base_wide;
  std::uint32_t base_tele;
  std::uint32_t lens_id;
  std::uint32_t index;  // the record's place in the list before sorting
  std::uint64_t name_head[2];  // the name's first 16 bytes, most significant first: most names differ there
  double open_fnumber;
};
static_assert(sizeof(OrderKey) == 48, "a sort key stays packed");

OrderKey KeyOf(const LensDictionaryRecord& r, std::uint32_t index) {
  const std::uint32_t factor = ExtenderFactor(r);
  const std::string_view name = Name(r);
  OrderKey key{static_cast<std::uint16_t>(r.flags & kLensCategoryMask),
               static_cast<std::uint8_t>(factor),
               static_cast<std::uint8_t>(name.size()),
               BaseFocal(r.wide_end, factor),
               BaseFocal(r.tele_end, factor),
               r.lens_id,
               index,
               {0, 0},
               r.open_fnumber};
  for (std::size_t i = 0; i < 16; ++i) {
    const std::uint64_t byte = i < name.size() ? static_cast<unsigned char>(name[i]) : 0;
    key.name_head[i / 8] = (key.name_head[i / 8] << 8) | byte;
  }
  return key;
}

int CompareNames(std::string_view x, std::string_view y) {
  const std::size_t n = x.size() < y.size() ? x.size() : y.size();
  const int c = n != 0 ? std::memcmp(x.data(), y.data(), n) : 0;  // memcmp compares unsigned bytes
  if (c != 0) return c;
  return x.size() < y.size() ? -1 : (x.size() > y.size() ? 1 : 0);
}

// The order, with the names compared by Names (bytes, or ranks).
template <typename Names>
bool Less(const OrderKey& a, const OrderKey& b, Names compare_names) {
  if (a.category != b.category) return a.category < b.category;
  int names = 2;  // not compared yet
  if ((a.category & kNewerMountCategory) != 0 && a.factor != b.factor && (names = compare_names(a, b)) == 0) {
    return a.factor < b.factor;
  }
  if (a.base_wide != b.base_wide) return a.base_wide < b.base_wide;
  if (a.lens_id != b.lens_id && a.base_tele != b.base_tele) return a.base_tele < b.base_tele;
  if (names == 2) names = compare_names(a, b);
  if (names != 0) return names < 0;
  // An F-number that is no number is smaller than none and larger than none.
  if (a.open_fnumber < b.open_fnumber) return true;
  if (b.open_fnumber < a.open_fnumber) return false;
  return a.factor < b.factor;
}

// The names by their bytes, records[key.index] holding the key's record.
struct ByBytes {
  const LensDictionaryRecord* const* records;
  int operator()(const OrderKey& a, const OrderKey& b) const {
    // Bytes past a name's end count as 0 in the heads, which orders a prefix
    // first exactly as the full comparison does.
    for (int i = 0; i < 2; ++i) {
      if (a.name_head[i] != b.name_head[i]) return a.name_head[i] < b.name_head[i] ? -1 : 1;
    }
    if (a.name_size <= 16 || b.name_size <= 16) return a.name_size < b.name_size ? -1 : (a.name_size > b.name_size ? 1 : 0);
    return CompareNames(std::string_view(records[a.index]->name + 16, a.name_size - 16u),
                        std::string_view(records[b.index]->name + 16, b.name_size - 16u));
  }
};

}  // namespace

bool LessLensDictionaryRecord(const LensDictionaryRecord& a, const LensDictionaryRecord& b) {
  const LensDictionaryRecord* const records[2] = {&a, &b};
  return Less(KeyOf(a, 0), KeyOf(b, 1), ByBytes{records});
}

std::vector<std::uint32_t> SortedLensOrder(const std::vector<const LensDictionaryRecord*>& records) {
  const std::size_t n = records.size();
  std::vector<OrderKey> keys;
  keys.reserve(n);
  for (std::size_t i = 0; i < n; ++i) keys.push_back(KeyOf(*records[i], static_cast<std::uint32_t>(i)));
  const ByBytes by_bytes{records.data()};
  auto less = [&](const OrderKey& a, const OrderKey& b) { return Less(a, b, by_bytes); };

  // A merge sort that moves the keys themselves (sequential memory, no
  // lookups through indexes), after a guarded insertion sort of short
  // blocks. Every index is bounded by n and the block edges, so no answer of
  // the comparison can send one out of range.
  constexpr std::size_t kBlock = 16;
  for (std::size_t start = 0; start < n; start += kBlock) {
    const std::size_t stop = start + kBlock < n ? start + kBlock : n;
    for (std::size_t i = start + 1; i < stop; ++i) {
      OrderKey moving = keys[i];
      std::size_t j = i;
      for (; j > start && less(moving, keys[j - 1]); --j) keys[j] = keys[j - 1];
      keys[j] = moving;
    }
  }
  // Each merge takes its left run aside and merges it with the right run
  // into their place, so the room aside is the longest left run (the widest
  // block below n) rather than a second copy of every key. The comparisons
  // are those of a merge into fresh room, in the same sequence.
  std::size_t longest_left = 0;
  for (std::size_t width = kBlock; width < n; width *= 2) longest_left = width;
  std::vector<OrderKey> aside(longest_left);
  for (std::size_t width = kBlock; width < n; width *= 2) {
    for (std::size_t left = 0; left + width < n; left += 2 * width) {
      const std::size_t middle = left + width;
      const std::size_t right = left + 2 * width < n ? left + 2 * width : n;
      // Runs that already meet in order stay as they are.
      if (!less(keys[middle], keys[middle - 1])) continue;
      std::copy(keys.begin() + static_cast<std::ptrdiff_t>(left), keys.begin() + static_cast<std::ptrdiff_t>(middle),
                aside.begin());
      // k never passes j: every key written comes from aside or from j on.
      std::size_t i = 0, j = middle, k = left;
      const std::size_t aside_end = middle - left;
      while (i < aside_end && j < right) keys[k++] = less(keys[j], aside[i]) ? keys[j++] : aside[i++];
      while (i < aside_end) keys[k++] = aside[i++];
    }
  }
  std::vector<std::uint32_t> order(n);
  for (std::size_t place = 0; place < n; ++place) order[place] = keys[place].index;
  return order;
}

void SortLensList(LensRecordList* list) {
  if (list->size() < 2) return;
  std::vector<const LensDictionaryRecord*> records;
  records.reserve(list->size());
  for (const LensDictionaryRecord& record : *list) records.push_back(&record);
  MoveIntoLensOrder(list, SortedLensOrder(records));
}

namespace {

// The built-in table as a list loads it without a store file (all records,
// or those with a data code), name-fixed and sorted. The table is a
// constant of the library, so the sort's answer is too: made at first use,
// whole beside the cache and moved in, so that a failed allocation leaves
// no half-made cache and the next use makes it again.
struct SortedBuiltinTable {
  LensRecordList records;          // empty until made
  bool sorts_into_itself = false;  // name-fixing and sorting it again changes nothing
};

struct SortedBuiltinTables {
  std::mutex mutex;
  SortedBuiltinTable all, coded;
};

SortedBuiltinTables& Tables() {
  static SortedBuiltinTables tables;
  return tables;
}

// Never changed once made but by ForgetSortedBuiltinLensTables, so it is
// read outside the lock.
const SortedBuiltinTable& SortedBuiltin(bool all) {
  SortedBuiltinTables& tables = Tables();
  std::lock_guard<std::mutex> lock(tables.mutex);
  SortedBuiltinTable& table = all ? tables.all : tables.coded;
  if (table.records.empty()) {
    SortedBuiltinTable made;
    CopyBuiltinLensTable(&made.records, all);
    FixDictionaryNames(&made.records);
    SortLensList(&made.records);
    LensRecordList again = made.records;
    FixDictionaryNames(&again);
    SortLensList(&again);
    made.sorts_into_itself = SameLensRecords(again, made.records);
    table = std::move(made);
  }
  return table;
}

// Whether the list is a sorted built-in table, made already, that a sort
// leaves as it is.
bool IsSortedBuiltinTable(const LensRecordList& list) {
  SortedBuiltinTables& tables = Tables();
  std::lock_guard<std::mutex> lock(tables.mutex);
  for (const SortedBuiltinTable* table : {&tables.all, &tables.coded}) {
    if (!table->records.empty() && table->sorts_into_itself && SameLensRecords(list, table->records)) return true;
  }
  return false;
}

// The store file's records into the list, or, when it does not open, an
// answer of kErrFileNotFound (whatever kept it shut) and the list untouched.
DaxResult LoadStoreRecords(const char* path, LensRecordList* list, bool keep_all) {
  // Made whole beside the caller's list, which it then replaces: a failed
  // allocation on the way leaves that list as it was.
  LensRecordList loaded;
  const DaxResult read = ReadLensStoreFile(path, &loaded);
  // No memory to read the file is not a file that does not open.
  if (read == kErrNoMemory) return kErrNoMemory;
  if (read != kDaxOk) return kErrFileNotFound;
  std::size_t kept = 0;
  for (LensDictionaryRecord& record : loaded) {
    if (record.data_code == 0 && !keep_all) continue;
    // Version 1 written in the other byte order.
    if (record.data_version == kSwappedVersionOne) record.data_version = 1;
    loaded[kept++] = record;
  }
  loaded.resize(kept);
  FixDictionaryNames(&loaded);
  SortLensList(&loaded);
  list->swap(loaded);
  return kDaxOk;
}

}  // namespace

std::uint32_t LoadLensListFile(const char* path, LensRecordList* list, bool keep_all) {
  const DaxResult loaded = LoadStoreRecords(path, list, keep_all);
  if (loaded != kErrFileNotFound) return loaded;
  if (IsSortedBuiltinTable(*list)) return 0;
  // The sort allocates all it needs before it moves a record.
  FixDictionaryNames(list);
  SortLensList(list);
  return 0;
}

std::uint32_t LoadLensListFileOrBuiltin(const char* path, LensRecordList* list, bool keep_all) {
  const DaxResult loaded = LoadStoreRecords(path, list, keep_all);
  if (loaded != kErrFileNotFound) return loaded;
  LensRecordList copy(SortedBuiltin(keep_all).records);
  list->swap(copy);
  return 0;
}

bool SameLensRecords(const LensRecordList& a, const LensRecordList& b) {
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

const LensRecordList& SortedBuiltinLensTable(bool all) { return SortedBuiltin(all).records; }

void ForgetSortedBuiltinLensTables() {
  SortedBuiltinTables& tables = Tables();
  std::lock_guard<std::mutex> lock(tables.mutex);
  for (SortedBuiltinTable* table : {&tables.all, &tables.coded}) {
    LensRecordList().swap(table->records);
    table->sorts_into_itself = false;
  }
}

namespace {

std::uint64_t Mix(std::uint64_t x) {
  x ^= x >> 33;
  x *= 0xFF51AFD7ED558CCDull;
  x ^= x >> 33;
  x *= 0xC4CEB9FE1A85EC53ull;
  x ^= x >> 33;
  return x;
}

std::uint64_t HashOfSelector(std::uint32_t lens_id, std::uint32_t wide, std::uint32_t tele) {
  return Mix((std::uint64_t{lens_id} << 32 | wide) ^ Mix(tele));
}

std::uint64_t HashOfName(std::string_view name, std::uint32_t flags, std::uint32_t data_code) {
  std::uint64_t hash = 0xCBF29CE484222325ull;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 0x100000001B3ull;
  return Mix(hash ^ (std::uint64_t{flags} << 32 | data_code));
}

// Open addressing over list indices for a set of at most count records:
// a power of two of slots, at least twice as many, holding index + 1.
std::vector<std::uint32_t> EmptySlots(std::size_t count) {
  std::size_t size = 16;
  while (size < 2 * count) size <<= 1;
  return std::vector<std::uint32_t>(size, 0);
}

// The slot of the record for which same() holds, or the empty slot to put one in.
template <typename Same>
std::uint32_t& SlotFor(std::vector<std::uint32_t>& slots, std::uint64_t hash, Same same) {
  const std::size_t mask = slots.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    if (slots[i] == 0 || same(slots[i] - 1)) return slots[i];
  }
}

}  // namespace

std::uint32_t RemoveDuplicateLensRecords(LensRecordList* list) {
  // A record goes when an earlier kept record shares its (lens id, data code)
  // or its (name, flags, data code). The kept records are gathered at the
  // front of the list, and the two sets of keys index them there: one pass.
  LensRecordList& records = *list;
  std::vector<std::uint32_t> by_code = EmptySlots(records.size());
  std::vector<std::uint32_t> by_name = EmptySlots(records.size());
  std::size_t kept = 0;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const LensDictionaryRecord& r = records[i];
    std::uint32_t& code_slot = SlotFor(by_code, Mix(std::uint64_t{r.lens_id} << 32 | r.data_code), [&](std::uint32_t k) {
      return records[k].lens_id == r.lens_id && records[k].data_code == r.data_code;
    });
    if (code_slot != 0) continue;
    const std::string_view name = Name(r);
    std::uint32_t& name_slot = SlotFor(by_name, HashOfName(name, r.flags, r.data_code), [&](std::uint32_t k) {
      return records[k].flags == r.flags && records[k].data_code == r.data_code && Name(records[k]) == name;
    });
    if (name_slot != 0) continue;
    if (kept != i) records[kept] = r;
    code_slot = static_cast<std::uint32_t>(kept + 1);
    name_slot = static_cast<std::uint32_t>(kept + 1);
    ++kept;
  }
  records.resize(kept);
  return 0;
}

const LensDictionaryRecord* FindLensRecord(const LensRecordList& list, std::uint32_t lens_id, std::uint32_t wide,
                                           std::uint32_t tele) {
  for (const LensDictionaryRecord& record : list) {
    if (record.lens_id == lens_id && record.wide_end == wide && record.tele_end == tele) return &record;
  }
  return nullptr;
}

void LensRecordIndex::Build(const LensRecordList& list) {
  std::vector<std::uint32_t> slots = EmptySlots(list.size());
  for (std::size_t i = 0; i < list.size(); ++i) {
    const LensDictionaryRecord& r = list[i];
    std::uint32_t& slot = SlotFor(slots, HashOfSelector(r.lens_id, r.wide_end, r.tele_end), [&](std::uint32_t k) {
      return list[k].lens_id == r.lens_id && list[k].wide_end == r.wide_end && list[k].tele_end == r.tele_end;
    });
    // The first in list order stays, as the walk finds it first.
    if (slot == 0) slot = static_cast<std::uint32_t>(i + 1);
  }
  slots_.swap(slots);
  mask_ = slots_.size() - 1;
}

void LensRecordIndex::Clear() {
  slots_.clear();
  mask_ = 0;
}

const LensDictionaryRecord* LensRecordIndex::Find(const LensRecordList& list, std::uint32_t lens_id, std::uint32_t wide,
                                                  std::uint32_t tele) const {
  if (slots_.empty()) return nullptr;
  for (std::size_t i = HashOfSelector(lens_id, wide, tele) & mask_; slots_[i] != 0; i = (i + 1) & mask_) {
    const LensDictionaryRecord& r = list[slots_[i] - 1];
    if (r.lens_id == lens_id && r.wide_end == wide && r.tele_end == tele) return &r;
  }
  return nullptr;
}

void LensVersionIndex::Build(const LensRecordList& list) {
  std::vector<Lens> lenses;
  std::vector<std::uint32_t> slots = EmptySlots(list.size());
  for (const LensDictionaryRecord& r : list) {
    std::uint32_t& slot = SlotFor(slots, HashOfSelector(r.lens_id, r.wide_end, r.tele_end), [&](std::uint32_t k) {
      return lenses[k].lens_id == r.lens_id && lenses[k].wide == r.wide_end && lenses[k].tele == r.tele_end;
    });
    if (slot != 0) continue;  // the first stays
    lenses.push_back(Lens{r.lens_id, r.wide_end, r.tele_end, r.data_version});
    slot = static_cast<std::uint32_t>(lenses.size());
  }
  lenses_.swap(lenses);
  slots_.swap(slots);
}

bool LensVersionIndex::Find(std::uint32_t lens_id, std::uint32_t wide, std::uint32_t tele,
                            std::uint32_t* version) const {
  if (slots_.empty()) return false;
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = HashOfSelector(lens_id, wide, tele) & mask; slots_[i] != 0; i = (i + 1) & mask) {
    const Lens& lens = lenses_[slots_[i] - 1];
    if (lens.lens_id == lens_id && lens.wide == wide && lens.tele == tele) {
      *version = lens.version;
      return true;
    }
  }
  return false;
}
