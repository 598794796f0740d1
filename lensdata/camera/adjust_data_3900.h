// The adjust data of the 3900 family: CLensAdjustData3900 for the
// 110,256-byte blocks of lens-data format 3900, CLensAdjustData3900Ex and
// CLensAdjustData3900Narrow for the 55,152-byte blocks of formats 3901 and
// 3902. All hold 16-byte entries and 2704-byte lens blocks of every
// extender kind; the Ex form also keeps the camera's ZTA list and compares
// the versions of the lenses a camera holds with the master data's.
#pragma once

#include <vector>

#include "lensdata/camera/adjust_data.h"
#include "lensdata/camera/zta_list.h"

class CLensAdjustData3900 : public CLensAdjustData {
 public:
  // plus_2_0x: the camera spells a plain 2x extender variant "+2.0x"
  // (the parser passes the negation of the camera's newer extender names).
  explicit CLensAdjustData3900(bool plus_2_0x);

  CDaxLensCameraData3500* CreateLensData() override;
  void DeleteLensData(CDaxLensCameraData3500* object) override;

  bool NamesPlus20x() const { return plus_2_0x_; }

 protected:
  CLensAdjustData3900(CameraGeneration generation, bool plus_2_0x);

  void NoteUnknownLens(std::uint32_t lens_id) override;
  void MergeListedLens(LensInfoRecord* listed, const LensInfoRecord& record) override;

 private:
  bool plus_2_0x_;
};

class CLensAdjustData3900Narrow : public CLensAdjustData3900 {
 public:
  explicit CLensAdjustData3900Narrow(bool plus_2_0x);
};

class CLensAdjustData3900Ex : public CLensAdjustData3900 {
 public:
  explicit CLensAdjustData3900Ex(bool plus_2_0x);

  // A camera block of this layout: every lens whose master data is not
  // newer than the camera's is marked up to date in the master list (flag
  // 0x10000). The list of registered lenses is not touched, but the entry
  // capacity becomes the block's. 96 for null data or a block whose header
  // or entries do not fit it; 6 when a lens block lies outside it or a lens
  // is not in the dictionary (the marks before stay); 2 at once when the
  // master list lacks a lens.
  DaxResult CompareCameraVersions(const void* data, std::uint32_t size) override;
  // The camera's ZTA list (its count the word at byte 0) replaces the one
  // kept: 96 for null data or a list shorter than its items, those before
  // the short one kept.
  DaxResult SetCameraZtaList(const void* data, std::uint32_t size) override;
  // The record's status becomes 1 and *version the camera's version when
  // the list holds the lens (its id, its ZTA extender code, and a focal
  // length of 0 or its wide end); else status 0, version unchanged. The
  // caller hands a whole 88-byte record.
  DaxResult FindCameraZtaVersion(LensInfoRecord* record, std::uint16_t* version) override;

  const std::vector<ZtaListItem>& GetCameraZtaList() const { return zta_list_; }

 private:
  std::vector<ZtaListItem> zta_list_;
};
