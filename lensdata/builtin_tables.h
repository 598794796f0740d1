// The product tables compiled into the library, generated from the
// catalogue (resources/catalogue.txt) at build time.
#pragma once

#include <cstdint>

#include "lensdata/zta/collect_record.h"
#include "lensdata/dictionary/lens_dictionary_record.h"
#include "lensdata/master/catalogue_rows.h"
#include "resources/catalogue.h"

namespace quvax::catalogue {

extern const LensDictionaryRecord kBuiltinLensRecords[kBuiltinLensCount];
extern const std::uint8_t kScrambleTable[200];
// The built-in rows, then an end row whose lens id is -1.
extern const CollectRecord kBuiltinCollectRows[kBuiltinCollectRowCount + 1];
// The profiles in order, then the default answers; the listed ids sorted.
extern const CameraModelAnswers kCameraProfiles[kCameraProfileCount + 1];
extern const CameraModelRow kCameraModels[kCameraModelCount];
// The built-in master records' lines, in file order.
extern const BuiltinMasterLine kBuiltinMasterLines[kBuiltinMasterRecordCount];

}  // namespace quvax::catalogue
