// CollectRecord: one row of the collect table, 21 signed 32-bit fields, in
// the order of a text line of ".000C.bin" and of the built-in rows.
#pragma once

#include <cstdint>

inline constexpr int kCollectFieldCount = 21;

struct CollectRecord {
  std::int32_t fields[kCollectFieldCount];
};

static_assert(sizeof(CollectRecord) == 84, "CollectRecord is 21 fields of 32 bits");

// Field positions.
inline constexpr int kCollectLensId = 0;
inline constexpr int kCollectExtenderCode = 1;
inline constexpr int kCollectSecondEntry = 2;
inline constexpr int kCollectVariant = 3;
inline constexpr int kCollectSourceId = 4;
inline constexpr int kCollectCameraLensId = 5;
inline constexpr int kCollectTeleEnd = 6;
inline constexpr int kCollectWideEnd = 7;
