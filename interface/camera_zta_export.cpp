#include "interface/camera_zta_export.h"

// Until an '.LDT' reference has loaded the collect table there is no row
// to build from, so the answer is "not ready".
DaxResult BuildCameraZtaForHost(const LensInfoRecord&, const char*) { return kErrNotReady; }
