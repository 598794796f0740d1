// The product tables compiled into the library, generated from the
// catalogue (resources/catalogue.txt) at build time.
#pragma once

#include <cstdint>

#include "lensdata/lens_dictionary_record.h"
#include "resources/catalogue.h"

namespace quvax::catalogue {

extern const LensDictionaryRecord kBuiltinLensRecords[kBuiltinLensCount];
extern const std::uint8_t kScrambleTable[200];

}  // namespace quvax::catalogue
