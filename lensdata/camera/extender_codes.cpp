/*
 * Stateless mappings from a record's extender kind and flag bits, or from a ZTA code, to an
 * extender code; input that fits no case comes out as a no-extender code.
 */
#include "lensdata/camera/extender_codes.h"

#include "lensdata/dictionary/lens_data.h"
#include "lensdata/zta/camera_zta_source.h"

std::uint16_t CameraExtenderCode(const LensInfoRecord& record) {
  if (record.extender_kind == kExtenderPresent) return kCameraExtender;
  if (record.extender_kind != kExtenderThirdGeneration) return kCameraNoExtender;
  // A record of this kind with both flags set stops here with code 1, while ZtaExtenderCode gives
  // its 2x III code.
  if ((record.flags & kLensFlagExtender14x) != 0) return kCameraExtender14xIII;
  if ((record.flags & kLensFlagExtender2x) != 0) return kCameraExtender2xIII;
  return kCameraNoExtender;
}

std::uint16_t ZtaExtenderCode(const LensInfoRecord& record) {
  const bool twice = (record.flags & kLensFlagExtender2x) != 0;
  const bool one_four = (record.flags & kLensFlagExtender14x) != 0;
  if (record.extender_kind == kExtenderPresent) {
    return static_cast<std::uint16_t>(twice ? kZtaExtender2x : one_four ? kZtaExtender14x : kZtaNoExtender);
  }
  if (record.extender_kind == kExtenderThirdGeneration) {
    return static_cast<std::uint16_t>(twice ? kZtaExtender2xIII : one_four ? kZtaExtender14xIII : kZtaNoExtender);
  }
  return kZtaNoExtender;
}

std::uint16_t CameraExtenderCodeFromZta(std::uint16_t zta_code) {
  switch (zta_code) {
    case kZtaExtender14x:
    // Both plain ratios fold into code 0, so the ZTA code cannot be recovered from the result.
    case kZtaExtender2x: return kCameraExtender;
    case kZtaExtender14xIII: return kCameraExtender14xIII;
    case kZtaExtender2xIII: return kCameraExtender2xIII;
    default: return kCameraNoExtender;
  }
}
