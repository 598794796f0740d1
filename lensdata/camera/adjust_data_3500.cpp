#include "lensdata/camera/adjust_data_3500.h"

#include <new>

#include "framework/log.h"
#include "lensdata/camera/camera_lens_data.h"

namespace {

// "$$ <the lens is registered in the camera>{ 0x<lens id and data code> "<display name>" \n".
// The phrase is Japanese in code page 932, kept as its bytes so that the
// log file is the same in every build.
#define QUVAX_REGISTERED_IN_CAMERA "\x83\x4A\x83\x81\x83\x89\x82\xC9\x93\x6F\x98\x5E\x8D\xCF\x82\xDD\x82\xCC\x83\x8C\x83\x93\x83\x59"

}  // namespace

CLensAdjustData3500::CLensAdjustData3500() : CLensAdjustData(CameraGeneration::k3500) {}

CDaxLensCameraData3500* CLensAdjustData3500::CreateLensData() { return new (std::nothrow) CDaxLensCameraData3500; }

void CLensAdjustData3500::DeleteLensData(CDaxLensCameraData3500* object) { delete object; }

bool CLensAdjustData3500::WritesExtenderKind(std::uint32_t kind) const {
  return kind == kExtenderNone || kind == kExtenderPresent;
}

void CLensAdjustData3500::NoteRegisteredLens(const LensInfoRecord& record) {
  LogRawPrintf(kLogLensData, "$$ " QUVAX_REGISTERED_IN_CAMERA "{ 0x%08X \"%.64s\" \n", record.lens_id_data_code,
               record.display_name);
}

void CLensAdjustData3500::MergeListedLens(LensInfoRecord* listed, const LensInfoRecord& record) {
  listed->entry_count = record.entry_count;
}
