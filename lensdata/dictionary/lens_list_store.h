// Lens lists: caller-owned sorted sequences of dictionary records, loaded
// from a dictionary store file (".000L.bin" or its backup) by the '.TOV' and
// '.AUM' parsers and the update logs. Independent of the LensDictionary.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "lensdata/dictionary/lens_dictionary.h"

// Replaces the list with the file's records (only those with a data code
// unless keep_all) when the file opens; then name-fixes and sorts the list
// in any case. 0, or 3 when there is no memory to read the file; a failed
// allocation (answered or thrown) leaves the list as it was.
std::uint32_t LoadLensListFile(const char* path, LensRecordList* list, bool keep_all);

// LoadLensListFile over a list holding the built-in records (all of them
// with keep_all, else those with a data code), without copying them first:
// the list becomes the file's records when it opens, else the built-in
// table name-fixed and sorted, which is made once per process (several
// threads may ask) and copied from then on. A failed allocation answers 3
// or throws, and leaves the list as it was.
std::uint32_t LoadLensListFileOrBuiltin(const char* path, LensRecordList* list, bool keep_all);

// The built-in table as LoadLensListFileOrBuiltin gives it without a file,
// made when it is not yet; ForgetSortedBuiltinLensTables drops both, so
// the next use makes them again as in a freshly loaded library.
const LensRecordList& SortedBuiltinLensTable(bool all);
void ForgetSortedBuiltinLensTables();

// Whether the two lists hold the same records, byte for byte.
bool SameLensRecords(const LensRecordList& a, const LensRecordList& b);

// The order of every lens list: category, extender factor of one name in the
// newer mount's category, base wide end, base tele end (different lenses
// only), name, open F-number, extender factor.
bool LessLensDictionaryRecord(const LensDictionaryRecord& a, const LensDictionaryRecord& b);

// Sorts with LessLensDictionaryRecord. The order is not a strict weak
// ordering on every data set, so this is a merge sort that relies on nothing
// but the comparisons it makes: it ends and stays in bounds whatever they answer.
void SortLensList(LensRecordList* list);

// The same order for any sequence that carries dictionary records (the
// '.AUM' kind's master records): order[k] is the index of the record that
// takes place k. Safe for any answers of the comparisons, as above.
std::vector<std::uint32_t> SortedLensOrder(const std::vector<const LensDictionaryRecord*>& records);

// Moves the items into the places an order gives, in place, cycle by
// cycle with one item held aside: each moves once (a list can be large, and
// fresh memory for a sorted copy costs more than the moves).
template <typename T>
void MoveIntoLensOrder(std::vector<T>* items, const std::vector<std::uint32_t>& order) {
  std::vector<bool> placed(order.size(), false);
  for (std::size_t start = 0; start < order.size(); ++start) {
    if (placed[start] || order[start] == start) continue;
    T held = std::move((*items)[start]);
    std::size_t place = start;
    while (order[place] != start) {
      (*items)[place] = std::move((*items)[order[place]]);
      placed[place] = true;
      place = order[place];
    }
    (*items)[place] = std::move(held);
    placed[place] = true;
  }
}

// Removes every later record with the lens id and data code of an earlier
// kept one, or with its name, flags and data code; in one pass, in place.
// Always 0; a failed allocation throws before the list is touched.
std::uint32_t RemoveDuplicateLensRecords(LensRecordList* list);

// The first record with these lens id and focal lengths, or null.
const LensDictionaryRecord* FindLensRecord(const LensRecordList& list, std::uint32_t lens_id, std::uint32_t wide,
                                           std::uint32_t tele);

// The same lookup in constant time, through an index of the list as it was
// when built (the first record of each lens id and focal lengths). Build it
// again whenever the list changes.
class LensRecordIndex {
 public:
  void Build(const LensRecordList& list);
  void Clear();
  bool IsBuilt() const { return !slots_.empty(); }
  const LensDictionaryRecord* Find(const LensRecordList& list, std::uint32_t lens_id, std::uint32_t wide,
                                   std::uint32_t tele) const;

 private:
  std::vector<std::uint32_t> slots_;  // list index + 1; 0 is an empty slot
  std::size_t mask_ = 0;
};

// The same lookup kept for one field only, the data version of that first
// record, so that the list itself can go: comparing two dictionaries keeps
// this much of the older one (16 bytes a lens, and the index over them).
class LensVersionIndex {
 public:
  void Build(const LensRecordList& list);
  // False when no record has these lens id and focal lengths.
  bool Find(std::uint32_t lens_id, std::uint32_t wide, std::uint32_t tele, std::uint32_t* version) const;

 private:
  struct Lens {
    std::uint32_t lens_id, wide, tele, version;
  };
  std::vector<Lens> lenses_;          // the first record of each, in list order
  std::vector<std::uint32_t> slots_;  // index into lenses_ + 1; 0 is an empty slot
};

// A record's extender factor in tenths (14, 20 or 10) and its focal lengths without the extender.
std::uint32_t ExtenderFactor(const LensDictionaryRecord& record);
