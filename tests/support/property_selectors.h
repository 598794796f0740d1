// The property selectors the reference parsers answer, for the tests and the
// fuzz target that walk every one of them through the exports.
#pragma once

#include <cstdint>
#include <vector>

#include "interface/quvax.h"

namespace quvax::testing {

inline const std::vector<std::uint32_t>& PropertySelectors() {
  static const std::vector<std::uint32_t> selectors = [] {
    // The ids of the '.LDT' and '.AUM' kinds outside the range below (one
    // name where both kinds have the id) and the master list's own 0x1006;
    // then every id of 0x2000 to 0x202F.
    std::vector<std::uint32_t> list = {QUVAX_LDT_LENS_NAME,       QUVAX_LDT_LENS_COUNT,   QUVAX_LDT_LENS_INFO,
                                       QUVAX_LDT_FREE_LENS_BLOCKS, 0x1006,                 QUVAX_LDT_CAMERA_MODEL,
                                       QUVAX_LDT_CAMERA_BLOCK,     QUVAX_AUM_LENS_ID,      QUVAX_LDT_CAMERA_VERSIONS,
                                       QUVAX_LDT_CAMERA_ZTA_LIST,  QUVAX_AUM_CAMERA_ZTA_LIST};
    for (std::uint32_t id = 0x2000; id <= 0x202F; ++id) list.push_back(id);
    return list;
  }();
  return selectors;
}

}  // namespace quvax::testing
