// A master list as an '.LDT' reference holds it, for camera-block tests,
// benchmarks and fuzz targets: parsed from an image and filtered for a
// camera model, released through its internal hold.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "lensdata/master/camera_model.h"
#include "lensdata/master/master_resource.h"

namespace quvax::testing {

struct InternalRelease {
  void operator()(CDaxObject* object) const { object->InternalRelease(); }
};
using MasterListPtr = std::unique_ptr<CLensMasterResource3500, InternalRelease>;

// Null when the image does not parse.
inline MasterListPtr MakeMasterList(const std::vector<std::uint8_t>& image, std::uint32_t camera_model_id) {
  MasterListPtr list(new CLensMasterResource3500);
  if (list->Parse(image.data(), static_cast<std::uint32_t>(image.size())) != 0) return nullptr;
  const std::unique_ptr<CDaxCameraModel, InternalRelease> camera(new CDaxCameraModel(camera_model_id));
  list->FilterForCamera(*camera);
  return list;
}

// Camera model ids of the catalogue, one per block generation.
inline constexpr std::uint32_t kCamera3600 = 0x3012;  // 3500 blocks, correction mask 1, no extender entries
inline constexpr std::uint32_t kCamera3900 = 0x3101;
inline constexpr std::uint32_t kCamera3901 = 0x4001;

}  // namespace quvax::testing
