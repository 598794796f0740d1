// A set of lenses for camera-block tests, benchmarks and fuzz targets: the
// dictionary records and the master data image that hold them, made in a
// line. Lens group g is one display name ("Lens g <focal>mm") known under
// ids_per_group[g] lens ids that share one set of correction data, so a
// camera holds it in one lens block with that many entries.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lensdata/dictionary/lens_dictionary.h"
#include "tests/support/lens_records.h"
#include "tests/support/master_records.h"

namespace quvax::testing {

struct CameraLensSet {
  LensRecordList dictionary;
  std::vector<MasterLens> master;
  std::vector<std::string> names;  // one per group, as the camera lists it
  std::vector<std::uint8_t> Image(std::uint16_t version = 3900) const { return MakeMasterImage(master, version); }
};

inline CameraLensSet MakeCameraLensSet(const std::vector<std::uint32_t>& ids_per_group, std::uint16_t first_id = 0x1000,
                                       std::uint32_t flags = 0x1) {
  CameraLensSet set;
  std::uint16_t id = first_id;
  for (std::size_t group = 0; group < ids_per_group.size(); ++group) {
    const auto focal = static_cast<std::uint16_t>(20 + 5 * group);
    const std::string name = "Lens " + std::to_string(group) + " " + std::to_string(focal) + "mm";
    set.names.push_back(name);
    for (std::uint32_t k = 0; k < ids_per_group[group]; ++k, ++id) {
      set.dictionary.push_back(MakeLens(id, focal, focal, name.c_str(), flags, 1000u + id));
      set.master.push_back(MasterLens{id, focal, 0});
    }
  }
  return set;
}

}  // namespace quvax::testing
