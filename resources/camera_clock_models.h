// Camera models whose clocks the framework's time conversions correct for
// daylight-saving time. Invented product data, the same in every build.
#pragma once

#include <cstdint>

namespace quvax::catalogue {

// Bodies whose clock keeps standard time all year: a local time shown for
// them loses the daylight hour.
inline constexpr std::uint32_t kStandardClockModels[] = {0x00003120u, 0x00003121u};

// Older bodies, every id below this one: a local time set into them is
// taken back from daylight to standard time first.
inline constexpr std::uint32_t kDaylightNaiveModelsBelow = 0x00003000u;

}  // namespace quvax::catalogue
