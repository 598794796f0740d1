#include "interface/ldt/download_status.h"

#include <memory>
#include <new>
#include <string>
#include <vector>

#include "interface/maintenance/data_folder.h"
#include "interface/tov/tov_parser.h"
#include "lensdata/dictionary/dictionary_lookup.h"
#include "lensdata/dictionary/lens_dictionary.h"
#include "lensdata/zta/download_folder.h"
#include "resources/catalogue.h"

namespace {

bool IsNewer(std::uint32_t version, std::uint32_t than) {
  return static_cast<std::int32_t>(than) < static_cast<std::int32_t>(version);
}

bool AboveThreshold(std::uint32_t version) { return static_cast<std::int32_t>(version) > kLensVersionThreshold; }

}  // namespace

std::uint32_t DownloadPartnerOf(std::uint32_t data_code) {
  for (const auto& pair : quvax::catalogue::kDownloadPartners) {
    if (pair.data_code == data_code) return pair.partner;
  }
  return 0;
}

std::uint32_t FindLensDataVersion(std::uint32_t data_code) {
  if (data_code == 0) return 0;
  EnsureLensDictionary();
  const std::int32_t first = SharedDictionaryLookup()->FindDataCode(data_code);
  const LensRecordList& dictionary = LensDictionaryRecords();
  return first >= 0 && static_cast<std::size_t>(first) < dictionary.size()
             ? dictionary[static_cast<std::size_t>(first)].data_version
             : 0;
}

void UpdateLensDownloadStatus(LensInfoRecord* block, std::uint32_t* file_version) {
  *file_version = 0;
  const std::uint32_t code = BlockDataCode(*block);
  // Code 0 is a lens without data: a name without a leading number (read
  // as 0) is no file of it.
  if (code == 0) return;
  // The folder's first "*.bin" name of the code as it stands now, in
  // ListFiles' order, and whether the partner it needs is there too.
  const std::uint32_t partner = DownloadPartnerOf(code);
  const DownloadFileLookup file = FindDownloadFile(code, partner);
  if (!file.found) return;
  // No memory to read the file's version says nothing of the file: a status
  // made without it would pass for the lens's own.
  if (ReadZtaSourceVersion((GetDownloadFolder() + "/" + file.name).c_str(), file_version) == kErrNoMemory) {
    throw std::bad_alloc();
  }
  if (!file.partner_found) return;
  block->status = block->status == kLensStatusNone ? kLensStatusDownloaded : kLensStatusInCameraAndFile;
}

void CompleteDownloadAndVersionStatus(LensInfoRecord* block, std::uint32_t camera_version) {
  std::uint32_t file_version = 0;
  UpdateLensDownloadStatus(block, &file_version);
  if (block->status == kLensStatusInCamera) {
    const std::uint32_t known = FindLensDataVersion(BlockDataCode(*block));
    if (IsNewer(known, camera_version) && AboveThreshold(known)) block->status = kLensStatusNewerData;
  } else if (block->status == kLensStatusInCameraAndFile) {
    const std::uint32_t known = FindLensDataVersion(BlockDataCode(*block));
    if (IsNewer(known, file_version)) block->status = kLensStatusNewerData;
    if (IsNewer(file_version, camera_version) && AboveThreshold(file_version)) block->status = kLensStatusNewerFile;
  }
}
