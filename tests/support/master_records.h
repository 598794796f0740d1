// Master data records and images for tests, made in a line or two.
#pragma once

#include <cstdint>
#include <vector>

#include "lensdata/master/master_file.h"

namespace quvax::testing {

struct MasterLens {
  std::uint16_t lens_id;
  std::uint16_t tele;
  std::uint16_t wide;                  // 0 for a lens of one focal length, as the master data stores it
  std::uint8_t available = 0x01;       // correction-available mask
  std::uint8_t on = 0x01;              // correction-on mask
  std::uint8_t generation = 0;         // extender-generation selector
  std::uint16_t version = 10;          // data version
};

// A record whose tables hold values that differ from part to part and from
// seed to seed, so a shifted or swapped part shows.
inline MasterRecordData MakeMasterRecord(const MasterLens& lens, std::uint32_t seed = 1) {
  MasterRecordData r{};
  r.header.lens_id = lens.lens_id;
  r.header.data_version = lens.version;
  SetFocalEnds(&r.header, FocalEnds{lens.tele, lens.wide}, FocalOrder::kTeleFirst);
  r.header.word4 = static_cast<std::uint16_t>(0x0400 + seed);
  r.header.byte16 = static_cast<std::uint8_t>(0x16 + seed);
  r.header.byte17 = static_cast<std::uint8_t>(0x17 + seed);
  r.header.correction_available = lens.available;
  r.header.correction_on = lens.on;
  r.header.extender_generation = lens.generation;
  for (std::uint32_t i = 0; i < kIlluminationValues; ++i) r.tables.illumination[i] = static_cast<std::uint16_t>(seed * 1000 + i);
  for (std::uint32_t i = 0; i < kOpenFNumberValues; ++i) r.tables.open_fnumber[i] = seed * 0x01000000u + 0x10203 * (i + 1);
  for (std::uint32_t i = 0; i < kDistortionValues; ++i) r.tables.distortion[i] = static_cast<std::uint16_t>(0x8000 + seed * 7 + i);
  for (std::uint32_t i = 0; i < kChromaticValues; ++i) r.tables.chromatic[i] = static_cast<std::uint16_t>(0x4000 + seed * 11 + i);
  for (std::uint32_t i = 0; i < kColorBlurBytes; ++i) r.tables.color_blur[i] = static_cast<std::uint8_t>(seed + i);
  return r;
}

// A whole image of the built-in layout holding these lenses in order.
inline std::vector<std::uint8_t> MakeMasterImage(const std::vector<MasterLens>& lenses, std::uint16_t version = 3900) {
  std::vector<MasterRecordData> records;
  std::uint32_t seed = 1;
  for (const MasterLens& lens : lenses) records.push_back(MakeMasterRecord(lens, seed++));
  return WriteMasterImage(StandardMasterHeader(version, static_cast<std::uint16_t>(records.size())), records);
}

}  // namespace quvax::testing
