#include "lensdata/dictionary/dictionary_lookup.h"

#include <algorithm>
#include <mutex>

namespace {

std::uint64_t Key(std::uint32_t lens_id, std::uint32_t tele_end, std::uint32_t wide_end) {
  return std::uint64_t{lens_id} << 32 | tele_end << 16 | wide_end;
}

}  // namespace

DictionaryLookup::DictionaryLookup(const LensRecordList& dictionary) : first_(dictionary.size()) {
  first_of_code_.reserve(dictionary.size());
  for (std::size_t i = 0; i < dictionary.size(); ++i) {
    first_of_code_.emplace_back(dictionary[i].data_code, static_cast<std::int32_t>(i));
  }
  // By code, then by place: the first record of each code stays.
  std::sort(first_of_code_.begin(), first_of_code_.end());
  first_of_code_.erase(std::unique(first_of_code_.begin(), first_of_code_.end(),
                                   [](const auto& a, const auto& b) { return a.first == b.first; }),
                       first_of_code_.end());
  first_of_code_.shrink_to_fit();
  for (std::size_t i = 0; i < dictionary.size(); ++i) {
    const LensDictionaryRecord& r = dictionary[i];
    // A record whose values do not fit 16 bits never matches a header's.
    if (r.lens_id > 0xFFFF || r.tele_end > 0xFFFF || r.wide_end > 0xFFFF) continue;
    const std::uint64_t key = Key(r.lens_id, r.tele_end, r.wide_end);
    if (first_.Find(key) == nullptr) first_.Insert(key, static_cast<std::int32_t>(i));  // the first one counts
  }
}

std::int32_t DictionaryLookup::Find(std::uint16_t lens_id, std::uint16_t tele_end, std::uint16_t wide_end) const {
  const std::int32_t* found = first_.Find(Key(lens_id, tele_end, wide_end));
  return found != nullptr ? *found : -1;
}

std::int32_t DictionaryLookup::FindDataCode(std::uint32_t data_code) const {
  const auto found = std::lower_bound(first_of_code_.begin(), first_of_code_.end(), data_code,
                                      [](const auto& entry, std::uint32_t code) { return entry.first < code; });
  return found != first_of_code_.end() && found->first == data_code ? found->second : -1;
}

std::shared_ptr<const DictionaryLookup> SharedDictionaryLookup() {
  static std::mutex mutex;
  static std::shared_ptr<const DictionaryLookup> lookup;
  static std::uint64_t made_for = 0;
  // Read before the records: a change while it is made shows as a later
  // generation, and the next caller makes it again.
  const std::uint64_t generation = LensDictionaryGeneration();
  std::lock_guard<std::mutex> lock(mutex);
  if (lookup == nullptr || made_for != generation) {
    lookup = std::make_shared<const DictionaryLookup>(LensDictionaryRecords());
    made_for = generation;
  }
  return lookup;
}
