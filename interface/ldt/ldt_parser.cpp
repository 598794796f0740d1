#include "interface/ldt/ldt_parser.h"

#include <new>
#include <vector>

#include "framework/byte_order.h"
#include "interface/ldt/download_status.h"
#include "lensdata/camera/adjust_data_3900.h"
#include "lensdata/master/master_image.h"
#include "lensdata/zta/collect_table.h"

namespace {

constexpr std::uint16_t kAcceptedMasterVersions[] = {3500, 3501, 3600, 3700, 3720, 3800, 3900};

// The camera selection's data: the model id in its first four bytes.
DaxResult TakeModelId(std::uint32_t size, const void* data, std::uint32_t* model_id) {
  if (data == nullptr || size < 4) return kErrInvalidParameter;
  *model_id = ByteReader(data, 4).U32();
  return kDaxOk;
}

}  // namespace

bool IsAcceptedMasterVersion(std::uint16_t version) {
  for (const std::uint16_t accepted : kAcceptedMasterVersions) {
    if (version == accepted) return true;
  }
  return false;
}

bool ReadMasterVersionWord(const std::uint8_t* data, std::uint32_t size, std::uint16_t* version) {
  if (data == nullptr || size < 2) return false;
  *version = ByteReader(data, 2, kBigEndian).U16();
  return true;
}

CDaxFileParserLENS::CDaxFileParserLENS() = default;

CDaxFileParserLENS::~CDaxFileParserLENS() { DropMembers(); }

void CDaxFileParserLENS::DropMembers() {
  // The adjust data holds the master list: it goes first.
  adjust_.reset();
  master_.reset();
  camera_.reset();
}

DaxResult CDaxFileParserLENS::MakeMasterList(const std::uint8_t* data, std::uint32_t size, DaxResult* parsed) {
  std::uint16_t version = 0;
  if (!ReadMasterVersionWord(data, size, &version) || !IsAcceptedMasterVersion(version)) return kErrNoMemory;
  master_.reset(new (std::nothrow) CLensMasterResource3500);
  if (!master_) return kErrNoMemory;
  // The parse is bounded by the image's real length: a truncated store
  // file or host file is refused, never read past its end.
  *parsed = master_->Parse(data, size);
  return kDaxOk;
}

DaxResult CDaxFileParserLENS::Initialize(std::uint32_t camera_model_id) {
  DaxResult parsed = kDaxOk;
  DaxResult answer = kDaxOk;
  {
    // The image lives only for the parse; the master list keeps what it needs.
    const MasterImage image = LoadMasterImage();
    answer = MakeMasterList(image.data(), image.size(), &parsed);
  }
  // A master image that does not parse leaves an empty list and the camera
  // is selected all the same; but a parse that ran out of memory is no
  // verdict on the image, and an empty list would pass for one.
  if (answer == kDaxOk && parsed == kErrNoMemory) answer = kErrNoMemory;
  if (answer == kDaxOk) {
    std::uint8_t id[4];
    SpanWriter(id, sizeof id).U32(camera_model_id);
    answer = SelectCamera(sizeof id, id);
  }
  if (answer != kDaxOk) {
    // A camera model made by a refused selection stays with the parser.
    adjust_.reset();
    master_.reset();
  }
  return answer;
}

DaxResult CDaxFileParserLENS::InitializeEx(CDaxStream* stream) {
  if (stream == nullptr) return kErrInvalidParameter;
  std::uint32_t length = 0;
  DaxResult answer = stream->GetLength(&length);
  if (answer != kDaxOk) return answer;
  std::vector<std::uint8_t> bytes;
  try {
    bytes.resize(length);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  std::uint32_t got = 0;
  if (length != 0) {
    answer = stream->Read(length, bytes.data(), &got);
    if (answer != kDaxOk) return answer;
  }
  // Only the bytes the stream delivered are parsed.
  DaxResult parsed = kDaxOk;
  answer = MakeMasterList(bytes.data(), got, &parsed);
  if (answer == kDaxOk) answer = parsed;
  if (answer != kDaxOk) DropMembers();
  return answer;
}

DaxResult CDaxFileParserLENS::Reflect() { return kErrNotSupported; }

DaxResult CDaxFileParserLENS::SelectCamera(std::uint32_t size, const void* data) {
  std::uint32_t model_id = 0;
  const DaxResult taken = TakeModelId(size, data, &model_id);
  if (taken != kDaxOk) return taken;
  adjust_.reset();
  camera_.reset(new (std::nothrow) CDaxCameraModel(model_id));
  // No memory is 3 like every allocation failure, not 96: the camera's id
  // is not at fault.
  if (!camera_) return kErrNoMemory;
  // Filtering removes records: a later selection filters what this one kept.
  if (master_) master_->FilterForCamera(*camera_);
  // The 3900 family spells a 2x variant "+2.0x" on bodies of the older
  // names, and counts the lenses marked up to date by the camera's level.
  const DaxResult made =
      CreateAdjustData(camera_->GetLensDataVersion(), camera_->SupportsNewExtenderNames() == 0, &adjust_);
  if (made != kDaxOk) return made;
  if (dynamic_cast<CLensAdjustData3900*>(adjust_.get()) != nullptr) {
    adjust_->SetAttr10000Level(camera_->GetAttr10000Level());
  }
  // An empty camera, bound to the master list.
  const DaxResult bound = adjust_->ReadCameraBlock(nullptr, 0, master_.get());
  if (bound != kDaxOk) adjust_.reset();
  return bound;
}

DaxResult CDaxFileParserLENS::SetCameraBlock(std::uint32_t size, const void* data) {
  if (!adjust_) return kErrInvalidParameter;
  const DaxResult read = adjust_->ReadCameraBlock(data, size, master_.get());
  if (read != kDaxOk) adjust_.reset();
  return read;
}

DaxResult CDaxFileParserLENS::CompareCameraVersions(std::uint32_t size, const void* data) {
  if (!adjust_) return kErrInvalidParameter;
  return adjust_->CompareCameraVersions(data, size);
}

DaxResult CDaxFileParserLENS::SetCameraZtaList(std::uint32_t size, const void* data) {
  if (!adjust_) return kErrInvalidParameter;
  const DaxResult listed = adjust_->SetCameraZtaList(data, size);
  LoadCollectTable();
  return listed;
}

void CDaxFileParserLENS::CompleteLensStatus(LensInfoRecord* block) {
  if (camera_ && camera_->GetAttr10000Level() == 0) block->flags &= ~kLensFlagCameraDependent;
  std::uint16_t camera_version = 0;
  if (adjust_) adjust_->FindCameraZtaVersion(block, &camera_version);
  CompleteDownloadAndVersionStatus(block, camera_version);
}
