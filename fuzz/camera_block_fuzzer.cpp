// Fuzz target: any bytes read as a camera's correction-data block against
// the built-in master data, then written back. The first byte picks the
// generation (3500 for a 3600 body, 3900, 3900 Ex and 3900 Narrow for a
// 3900 and a 3901 body); the rest is the block. A block that reads gives
// distinct display names the master list holds; its rebuilt block (when it
// has room) has the generation's size and capacity word, whatever word the
// camera gave, reads back to the same names in the same order and
// rebuilds to itself. An Ex block is also compared with the master data's
// versions (the marks it leaves in the master list change no name, block
// or entry the other checks look at).
#include <cstring>
#include <memory>
#include <string>

#include "fuzz/support/fuzz_support.h"
#include "lensdata/camera/adjust_data.h"
#include "lensdata/master/master_image.h"
#include "tests/support/camera_master.h"

namespace {

struct Generation {
  std::int32_t format;
  std::uint32_t camera_model;
};
const Generation kGenerations[] = {{3500, quvax::testing::kCamera3600},
                                   {3900, quvax::testing::kCamera3900},
                                   {3901, quvax::testing::kCamera3901},
                                   {3902, quvax::testing::kCamera3901}};

CLensMasterResource3500* MasterList(std::size_t generation) {
  static const std::vector<std::uint8_t> builtin = [] {
    quvax::fuzz::FreshDataRoot();
    const MasterImage image = LoadMasterImage();
    return std::vector<std::uint8_t>(image.data(), image.data() + image.size());
  }();
  static quvax::testing::MasterListPtr lists[4];
  if (lists[generation] == nullptr) {
    lists[generation] = quvax::testing::MakeMasterList(builtin, kGenerations[generation].camera_model);
  }
  return lists[generation].get();
}

std::unique_ptr<CLensAdjustData> Adjust(std::size_t generation) {
  std::unique_ptr<CLensAdjustData> adjust;
  CreateAdjustData(kGenerations[generation].format, false, &adjust);
  return adjust;
}

std::vector<std::string> Names(const CLensAdjustData& adjust) {
  std::vector<std::string> names;
  for (const LensInfoRecord& r : adjust.GetLenses()) names.emplace_back(r.display_name);
  return names;
}

std::vector<std::uint8_t> Rebuilt(CLensAdjustData* adjust, DaxResult* result) {
  std::vector<std::uint8_t> block(adjust->GetLayout().block_size);
  const auto size = static_cast<std::uint32_t>(block.size());
  *result = adjust->WriteCameraBlock(block.data(), &size);
  return block;
}

// The generation byte, then a block the library writes for count listed lenses from index first.
std::vector<std::uint8_t> WrittenBlock(std::size_t generation, std::size_t first, std::size_t count) {
  CLensMasterResource3500* master = MasterList(generation);
  std::unique_ptr<CLensAdjustData> adjust = Adjust(generation);
  adjust->ReadCameraBlock(nullptr, 0, master);
  for (std::size_t i = first; i < first + count && i < master->ListedCount(); ++i) {
    const LensInfoRecord& info = master->ListedAt(i)->GetLensInfo();
    adjust->SetPropertyData(kPropAdjustLensName, static_cast<std::int32_t>(adjust->GetLenses().size()),
                            sizeof info.display_name, info.display_name);
  }
  DaxResult result;
  std::vector<std::uint8_t> input = {static_cast<std::uint8_t>(generation)};
  const std::vector<std::uint8_t> block = Rebuilt(adjust.get(), &result);
  input.insert(input.end(), block.begin(), block.end());
  return input;
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  std::vector<std::uint8_t> cut = WrittenBlock(0, 0, 3);
  cut.resize(1 + 1072 + 2 * 880 + 100);
  return {
      {"3500-empty", WrittenBlock(0, 0, 0)}, {"3500-three", WrittenBlock(0, 0, 3)},
      {"3500-forty", WrittenBlock(0, 10, 40)}, {"3500-cut-short", cut},
      {"3900-twelve", WrittenBlock(1, 0, 12)}, {"ex-twenty", WrittenBlock(2, 5, 20)},
      {"narrow-four", WrittenBlock(3, 30, 4)},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 0xFFFFFFFFu) return 0;
  const std::size_t generation = data[0] % 4;
  CLensMasterResource3500* master = MasterList(generation);
  QUVAX_FUZZ_CHECK(master != nullptr);
  // An exact heap copy: a read past its end is caught.
  const std::vector<std::uint8_t> block(data + 1, data + size);
  const auto length = static_cast<std::uint32_t>(block.size());
  std::unique_ptr<CLensAdjustData> adjust = Adjust(generation);
  const DaxResult read = adjust->ReadCameraBlock(block.data(), length, master);
  if (kGenerations[generation].format == 3901) {
    std::unique_ptr<CLensAdjustData> compare = Adjust(generation);
    compare->ReadCameraBlock(nullptr, 0, master);
    const DaxResult compared = compare->CompareCameraVersions(block.data(), length);
    QUVAX_FUZZ_CHECK(compared == 0 || compared == 96 || compared == 6 || compared == 2);
    QUVAX_FUZZ_CHECK(compare->GetLenses().empty());
  }
  if (read != 0) {
    QUVAX_FUZZ_CHECK(read == 96 || read == 6 || read == 3);
    QUVAX_FUZZ_CHECK(adjust->GetLenses().empty());
    return 0;
  }
  const std::vector<std::string> names = Names(*adjust);
  for (std::size_t i = 0; i < names.size(); ++i) {
    QUVAX_FUZZ_CHECK(adjust->IsLensKnown(adjust->GetLenses()[i]));
    for (std::size_t j = 0; j < i; ++j) QUVAX_FUZZ_CHECK(names[i] != names[j]);
  }
  DaxResult written;
  const std::vector<std::uint8_t> rebuilt = Rebuilt(adjust.get(), &written);
  if (written == 3) return 0;  // more lens blocks or entries than the block holds
  QUVAX_FUZZ_CHECK(written == 0 && rebuilt.size() == adjust->GetLayout().block_size);
  // Whatever capacity word the camera gave, the rebuilt block carries the
  // generation's own and reads back as it was written.
  ByteReader header_bytes(rebuilt.data(), rebuilt.size());
  CameraBlockHeader header;
  QUVAX_FUZZ_CHECK(ReadCameraBlockHeader(&header_bytes, &header) &&
                   header.entry_capacity == adjust->GetLayout().entry_capacity);
  std::unique_ptr<CLensAdjustData> again = Adjust(generation);
  QUVAX_FUZZ_CHECK(again->ReadCameraBlock(rebuilt.data(), static_cast<std::uint32_t>(rebuilt.size()), master) == 0);
  QUVAX_FUZZ_CHECK(Names(*again) == names);
  DaxResult rewritten;
  QUVAX_FUZZ_CHECK(Rebuilt(again.get(), &rewritten) == rebuilt && rewritten == 0);
  return 0;
}
