// The rows the catalogue generates for the camera model table and the
// built-in master data (resources/catalogue.txt, sections [camera_profiles],
// [camera_models] and [master_records]).
#pragma once

#include <cstdint>

// One profile of the camera model table: the answer of every query.
struct CameraModelAnswers {
  std::int32_t lens_data_version;
  std::int32_t attr10000_level;
  std::int32_t correction_mask;
  std::int32_t extender_entries;
  std::int32_t new_extender_names;
  std::int32_t attr20000;
  std::int32_t attr80;
  std::int32_t attr200;
  std::int32_t attr100;
  std::int32_t attr40;
  std::int32_t level_a;
  std::int32_t level_b;
  std::int32_t six_lens_group;
};

// A listed camera model id and its profile (1 to kCameraProfileCount).
struct CameraModelRow {
  std::uint32_t model_id;
  std::uint32_t profile;
};

// What one built-in master record's line gives its lens data header.
struct BuiltinMasterLine {
  std::uint16_t lens_id;
  std::uint16_t first_focal;
  std::uint16_t second_focal;
  std::uint8_t correction_available;
  std::uint8_t correction_on;
  std::uint8_t extender_generation;
  std::uint16_t data_version;
};
