// The camera's ZTA list on an '.AUM' reference: each listed lens related
// to its master record and to the CAMZTA file assigned to it, giving the
// camera slots and the records' camera statuses.
#include <cstddef>

#include "interface/aum/aum_parser.h"
#include "interface/aum/camzta_files.h"
#include "lensdata/camera/zta_list.h"

namespace {

struct Judgement {
  DaxLensCorrectionData* record = nullptr;  // none: the camera's lens is unknown here
  std::uint32_t kind = kSlotUnknownLens;
};

// An item's record, and whether the camera's data for it is current or the
// CAMZTA file assigned to the record is newer.
Judgement Judge(DaxAsymmetryUMParser& parser, const CCameraAsymmetryUMListItem& item) {
  Judgement judged;
  judged.record = parser.FindMasterRecord(item.GetLensId(), item.GetFocalLength(), item.GetExtenderCode());
  if (judged.record == nullptr) return judged;
  const std::uint32_t file_version = GetZtaFileVersion(judged.record->camera_file_name);
  judged.kind = item.GetVersion() < file_version ? kSlotNewerFile : kSlotCurrent;
  return judged;
}

// Sets the camera status of a record and of its base record: the nearest
// record before it, in master order, without the duplicate flag (for a
// record that carries the flag).
void MarkCameraStatus(DaxAsymmetryUMParser& parser, DaxLensCorrectionData* record, std::uint32_t status) {
  record->camera_status = status;
  if (record->duplicate == 0) return;
  for (std::size_t i = static_cast<std::size_t>(record - parser.MasterRecord(0)); i-- > 0;) {
    DaxLensCorrectionData* before = parser.MasterRecord(i);
    if (before->duplicate == 0) {
      before->camera_status = status;
      return;
    }
  }
}

}  // namespace

DaxResult DaxAsymmetryUMParser::ParseCameraZtaList(const void* data, std::uint32_t size) {
  DaxAsymmetryUMCamera list;
  // A list the reader refuses delivers no item; without memory to read it
  // there is no verdict on it, and the slots stay as they were.
  if (list.Read(data, size) == kErrNoMemory) return kErrNoMemory;
  // Every item judged before any record is marked: a judgement that runs
  // out of memory leaves the records' statuses as they were.
  std::vector<CameraSlotEntry> slots;
  slots.reserve(list.GetItemCount());
  for (std::size_t i = 0; i < list.GetItemCount(); ++i) {
    const Judgement judged = Judge(*this, list.GetItem(i));
    slots.push_back({judged.kind, judged.record});
  }
  for (const CameraSlotEntry& slot : slots) {
    if (slot.record != nullptr) {
      MarkCameraStatus(*this, slot.record,
                       slot.kind == kSlotCurrent ? lens_status::kZtaCurrent : lens_status::kZtaNewerFile);
    }
  }
  camera_slots_ = std::move(slots);
  // The camera's lenses are the user's, whatever the camera switch says; a
  // name the list's file could not hold is passed over.
  for (const CameraSlotEntry& slot : camera_slots_) {
    if (slot.record != nullptr) AddPossessionLens(slot.record->DisplayName());
  }
  return BuildLensStatusList();
}

DaxResult DaxAsymmetryUMParser::UpdateZtaStatusFromCamera(const void* data, std::uint32_t size) {
  DaxAsymmetryUMCamera list;
  if (list.Read(data, size) == kErrNoMemory) return kErrNoMemory;
  for (std::size_t i = 0; i < list.GetItemCount(); ++i) {
    const Judgement judged = Judge(*this, list.GetItem(i));
    if (judged.record == nullptr) continue;
    MarkCameraStatus(*this, judged.record,
                     judged.kind == kSlotCurrent ? lens_status::kZtaCurrentStatusOnly : lens_status::kZtaNewerFile);
  }
  return kDaxOk;
}
