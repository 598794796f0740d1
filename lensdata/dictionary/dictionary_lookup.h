// DictionaryLookup: the index of the first LensDictionary record of a lens
// id, tele end and wide end, and of the first record of a data code, built
// once instead of walking the dictionary per lens. By lens it answers what
// CDaxLensData::FindDictionaryIndex finds for the 16-bit values of a lens
// data header, for the dictionary as it stood when it was built.
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "framework/flat_index.h"
#include "lensdata/dictionary/lens_dictionary.h"

class DictionaryLookup {
 public:
  explicit DictionaryLookup(const LensRecordList& dictionary);
  // -1 when no record has them.
  std::int32_t Find(std::uint16_t lens_id, std::uint16_t tele_end, std::uint16_t wide_end) const;
  std::int32_t FindDataCode(std::uint32_t data_code) const;

 private:
  FlatIndex<std::int32_t> first_;
  // Each data code with its first record, by code: a dictionary holds far
  // fewer codes than lenses, and this one is kept for the process.
  std::vector<std::pair<std::uint32_t, std::int32_t>> first_of_code_;
};

// The lookup of the dictionary as it stands, made once for each fill (or
// change, LensDictionaryGeneration) and shared by every reader of every
// reference; several threads may call it. Throws std::bad_alloc when it
// must be made and there is no memory for it.
std::shared_ptr<const DictionaryLookup> SharedDictionaryLookup();
