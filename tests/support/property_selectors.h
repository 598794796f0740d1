// The property selectors the reference parsers answer, for the tests and the
// fuzz target that walk every one of them through the exports.
#pragma once

#include <cstdint>
#include <vector>

namespace quvax::testing {

inline const std::vector<std::uint32_t>& PropertySelectors() {
  static const std::vector<std::uint32_t> selectors = [] {
    std::vector<std::uint32_t> list = {0x40D,     0x1002,    0x1003,    0x1005,    0x1006,   0x1000001,
                                       0x100041D, 0x1000211, 0x1000442, 0x1000443, 0x1000453};
    for (std::uint32_t id = 0x2000; id <= 0x202F; ++id) list.push_back(id);
    return list;
  }();
  return selectors;
}

}  // namespace quvax::testing
