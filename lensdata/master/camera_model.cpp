/*
 * Resolves a camera model id once, at construction, to a row of the built-in answers, which the
 * getter then reads.
 */
#include "lensdata/master/camera_model.h"

#include <algorithm>

#include "lensdata/builtin_tables.h"

namespace {

namespace catalogue = quvax::catalogue;

const CameraModelAnswers& AnswersOf(std::uint32_t model_id) {
  const CameraModelRow* begin = catalogue::kCameraModels;
  const CameraModelRow* end = begin + catalogue::kCameraModelCount;
  // The binary search needs the rows in ascending model_id.
  const CameraModelRow* row = std::lower_bound(
      begin, end, model_id, [](const CameraModelRow& r, std::uint32_t id) { return r.model_id < id; });
  // An unlisted id gets the entry just past the counted profiles.
  if (row == end || row->model_id != model_id) return catalogue::kCameraProfiles[catalogue::kCameraProfileCount];
  // Rows number profiles from 1, so profile 1 is kCameraProfiles[0].
  return catalogue::kCameraProfiles[row->profile - 1];
}

}  // namespace

CDaxCameraModel::CDaxCameraModel(std::uint32_t model_id)
    : CDaxObject(kTypeCameraModel, nullptr, 0), model_id_(model_id), variant_(false) {
  // Folded to the base id before the lookup, which then finds the base model's row.
  if (model_id == (catalogue::kVariantCameraModelId | catalogue::kCameraModelVariantBit)) {
    model_id_ = catalogue::kVariantCameraModelId;
    variant_ = true;
  }
  answers_ = &AnswersOf(model_id_);
}

CDaxCameraModel::CDaxCameraModel() : CDaxCameraModel(0xFFFFFFFFu) {}

CDaxCameraModel::~CDaxCameraModel() = default;

std::int32_t CDaxCameraModel::GetLensDataVersion() const {
  // The variant shares that row, so variant_ alone selects its version.
  return variant_ ? catalogue::kVariantCameraLensDataVersion : answers_->lens_data_version;
}
