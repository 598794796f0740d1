// Lens model names that the reference object rewrites on their way in:
// two names of one lens family share a combined name, and the third loses
// its trailing mark. Invented product data, the same in every build.
#pragma once

#include <cstddef>

namespace quvax::catalogue {

inline constexpr char kRewrittenModelName1[] = "Meridian Tele Zoom 80-400 A";
inline constexpr char kRewrittenModelName2[] = "Meridian Tele Zoom 80-400 B2";
inline constexpr char kCombinedModelName[] = "Meridian Tele Zoom 80-400 A, B2";
inline constexpr char kMarkedModelName[] = "Cobalt Wide Zoom 8-16mm DLX";

static_assert(sizeof(kRewrittenModelName1) - 1 == 27);
static_assert(sizeof(kRewrittenModelName2) - 1 == 28);
static_assert(sizeof(kCombinedModelName) - 1 == 31);
static_assert(sizeof(kMarkedModelName) - 1 == 27);
static_assert(kMarkedModelName[sizeof(kMarkedModelName) - 5] == ' ');

}  // namespace quvax::catalogue
