// DaxAsymmetryUMParser: the parser of references of kind ".AUM", made for
// one camera model: its own lens list, the master correction records named
// from it, the camera model's answers, the camera's slots of CAMZTA files
// and the user's possessed lenses. Its lifecycle and master loading are in
// aum_parser.cpp; its properties in aum_properties.cpp; the possessed-lens
// list in possession_list.cpp; the CAMZTA files and the download detection
// in camzta_files.cpp; the lens status list and camera container A in
// lens_status_list.cpp; camera container B and the image built from it in
// camera_image_builder.cpp; the camera's ZTA list in camera_um_update.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "interface/aum/lens_status_list.h"
#include "interface/aum/possession_list.h"
#include "interface/file_parser.h"
#include "lensdata/camera/lc_container.h"
#include "lensdata/dictionary/lens_dictionary.h"
#include "lensdata/master/camera_model.h"
#include "lensdata/master/master_correction.h"

// One slot of the camera's ZTA list.
enum CameraSlotKind : std::uint32_t {
  kSlotUnknownLens = 0,  // the camera holds a lens no master record matches
  kSlotCurrent = 1,      // the camera's data for the record is current
  kSlotNewerFile = 2,    // a newer CAMZTA file than the camera's data is available
  kSlotToWrite = 3,      // set by the host: the slot is to be written
};

// The parser's hold on its camera model, dropped with it.
struct CameraModelRelease {
  void operator()(CDaxCameraModel* model) const { model->InternalRelease(); }
};
using CameraModelPtr = std::unique_ptr<CDaxCameraModel, CameraModelRelease>;

struct CameraSlotEntry {
  std::uint32_t kind = kSlotUnknownLens;
  DaxLensCorrectionData* record = nullptr;  // a record of the master; none for kind 0 and emptied slots
};

class DaxAsymmetryUMParser : public CDaxFileParser {
 public:
  DaxAsymmetryUMParser();
  ~DaxAsymmetryUMParser() override;
  // The lens list (built-in records, or ".000L.bin" when it opens, every
  // record kept, the data-code alias applied), then the master loading.
  // Answers the lens list's loading, so the reference is made also when the
  // master cannot be named.
  DaxResult Initialize(std::uint32_t camera_model_id) override;
  DaxResult InitializeEx(CDaxStream* stream) override;
  DaxResult Reflect() override;
  DaxResult GetPropertySize(std::uint32_t prop, std::uint32_t param, std::uint32_t param2, std::uint32_t param3,
                            std::uint32_t* type, std::uint32_t* size) override;
  DaxResult GetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t param2, std::uint32_t param3,
                            std::uint32_t size, void* out) override;
  DaxResult SetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t param2, std::uint32_t param3,
                            std::uint32_t size, const void* data) override;

  // The lens list: the built-in records, replaced by ".000L.bin" when it
  // opens (every record kept), sorted, with the data-code alias applied.
  DaxResult LoadLensList();
  // Reads the master image (".000E.bin" or the built-in one), names every
  // record from the lens list, adds the lenses the image lacks, sorts, and
  // makes the camera model. 10, and no sort and no camera model, when a
  // record has no lens-list record; 2 or 3 when there is no image.
  DaxResult LoadLensMaster(std::uint32_t camera_model_id);
  // The part of the loading that works on the image's bytes: read, name,
  // complete with the lenses the image lacks, sort. 10 as above.
  DaxResult LoadMasterRecords(const std::uint8_t* image, std::uint32_t size);

  // The possessed-lens list ("POSSESSIONLENSES.TXT"): loaded at most once,
  // saved by the destructor when it exists, unless the load found a file it
  // could not read: that file stays as it is.
  void LoadPossessionLenses();
  void SavePossessionLenses() const;
  // Puts a name at the front of the list unless it is empty or listed; 96
  // for a name the file could not hold as one name.
  DaxResult AddPossessionLens(const std::string& name);
  // Replaces the names (making the list when absent, the file not read);
  // empty names are skipped. 96, and the list unchanged, when one name could
  // not be held.
  DaxResult SetPossessionLenses(const std::vector<std::string>& names);

  // Adds the lens of every downloaded file ("<number>.bin") to the
  // possessed-lens list.
  void DetectLensesFromDownloadFolder();
  // Gives the master records their CAMZTA files, by data code and kind.
  void AssignCamZtaFiles();
  // The host's wanted display names take the camera slots.
  void ReassignCameraSlots(const std::vector<std::string>& wanted);

  // The first master record, in master order and repeats included, of a
  // camera item's lens id, focal length and CameraExtenderCode; null when
  // none matches.
  DaxLensCorrectionData* FindMasterRecord(std::uint32_t lens_id, std::uint32_t focal_length,
                                          std::uint16_t extender_code);
  // Rebuilds the lens status list from the master records, the camera
  // model's answers and the two camera containers. Always 0.
  DaxResult BuildLensStatusList();
  // Replaces camera container A by the host's image (absent when it cannot
  // be read) and rebuilds the status list. Always 0.
  DaxResult SetCameraContainerA(const void* data, std::uint32_t size);
  // Replaces camera container B by the host's image (absent when it cannot
  // be read) and notes its entries the master does not know. Always 0; the
  // status list is not rebuilt.
  DaxResult SetCameraContainerB(const void* data, std::uint32_t size);
  // The master records the camera is to hold: those of the lenses container
  // B lists and those container A lists with current data, every record of
  // such a name with a lens id; ascending, each once.
  void CollectWriteIndices(std::vector<std::uint32_t>* indices);
  // The lens-correction image for the camera in container B's own format:
  // its carried-over entries and blocks, then one entry per record of the
  // write list, adjacent equal blocks shared. 83 (image untouched) without
  // container B; 3 when the entries or blocks outgrow the container (the
  // image as far as it was written); 100 when a master table's size is not
  // the one B declares, or B's blocks cannot hold its declared tables (no
  // master block then); else 0.
  DaxResult BuildCameraCorrectionImage(std::vector<std::uint8_t>* image);
  // The camera's ZTA list: the slots made anew, the camera statuses of the
  // matched records marked, their names possessed, the status list rebuilt.
  DaxResult ParseCameraZtaList(const void* data, std::uint32_t size);
  // The same list for the camera statuses only. Always 0.
  DaxResult UpdateZtaStatusFromCamera(const void* data, std::uint32_t size);

  // Null until a load ends well (and when there was no memory for it).
  const CDaxCameraModel* CameraModel() const { return camera_model_.get(); }
  const LensRecordList& LensList() const { return lens_list_; }
  const DaxAberrationCorrectionMaster& Master() const { return master_; }
  // A record of the master, to point a slot at or to change its camera
  // data; the sequence itself never changes after the loading, so slots
  // and handed-out names stay valid.
  DaxLensCorrectionData* MasterRecord(std::size_t index) {
    return index < master_.records.size() ? &master_.records[index] : nullptr;
  }
  std::vector<CameraSlotEntry>& CameraSlots() { return camera_slots_; }
  const std::vector<LensStatusRecord>& LensStatusList() const { return lens_status_; }
  // Null while absent.
  const DaxAberrationCorrectionCamera* CameraContainerA() const { return container_a_.get(); }
  const DaxAberrationCorrectionCamera* CameraContainerB() const { return container_b_.get(); }
  // Container B's entries that match no master record, in entry order.
  const std::vector<std::uint32_t>& CarriedOverEntries() const { return carried_over_; }
  const PossessionList* PossessionLenses() const { return possession_ ? &*possession_ : nullptr; }
  std::int32_t detect_from_camera() const { return detect_from_camera_; }
  std::int32_t detect_from_download() const { return detect_from_download_; }
  void set_detect_from_camera(std::int32_t value) { detect_from_camera_ = value; }
  void set_detect_from_download(std::int32_t value) { detect_from_download_ = value; }
  // The changed flag, cleared by reading it.
  std::uint32_t TakePossessionChanged();

 private:
  // Indexes of the master records, made on first use after the loading
  // (the records never change then): by (lens id, focal length for
  // matching), and the records with a lens id by display name; each in
  // master order.
  struct MasterLookup {
    std::unordered_map<std::uint64_t, std::vector<std::uint32_t>> by_lens;
    std::unordered_map<std::string, std::vector<std::uint32_t>> with_lens_id_by_name;
  };
  const MasterLookup& Lookup();
  // The indexes of the records with a lens id that carry this display name.
  const std::vector<std::uint32_t>& WithLensIdNamed(const std::string& name);
  // The record a camera container's entry names.
  DaxLensCorrectionData* FindMasterRecordOf(const CCameraCollectListItem& entry) {
    return FindMasterRecord(entry.GetLensId(), entry.GetFocalLength(), entry.GetExtenderCode());
  }

  LensRecordList lens_list_;
  DaxAberrationCorrectionMaster master_;
  std::optional<MasterLookup> lookup_;
  std::unique_ptr<DaxAberrationCorrectionCamera> container_a_;
  std::unique_ptr<DaxAberrationCorrectionCamera> container_b_;
  std::vector<std::uint32_t> carried_over_;
  std::vector<LensStatusRecord> lens_status_;
  std::vector<std::uint32_t> a_current_rows_;  // status records container A lists with current data
  CameraModelPtr camera_model_;
  std::int32_t detect_from_camera_ = 1;
  std::int32_t detect_from_download_ = 1;
  std::uint32_t possession_changed_ = 0;
  bool possession_file_kept_ = false;  // the file was there but not read whole: never replaced
  std::vector<CameraSlotEntry> camera_slots_;
  std::optional<PossessionList> possession_;
};
