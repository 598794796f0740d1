// CDaxFileParserLENS: the parser of references of kind ".LDT", through which
// a host edits the lens correction data one camera holds. It joins the
// library's master list (parsed from the master image, or from a host's
// '.LDT' file), the selected camera's model and the adjust data of the
// camera's format generation. Its lifecycle and camera selection are in
// ldt_parser.cpp, the routing of its properties in ldt_properties.cpp, the
// status it adds to every lens information block in download_status.cpp.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/object.h"
#include "interface/file_parser.h"
#include "interface/quvax.h"
#include "lensdata/camera/adjust_data.h"
#include "lensdata/master/camera_model.h"
#include "lensdata/master/master_resource.h"

// Master images whose version word is one of these are parsed.
bool IsAcceptedMasterVersion(std::uint16_t version);
// The version word of a master image (big-endian, its first two bytes);
// false when the image is shorter.
bool ReadMasterVersionWord(const std::uint8_t* data, std::uint32_t size, std::uint16_t* version);

class CDaxFileParserLENS : public CDaxFileParser {
 public:
  CDaxFileParserLENS();
  ~CDaxFileParserLENS() override;
  // The library's master image (".000E.bin" or the built-in one), then the
  // camera of this model id selected. 3 without master data; else the
  // selection's answer (a master image that does not parse leaves an empty
  // master list and is not reported).
  DaxResult Initialize(std::uint32_t camera_model_id) override;
  // A host's '.LDT' file: its bytes as they are, the parse's answer; no
  // camera until the host selects one.
  DaxResult InitializeEx(CDaxStream* stream) override;
  DaxResult Reflect() override;
  DaxResult GetPropertySize(std::uint32_t prop, std::uint32_t param, std::uint32_t param2, std::uint32_t param3,
                            std::uint32_t* type, std::uint32_t* size) override;
  DaxResult GetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t param2, std::uint32_t param3,
                            std::uint32_t size, void* out) override;
  DaxResult SetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t param2, std::uint32_t param3,
                            std::uint32_t size, const void* data) override;

  // Property 0x1000001: replaces camera model and adjust data, filters the
  // master list for the camera and binds an empty camera to it. 96 for null
  // data or fewer than four bytes (nothing changed), for a generation no
  // class serves (the new model stays, no adjust data); 3 without memory.
  DaxResult SelectCamera(std::uint32_t size, const void* data);
  // Property 0x100041D: the camera's block read into the adjust data; a
  // refused block deletes the adjust data. 96 without adjust data.
  DaxResult SetCameraBlock(std::uint32_t size, const void* data);
  // Property 0x1000442. 96 without adjust data.
  DaxResult CompareCameraVersions(std::uint32_t size, const void* data);
  // Property 0x1000443: the camera's ZTA list, then the collect table
  // reloaded whatever the list answered. 96 without adjust data.
  DaxResult SetCameraZtaList(std::uint32_t size, const void* data);
  // Adds the status (0 to 5) to a lens information block about to be handed
  // out; the steps that need a camera model or adjust data are skipped
  // without them, so a block then gets its download status only.
  void CompleteLensStatus(LensInfoRecord* block);

  CLensMasterResource3500* MasterList() const { return master_.get(); }
  CLensAdjustData* AdjustData() const { return adjust_.get(); }
  CDaxCameraModel* CameraModel() const { return camera_.get(); }

 private:
  // The master list parsed from an image whose version word is accepted:
  // 3 (no master list) when it is not, or without memory. The parse's answer
  // goes to parsed.
  DaxResult MakeMasterList(const std::uint8_t* data, std::uint32_t size, DaxResult* parsed);
  void DropMembers();

  InternalHold<CLensMasterResource3500> master_;
  std::unique_ptr<CLensAdjustData> adjust_;
  InternalHold<CDaxCameraModel> camera_;
};
