// The body of QuvaxGetCameraZTA: a camera ZTA data file for one lens, built
// without a reference.
#pragma once

#include "framework/result_codes.h"
#include "interface/quvax.h"

DaxResult BuildCameraZtaForHost(const LensInfoRecord& info, const char* path);
