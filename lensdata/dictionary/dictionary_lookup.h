// DictionaryLookup: the index of the first LensDictionary record of a lens
// id, tele end and wide end, built once for a reader that finds many lenses
// (a whole master image) instead of walking the dictionary per lens. It
// answers what CDaxLensData::FindDictionaryIndex finds for the 16-bit values
// of a lens data header, for the dictionary as it stood when it was built.
#pragma once

#include <cstdint>

#include "framework/flat_index.h"
#include "lensdata/dictionary/lens_dictionary.h"

class DictionaryLookup {
 public:
  explicit DictionaryLookup(const LensRecordList& dictionary);
  // -1 when no record has them.
  std::int32_t Find(std::uint16_t lens_id, std::uint16_t tele_end, std::uint16_t wide_end) const;

 private:
  FlatIndex<std::int32_t> first_;
};
