/*
 * Turns one lens's record into the inputs of the camera ZTA builder, then builds to the host's
 * path. The request is formed completely first, so an overlong source path ends the call before
 * the builder runs.
 */
#include "interface/camera_zta_export.h"

#include <cstdio>

#include "lensdata/camera/extender_codes.h"
#include "lensdata/zta/camera_zta_builder.h"
#include "lensdata/zta/camera_zta_source.h"
#include "lensdata/zta/download_folder.h"
#include "lensdata/dictionary/lens_dictionary_record.h"

std::int32_t ZtaExtenderCodeOf(const LensInfoRecord& info) {
  if ((info.flags & kLensFlagNoZtaExtenderCode) != 0) return -1;
  return ZtaExtenderCode(info);
}

DaxResult MakeZtaRequest(const LensInfoRecord& info, const std::string& download_folder, ZtaRequest* request) {
  std::string source_path = DownloadFilePath(download_folder, info.lens_id_data_code & 0xFFFF);
  // size() leaves out the NUL, so 259 characters is the longest path accepted. The request is
  // still untouched on this return.
  if (source_path.size() >= kZtaSourcePathBuffer) return kErrInvalidParameter;
  request->source_path = std::move(source_path);
  request->extender_code = ZtaExtenderCodeOf(info);
  // The word packs two numbers: 0x00120034 gives lens id 0x12 here and data code 0x34 above.
  request->lens_id = static_cast<std::int32_t>(info.lens_id_data_code >> 16);
  request->variant = static_cast<std::int32_t>(info.wide_end_variant >> 16);
  return kDaxOk;
}

DaxResult BuildCameraZtaForHost(const LensInfoRecord& info, const char* path) {
  ZtaRequest request;
  const DaxResult formed = MakeZtaRequest(info, GetDownloadFolder(), &request);
  if (formed != kDaxOk) return formed;
  return BuildCameraZtaFile(request.source_path.c_str(), path, request.extender_code, request.lens_id,
                            request.variant);
}
