// CLensAdjustData3500: the adjust data of cameras whose lens-data format is
// 3500, 3600, 3700, 3720 or 3800: 36,272-byte blocks of 128 8-byte entries
// and 40 880-byte lens blocks, which hold no "III" extender variants.
#pragma once

#include "lensdata/camera/adjust_data.h"

class CLensAdjustData3500 : public CLensAdjustData {
 public:
  CLensAdjustData3500();

  CDaxLensCameraData3500* CreateLensData() override;
  void DeleteLensData(CDaxLensCameraData3500* object) override;

 protected:
  bool WritesExtenderKind(std::uint32_t kind) const override;
  void NoteRegisteredLens(const LensInfoRecord& record) override;
  void MergeListedLens(LensInfoRecord* listed, const LensInfoRecord& record) override;
};
