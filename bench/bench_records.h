// Dictionary records as a long-lived installation has them: built-in
// records of every kind in random order, each lens with an id and a name of
// its own. Shared by the benchmarks of lens lists and initialisation.
#pragma once

#include <cstdio>
#include <random>

#include "lensdata/dictionary/lens_dictionary.h"

namespace quvax::bench {

inline LensRecordList Records(std::size_t count, std::uint32_t version, std::uint32_t seed) {
  LensRecordList builtin;
  CopyBuiltinLensTable(&builtin, true);
  LensRecordList records;
  records.reserve(count);
  std::mt19937 random(seed);
  for (std::size_t i = 0; i < count; ++i) {
    LensDictionaryRecord r = builtin[random() % builtin.size()];
    r.lens_id = static_cast<std::uint32_t>(i);
    // Every lens of a dictionary has its own name.
    std::snprintf(r.name, sizeof r.name, "Lens %zu %.32s", i % 100000000, builtin[i % builtin.size()].name);
    r.data_code = static_cast<std::uint32_t>(1000 + i % 9000);
    r.data_version = version + (i % 7 == 0 ? 1 : 0);
    records.push_back(r);
  }
  return records;
}

}  // namespace quvax::bench
