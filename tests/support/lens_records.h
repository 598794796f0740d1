// Dictionary records for tests, made in one line.
#pragma once

#include <cstdint>
#include <cstring>

#include "lensdata/dictionary/lens_dictionary_record.h"

namespace quvax::testing {

inline LensDictionaryRecord MakeLens(std::uint32_t id, std::uint32_t wide, std::uint32_t tele, const char* name,
                                     std::uint32_t flags, std::uint32_t code, std::uint32_t version = 10,
                                     double open_fnumber = 4.0) {
  // The braces value-initialise the record, so fields not set below hold no leftover stack bytes.
  LensDictionaryRecord r{};
  r.lens_id = id;
  r.wide_end = wide;
  r.tele_end = tele;
  r.flags = flags;
  r.open_fnumber = open_fnumber;
  // Copies at most sizeof r.name - 1 characters: a longer name is cut and the last byte stays zero
  // as terminator.
  std::strncpy(r.name, name, sizeof r.name - 1);
  r.data_code = code;
  r.data_version = version;
  return r;
}

}  // namespace quvax::testing
