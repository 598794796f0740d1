/*
 * Carries one request through reading, patching, building and writing, passes two local images
 * along, and returns the first code that is not kDaxOk.
 */
#include "lensdata/zta/camera_zta_builder.h"

#include "lensdata/zta/camera_zta_source.h"
#include "lensdata/zta/camera_zta_target.h"
#include "lensdata/zta/camera_zta_writer.h"

DaxResult BuildCameraZtaFile(const char* source_path, const char* destination_path, std::int32_t extender_code,
                             std::int32_t lens_id, std::int32_t variant) {
  ZtaSourceImage source;
  const DaxResult read = ReadZtaSource(source_path, &source);
  if (read != kDaxOk) return read;
  // Must precede the build, which chooses entries by the patched lens ids and extender codes.
  PatchZtaSource(&source);
  ZtaTargetImage target;
  const DaxResult built = BuildZtaTarget(source, extender_code, lens_id, variant, &target);
  if (built != kDaxOk) return built;
  return WriteZtaTarget(destination_path, target);
}
