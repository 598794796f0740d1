// The two codes by which camera-side data names the extender a lens entry
// is for: CameraExtenderCode in the entries of a correction-data block,
// ZtaExtenderCode in the camera's ZTA list. Both follow from a lens's
// extender kind and flags; the UM list turns the second into the first.
#pragma once

#include <cstdint>

#include "interface/quvax.h"

// CameraExtenderCode values.
inline constexpr std::uint16_t kCameraNoExtender = 0xFF;
inline constexpr std::uint16_t kCameraExtender = 0;
inline constexpr std::uint16_t kCameraExtender14xIII = 1;
inline constexpr std::uint16_t kCameraExtender2xIII = 2;

// Of an entry of a 3900-family block: extender kind 1 gives 0; kind 2 the
// "III" code of its 1.4x or else 2x flag (none: no extender); any other
// kind no extender. The 1.4x flag takes precedence.
std::uint16_t CameraExtenderCode(const LensInfoRecord& record);
// Of a lens looked up in the camera's ZTA list: kind 1 gives 2x, else 1.4x,
// else none; kind 2 the same as their "III" codes; any other kind none.
// The 2x flag takes precedence here.
std::uint16_t ZtaExtenderCode(const LensInfoRecord& record);
// A ZTA list item's code as an entry's: 1 and 2 give 0, 3 gives 1, 4 gives
// 2, anything else no extender.
std::uint16_t CameraExtenderCodeFromZta(std::uint16_t zta_code);
