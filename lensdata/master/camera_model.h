// CDaxCameraModel: what a camera body, by its 32-bit model id, answers about
// its lens data: the format generation and the lens features and extender
// conventions it supports. The answers are the catalogue's camera table (75
// listed ids in 25 profiles, a default for every other id); the '.LDT' and
// '.AUM' parsers make one per selected camera, the master list asks it while
// it filters.
#pragma once

#include <cstdint>

#include "framework/object.h"
#include "lensdata/master/catalogue_rows.h"

class CDaxCameraModel : public CDaxObject {
 public:
  // The variant form of the one profile-7 id (that id with bit 30 set) is
  // stored as the plain id with the variant flag.
  explicit CDaxCameraModel(std::uint32_t model_id);
  CDaxCameraModel();  // id 0xFFFFFFFF, the default answers
  ~CDaxCameraModel() override;

  std::uint32_t GetModelId() const { return model_id_; }
  bool IsVariant() const { return variant_; }

  // -1 for bodies without lens data; 3700 for the variant form.
  std::int32_t GetLensDataVersion() const;
  std::int32_t GetAttr10000Level() const { return answers_->attr10000_level; }
  std::int32_t GetCorrectionMask() const { return answers_->correction_mask; }
  std::int32_t SupportsExtenderEntries() const { return answers_->extender_entries; }
  std::int32_t SupportsNewExtenderNames() const { return answers_->new_extender_names; }
  std::int32_t SupportsAttr20000() const { return answers_->attr20000; }
  std::int32_t SupportsAttr80() const { return answers_->attr80; }
  std::int32_t SupportsAttr200() const { return answers_->attr200; }
  std::int32_t SupportsAttr100() const { return answers_->attr100; }
  std::int32_t SupportsAttr40() const { return answers_->attr40; }
  std::int32_t GetModelLevelA() const { return answers_->level_a; }
  std::int32_t GetModelLevelB() const { return answers_->level_b; }
  std::int32_t SupportsSixLensGroup() const { return answers_->six_lens_group; }

 private:
  std::uint32_t model_id_;
  bool variant_;
  const CameraModelAnswers* answers_;  // the row of the id, looked up once
};
