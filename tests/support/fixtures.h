// The fixtures of tests/fixtures/, made by its make_fixtures.py: read whole,
// and the built-in lens list's order with the check that a list follows it.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "lensdata/dictionary/lens_dictionary_record.h"

namespace quvax::testing {

inline std::vector<std::uint8_t> ReadFixture(const std::string& name) {
  std::ifstream in(std::string(QUVAX_TEST_FIXTURES) + "/" + name, std::ios::binary);
  return std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// One line of builtin_lens_order.txt.
struct OrderedLens {
  std::uint32_t lens_id = 0, wide = 0, tele = 0, data_code = 0;
  std::string name;
  bool equivalent_to_previous = false;  // either order with the line above
};

inline std::vector<OrderedLens> BuiltinLensOrder() {
  const std::vector<std::uint8_t> bytes = ReadFixture("builtin_lens_order.txt");
  std::istringstream text(std::string(bytes.begin(), bytes.end()));
  std::vector<OrderedLens> order;
  for (std::string line; std::getline(text, line);) {
    if (line.empty() || line[0] == '#') continue;
    OrderedLens lens;
    std::istringstream fields(line);
    if (line[0] == '=') {
      lens.equivalent_to_previous = true;
      fields.ignore(1);
    }
    std::string id;
    fields >> id >> lens.wide >> lens.tele >> lens.data_code >> std::ws;
    lens.lens_id = static_cast<std::uint32_t>(std::stoul(id, nullptr, 16));
    std::getline(fields, lens.name);
    order.push_back(lens);
  }
  return order;
}

// The fixture's records with a data code, as the '.TOV' kind lists them.
inline std::vector<OrderedLens> WithDataCode(const std::vector<OrderedLens>& order) {
  std::vector<OrderedLens> kept;
  bool group_kept = false;  // a record of the current group of equivalent ones is kept
  for (const OrderedLens& lens : order) {
    if (!lens.equivalent_to_previous) group_kept = false;
    if (lens.data_code == 0) continue;
    kept.push_back(lens);
    kept.back().equivalent_to_previous = group_kept;
    group_kept = true;
  }
  return kept;
}

inline std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::string> KeyOf(
    const OrderedLens& lens) {
  return {lens.lens_id, lens.wide, lens.tele, lens.data_code, lens.name};
}

inline OrderedLens OrderedLensOf(const LensDictionaryRecord& record) {
  OrderedLens lens;
  lens.lens_id = record.lens_id;
  lens.wide = record.wide_end;
  lens.tele = record.tele_end;
  lens.data_code = record.data_code;
  lens.name.assign(record.name, strnlen(record.name, sizeof record.name));
  return lens;
}

// The index of the first place where the list leaves the fixture's order
// (records equivalent in the order may stand in either order), or -1.
inline long FirstPlaceOutOfOrder(const std::vector<OrderedLens>& expected, const std::vector<OrderedLens>& got) {
  if (expected.size() != got.size()) return static_cast<long>(std::min(expected.size(), got.size()));
  for (std::size_t start = 0; start < expected.size();) {
    std::size_t end = start + 1;
    while (end < expected.size() && expected[end].equivalent_to_previous) ++end;
    std::vector<std::tuple<std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t, std::string>> want, have;
    for (std::size_t i = start; i < end; ++i) {
      want.push_back(KeyOf(expected[i]));
      have.push_back(KeyOf(got[i]));
    }
    std::sort(want.begin(), want.end());
    std::sort(have.begin(), have.end());
    if (want != have) return static_cast<long>(start);
    start = end;
  }
  return -1;
}

}  // namespace quvax::testing
