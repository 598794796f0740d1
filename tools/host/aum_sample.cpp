#include "tools/host/aum_sample.h"

#include <cstdio>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "framework/byte_order.h"
#include "interface/aum/aum_parser.h"
#include "interface/aum/camera_image_builder.h"
#include "interface/aum/camzta_files.h"
#include "interface/maintenance/data_folder.h"
#include "lensdata/camera/zta_list.h"
#include "tools/common/tool_files.h"
#include "tools/host/host_output.h"

namespace quvax::host {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Lens ids no master record of the built-in data has.
constexpr std::uint32_t kUnknownInB = 0xFFF1;
constexpr std::uint32_t kUnknownInList = 0xFFF2;
constexpr std::size_t kLensesNeeded = 6;

// One lens in a camera container: its master record (for the unknown lens
// a record lent for its block), the lens id the entry names, and the data
// version of the camera's block.
struct CameraLens {
  const DaxLensCorrectionData* record;
  std::uint32_t lens_id;
  std::uint16_t data_version;
};

bool GenerationOf(const CDaxCameraModel* model, CameraGeneration* generation) {
  if (model == nullptr) return false;
  switch (model->GetLensDataVersion()) {
    case 3500: case 3600: case 3700: case 3720: case 3800: *generation = CameraGeneration::k3500; return true;
    case 3900: *generation = CameraGeneration::k3900; return true;
    case 3901: *generation = CameraGeneration::k3900Ex; return true;
    default: return false;
  }
}

// A container of the camera's generation, one entry and one lens block per
// lens, through the block codec and the image builder's block maker.
Bytes MakeCameraContainer(CameraGeneration generation, const std::vector<CameraLens>& lenses) {
  const CameraGenerationLayout& layout = CameraLayoutOf(generation);
  CCameraLCContainerHeader header;
  header.Fields() = MakeCameraBlockHeader(layout, kCameraFormatVersion3900, static_cast<std::uint16_t>(layout.entry_capacity));
  header.Fields().entries_in_use = static_cast<std::uint16_t>(lenses.size());
  Bytes image(layout.block_size);
  header.Write(image.data(), static_cast<std::uint32_t>(image.size()));
  for (std::size_t i = 0; i < lenses.size(); ++i) {
    DaxLensCorrectionData camera_copy = *lenses[i].record;
    camera_copy.header.values[0] = static_cast<std::uint16_t>(lenses[i].lens_id);
    camera_copy.header.values[6] = static_cast<std::uint16_t>(lenses[i].lens_id >> 16);
    camera_copy.header.values[1] = lenses[i].data_version;
    MakeMasterLensBlock(camera_copy, header.Fields(), image.data() + layout.lens_area_start + i * layout.lens_block_size);
    const std::unique_ptr<CCameraCollectListItem> entry = CreateCollectListItem(header);
    entry->SetLensId(lenses[i].lens_id);
    entry->SetFocalLength(static_cast<std::uint16_t>(MatchFocalLength(camera_copy)));
    entry->SetExtenderCode(kCameraNoExtender);
    entry->SetOffset(static_cast<std::uint32_t>(i * layout.lens_block_size));
    entry->Write(image.data() + kCameraEntryTableOffset + i * layout.entry_size, layout.entry_size);
  }
  return image;
}

bool Write(const std::string& path, const Bytes& bytes) {
  std::string error;
  return quvax::tools::WriteOutput(path, bytes, &error) || HostFailed(error) == 0;
}

std::uint16_t Newer(std::uint16_t version) { return static_cast<std::uint16_t>(version + 1); }

}  // namespace

int WriteAumSample(std::uint32_t camera, const std::string& dir) {
  DaxAsymmetryUMParser parser;
  parser.Initialize(camera);
  CameraGeneration generation{};
  if (!GenerationOf(parser.CameraModel(), &generation)) {
    std::fprintf(stderr, "quvax-host: camera %s keeps no lens correction data (or the master data did not load)\n",
                 Hex(camera).c_str());
    return 1;
  }
  // Lenses the camera takes, without extender, each the only one of its
  // name, with a lens id an 8-byte entry holds and a data code a CAMZTA
  // file name holds.
  std::unordered_map<std::string, const LensStatusRecord*> status_of;
  for (const LensStatusRecord& row : parser.LensStatusList()) status_of.emplace(row.name, &row);
  std::vector<const DaxLensCorrectionData*> lenses;
  for (const DaxLensCorrectionData& record : parser.Master().records) {
    const auto status = status_of.find(record.DisplayName());
    if (record.duplicate != 0 || record.HeaderLensId() == 0 || record.HeaderLensId() > 0xFFFF ||
        MasterExtenderCode(record) != kCameraNoExtender || record.ExtenderGeneration() != 0 ||
        CamZtaFileName("ZA", record.dictionary.data_code, CamZtaKind::kPlain).empty() || status == status_of.end() ||
        status->second->status1 >= lens_status::kNotTaken || status->second->status2 >= lens_status::kNotTaken) {
      continue;
    }
    lenses.push_back(&record);
    if (lenses.size() == kLensesNeeded) break;
  }
  if (lenses.size() < kLensesNeeded) {
    std::fprintf(stderr, "quvax-host: the master data has too few lenses this camera takes\n");
    return 1;
  }
  const auto version = [&](std::size_t i) { return lenses[i]->HeaderDataVersion(); };
  const auto lens = [&](std::size_t i, std::uint16_t data_version) {
    return CameraLens{lenses[i], lenses[i]->HeaderLensId(), data_version};
  };

  const Bytes a = MakeCameraContainer(generation, {lens(0, version(0)), lens(1, Newer(version(1)))});
  const Bytes b = MakeCameraContainer(generation, {lens(2, version(2)), lens(3, Newer(version(3))),
                                                   CameraLens{lenses[5], kUnknownInB, 1}});
  std::vector<ZtaListItem> items;
  const auto item = [](std::uint32_t lens_id, std::uint16_t focal, std::uint16_t zta_version) {
    return MakeZtaListItem(lens_id, focal, 0, zta_version);  // no extender
  };
  const auto focal = [&](std::size_t i) { return static_cast<std::uint16_t>(MatchFocalLength(*lenses[i])); };
  items.push_back(item(lenses[0]->HeaderLensId(), focal(0), 1));
  items.push_back(item(kUnknownInList, 50, 1));
  items.push_back(item(lenses[2]->HeaderLensId(), focal(2), 3));
  items.push_back(item(lenses[4]->HeaderLensId(), focal(4), 1));
  const Bytes list = MakeZtaListImage(items);
  if (!Write(dir + "/container-a.bin", a) || !Write(dir + "/container-b.bin", b) || !Write(dir + "/zta-list.bin", list)) {
    return 1;
  }

  // CAMZTA files: newer than the camera's data for the first lens, as new
  // for the third, and one for a lens the camera does not hold.
  const std::string folder = DataFolderPath(kCamZtaFolder);
  struct CamZta {
    std::size_t lens;
    std::uint16_t version;
  };
  const CamZta camzta[] = {{0, 2}, {2, 3}, {5, 1}};
  std::printf("Camera data for camera %s (%s)\n", Hex(camera).c_str(),
              generation == CameraGeneration::k3500 ? "3500 block" : generation == CameraGeneration::k3900 ? "3900 block" : "3900 Ex block");
  std::printf("  %s/container-a.bin (%zu bytes): %s current, %s newer in the camera\n", dir.c_str(), a.size(),
              lenses[0]->DisplayName().c_str(), lenses[1]->DisplayName().c_str());
  std::printf("  %s/container-b.bin (%zu bytes): %s current, %s newer in the camera, lens id %s unknown\n", dir.c_str(),
              b.size(), lenses[2]->DisplayName().c_str(), lenses[3]->DisplayName().c_str(), Hex(kUnknownInB).c_str());
  std::printf("  %s/zta-list.bin (%zu bytes): %s version 1, lens id %s unknown, %s version 3, %s version 1\n",
              dir.c_str(), list.size(), lenses[0]->DisplayName().c_str(), Hex(kUnknownInList).c_str(),
              lenses[2]->DisplayName().c_str(), lenses[4]->DisplayName().c_str());
  for (const CamZta& file : camzta) {
    const std::string name = CamZtaFileName("ZA", lenses[file.lens]->dictionary.data_code, CamZtaKind::kPlain);
    const Bytes bytes = MakeCamZtaFile(file.version, 64, static_cast<std::uint8_t>(0x40 + file.lens));
    if (!Write(folder + "/" + name, bytes)) return 1;
    std::printf("  CAMZTA/%s (%zu bytes): %s version %u\n", name.c_str(), bytes.size(),
                lenses[file.lens]->DisplayName().c_str(), file.version);
  }
  // Lenses to ask for in the slots: one the camera holds, one it does not.
  std::printf("  want: %s\n  want: %s\n", lenses[5]->DisplayName().c_str(), lenses[0]->DisplayName().c_str());
  return 0;
}

}  // namespace quvax::host
