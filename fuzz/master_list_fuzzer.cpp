// Fuzz target: any bytes parsed as a lens master data image into the '.LDT'
// master list (against the built-in dictionary), then filtered for a camera
// the input chooses, then asked for every record it lists.
//   input: u32 camera choice (a listed body by index, the variant form, or
//   the value itself as a model id), then the image.
#include <algorithm>
#include <cstring>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "lensdata/builtin_tables.h"
#include "lensdata/master/camera_model.h"
#include "lensdata/master/master_resource.h"
#include "platform/module.h"

namespace {

namespace catalogue = quvax::catalogue;

std::uint32_t ChooseCamera(std::uint32_t choice) {
  if (choice >= 0x10000) return choice;
  const std::uint32_t listed = catalogue::kCameraModelCount;
  if (choice % (listed + 1) == listed) return catalogue::kVariantCameraModelId | catalogue::kCameraModelVariantBit;
  return catalogue::kCameraModels[choice % (listed + 1)].model_id;
}

void Check(const std::uint8_t* data, std::size_t size, std::uint32_t camera_id) {
  // An exact copy on the heap: a read past its end is caught.
  const std::vector<std::uint8_t> image(data, data + size);
  CLensMasterResource3500 list;
  if (image.empty()) {
    const std::uint8_t none = 0;
    QUVAX_FUZZ_CHECK(list.Parse(nullptr, 0) == kErrInvalidParameter);
    QUVAX_FUZZ_CHECK(list.Parse(&none, 0) == kErrNotReady);
    return;
  }
  const DaxResult parsed = list.Parse(image.data(), static_cast<std::uint32_t>(image.size()));
  MasterFileHeader header{};
  const bool whole_header = ReadMasterFileHeader(image.data(), image.size(), &header);
  const MasterRecordLayout layout = MasterRecordLayout::Of(header);
  if (!whole_header || !layout.AllFit(image.size())) QUVAX_FUZZ_CHECK(parsed == kErrNotReady);
  QUVAX_FUZZ_CHECK(parsed == kDaxOk || parsed == kErrNotReady || parsed == kErrLensNotInDictionary);
  if (parsed != kDaxOk) {
    QUVAX_FUZZ_CHECK(list.ListedCount() == 0);
    return;
  }
  // Every record is listed or linked under a listed one.
  QUVAX_FUZZ_CHECK(list.ListedCount() + list.LinkedInfos().size() == header.record_count());

  std::vector<const CDaxLensMasterData*> before;
  for (std::size_t i = 0; i < list.ListedCount(); ++i) before.push_back(list.ListedAt(i));
  const CDaxCameraModel camera(camera_id);
  QUVAX_FUZZ_CHECK(list.FilterForCamera(camera) == kDaxOk);
  // The kept records keep their order, and none the camera cannot take stays.
  std::size_t from = 0;
  for (std::size_t i = 0; i < list.ListedCount(); ++i) {
    const CDaxLensMasterData* kept = list.ListedAt(i);
    while (from < before.size() && before[from] != kept) ++from;
    QUVAX_FUZZ_CHECK(from < before.size());
    const LensInfoRecord& info = kept->GetLensInfo();
    if (camera.SupportsExtenderEntries() == 0) QUVAX_FUZZ_CHECK(info.extender_kind <= kExtenderPresent);
    if (camera.SupportsAttr80() == 0) QUVAX_FUZZ_CHECK((info.flags & 0x80) == 0);
    QUVAX_FUZZ_CHECK(std::memchr(info.display_name, 0, sizeof info.display_name) != nullptr);
  }

  // The answers a host reaches, each record in turn.
  LensInfoRecord info{};
  char name[64];
  for (std::size_t i = 0; i < list.ListedCount(); ++i) {
    const auto index = static_cast<std::int32_t>(i);
    QUVAX_FUZZ_CHECK(list.GetPropertyData(kPropMasterLensInfo, index, sizeof info, &info) == kDaxOk);
    QUVAX_FUZZ_CHECK(list.GetPropertyData(kPropMasterLensName, index, sizeof name, name) == kDaxOk);
    QUVAX_FUZZ_CHECK(list.SetPropertyData(kPropMasterLensInfo, 0, sizeof info, &info) == kDaxOk);
    QUVAX_FUZZ_CHECK(list.GetPropertyData(kPropMasterLensInfo, -1, sizeof info, &info) == kDaxOk);
    const std::uint32_t lens_id = list.ListedAt(i)->Fields().lens_id;
    list.SetPropertyData(kPropMasterSelectedLensId, 0, sizeof lens_id, &lens_id);
    QUVAX_FUZZ_CHECK(list.GetPropertyData(kPropMasterLensName, -1, sizeof name, name) == (lens_id != 0 ? kDaxOk : 96u));
    QUVAX_FUZZ_CHECK(list.SetPropertyData(kPropMasterMark, 0, sizeof info, &info) == kDaxOk);
  }
  for (std::size_t i = 0; i < list.LinkedInfos().size(); ++i) {
    QUVAX_FUZZ_CHECK(list.GetPropertyData(kPropMasterLinkedInfo, static_cast<std::int32_t>(i), sizeof info, &info) ==
                     kDaxOk);
  }
}

const quvax::platform::ResourceBytes& Builtin() {
  static quvax::platform::ResourceBytes bytes;
  if (bytes.data == nullptr) quvax::platform::FindModuleResource(quvax::platform::ProgramModule(), "BIN", 128, &bytes);
  return bytes;
}

// The built-in records at these indexes, as an image of their own.
std::vector<std::uint8_t> BuiltinSubset(const std::vector<std::uint32_t>& indexes) {
  const quvax::platform::ResourceBytes& bytes = Builtin();
  MasterFileHeader header{};
  ReadMasterFileHeader(bytes.data, bytes.size, &header);
  const MasterRecordLayout layout = MasterRecordLayout::Of(header);
  std::vector<MasterRecordData> records;
  for (const std::uint32_t i : indexes) {
    MasterRecordData record;
    if (ReadMasterImageRecord(bytes.data, bytes.size, layout, i, &record)) records.push_back(record);
  }
  return WriteMasterImage(StandardMasterHeader(header.version(), static_cast<std::uint16_t>(records.size())), records);
}

// The built-in records of these lens ids.
std::vector<std::uint32_t> IndexesOf(const std::vector<std::uint16_t>& lens_ids) {
  std::vector<std::uint32_t> indexes;
  for (std::uint32_t i = 0; i < catalogue::kBuiltinMasterRecordCount; ++i) {
    const std::uint16_t id = catalogue::kBuiltinMasterLines[i].lens_id;
    if (std::find(lens_ids.begin(), lens_ids.end(), id) != lens_ids.end()) indexes.push_back(i);
  }
  return indexes;
}

// The choice that picks a listed body.
std::uint32_t Body(std::uint32_t model_id) {
  for (std::uint32_t i = 0; i < catalogue::kCameraModelCount; ++i) {
    if (catalogue::kCameraModels[i].model_id == model_id) return i;
  }
  return model_id;
}

std::vector<std::uint8_t> WithCamera(std::uint32_t choice, const std::vector<std::uint8_t>& image) {
  std::vector<std::uint8_t> input;
  ByteWriter(&input).U32(choice);
  input.insert(input.end(), image.begin(), image.end());
  return input;
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  // Lenses that link (same data, other data), both extender kinds, the
  // six-lens group, an adapter, correction off.
  const std::vector<std::uint8_t> paths = BuiltinSubset(
      IndexesOf({0x3919, 0x4381, 0x1ECA, 0x69F0, 0x5758, 0x662F, 0x6630, 0x6194, 0x055F, 0x3796, 0x313B}));
  std::vector<std::uint8_t> truncated = paths;
  truncated.resize(truncated.size() - 1);
  std::vector<std::uint8_t> version_3500 = BuiltinSubset({0, 1, 2, 3});
  version_3500[0] = 3500 >> 8;
  version_3500[1] = 3500 & 0xFF;
  std::vector<std::uint8_t> odd_header_part = BuiltinSubset({5, 6});
  odd_header_part[17] = 20;  // word 8: the parts begin inside the 32-byte header
  return {
      {"paths-3500-body", WithCamera(Body(0x3001), paths)},
      {"paths-3900-body", WithCamera(Body(0x3120), paths)},
      {"paths-attr80-body", WithCamera(Body(0x3140), paths)},
      {"paths-variant-body", WithCamera(catalogue::kCameraModelCount, paths)},
      {"paths-unlisted-body", WithCamera(0x7FFF0000, paths)},
      {"truncated", WithCamera(Body(0x4010), truncated)},
      {"version-3500", WithCamera(Body(0x3001), version_3500)},
      {"odd-header-part", WithCamera(Body(0x3120), odd_header_part)},
      {"no-records", WithCamera(0, BuiltinSubset({}))},
      {"header-only-short", WithCamera(0, std::vector<std::uint8_t>(47, 0))},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const bool ready = [] {
    quvax::fuzz::FreshDataRoot();
    LensDictionary().clear();
    EnsureLensDictionary();
    return true;
  }();
  (void)ready;
  if (size < 4) return 0;
  Check(data + 4, size - 4, ChooseCamera(ByteReader(data, size).U32()));
  return 0;
}
