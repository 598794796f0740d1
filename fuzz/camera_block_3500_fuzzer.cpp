// Fuzz target: any bytes read as a camera's 3500 block against the built-in
// master data (filtered for a 3500-generation camera), then written back.
// A block that reads gives a list of distinct display names the master list
// holds; its rebuilt block (when it has room) has the generation's size,
// reads back to the same names in the same order, and rebuilds to itself
// (when the camera gave the generation's capacity word).
#include <cstring>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "lensdata/camera/adjust_data_3500.h"
#include "lensdata/master/master_image.h"
#include "tests/support/camera_master.h"

namespace {

CLensMasterResource3500* BuiltinMasterList() {
  static quvax::testing::MasterListPtr list = [] {
    quvax::fuzz::FreshDataRoot();
    const MasterImage image = LoadMasterImage();
    const std::vector<std::uint8_t> bytes(image.data(), image.data() + image.size());
    return quvax::testing::MakeMasterList(bytes, quvax::testing::kCamera3600);
  }();
  return list.get();
}

std::vector<std::string> Names(const CLensAdjustData& adjust) {
  std::vector<std::string> names;
  for (const LensInfoRecord& r : adjust.GetLenses()) names.emplace_back(r.display_name);
  return names;
}

std::vector<std::uint8_t> Rebuilt(CLensAdjustData3500* adjust, DaxResult* result) {
  std::vector<std::uint8_t> block(36272);
  const auto size = static_cast<std::uint32_t>(block.size());
  *result = adjust->WriteCameraBlock(block.data(), &size);
  return block;
}

// A block the library writes for the first count listed lenses, from index first.
std::vector<std::uint8_t> WrittenBlock(std::size_t first, std::size_t count) {
  CLensMasterResource3500* master = BuiltinMasterList();
  CLensAdjustData3500 adjust;
  adjust.ReadCameraBlock(nullptr, 0, master);
  for (std::size_t i = first; i < first + count && i < master->ListedCount(); ++i) {
    const LensInfoRecord& info = master->ListedAt(i)->GetLensInfo();
    adjust.SetPropertyData(kPropAdjustLensName, static_cast<std::int32_t>(adjust.GetLenses().size()),
                           sizeof info.display_name, info.display_name);
  }
  DaxResult result;
  return Rebuilt(&adjust, &result);
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  std::vector<std::uint8_t> cut = WrittenBlock(0, 3);
  cut.resize(1072 + 2 * 880 + 100);
  return {
      {"empty-camera", WrittenBlock(0, 0)},
      {"three-lenses", WrittenBlock(0, 3)},
      {"forty-lenses", WrittenBlock(10, 40)},
      {"cut-short", cut},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  CLensMasterResource3500* master = BuiltinMasterList();
  QUVAX_FUZZ_CHECK(master != nullptr);
  // An exact heap copy: a read past its end is caught.
  const std::vector<std::uint8_t> block(data, data + size);
  CLensAdjustData3500 adjust;
  const DaxResult read = adjust.ReadCameraBlock(block.data(), static_cast<std::uint32_t>(size), master);
  if (read != 0) {
    QUVAX_FUZZ_CHECK(read == 96 || read == 6 || read == 3);
    QUVAX_FUZZ_CHECK(adjust.GetLenses().empty());
    return 0;
  }
  const std::vector<std::string> names = Names(adjust);
  for (std::size_t i = 0; i < names.size(); ++i) {
    QUVAX_FUZZ_CHECK(adjust.IsLensKnown(adjust.GetLenses()[i]));
    for (std::size_t j = 0; j < i; ++j) QUVAX_FUZZ_CHECK(names[i] != names[j]);
  }
  DaxResult written;
  const std::vector<std::uint8_t> rebuilt = Rebuilt(&adjust, &written);
  if (written == 3) return 0;  // more lens blocks or entries than a 3500 block holds
  QUVAX_FUZZ_CHECK(written == 0 && rebuilt.size() == 36272);
  // A camera's capacity word is written back while the lens area stays
  // where the generation has it; only a block of the generation's own
  // capacity reads back as it was written.
  if (adjust.GetEntryCapacity() != 128) return 0;
  CLensAdjustData3500 again;
  QUVAX_FUZZ_CHECK(again.ReadCameraBlock(rebuilt.data(), 36272, master) == 0);
  QUVAX_FUZZ_CHECK(Names(again) == names);
  DaxResult rewritten;
  QUVAX_FUZZ_CHECK(Rebuilt(&again, &rewritten) == rebuilt && rewritten == 0);
  return 0;
}
