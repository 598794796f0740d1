// Fuzz target: the LC container view of a camera block. Any bytes are read
// as an image; an accepted one keeps one item per entry in use, each equal
// to its bytes in the image, and one lens-block pointer per item that is
// null or points at a whole block inside the object's own copy; a refused
// one leaves no container.
#include <cstring>

#include "fuzz/support/fuzz_support.h"
#include "lensdata/camera/lc_container.h"
#include "tests/support/camera_blocks.h"

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  using quvax::testing::GenerationHeader;
  using quvax::testing::MakeBlockImage;
  SeedList seeds;
  const std::vector<CameraEntry3500> small = {{0x1234, 0, 0}, {0x1235, 50, 880}, {0x1236, 0, 0xFFFFFFF0u}};
  seeds.push_back({"3500-three-entries", MakeBlockImage(GenerationHeader(CameraGeneration::k3500, 3900, 3), small,
                                                        36272)});
  const std::vector<CameraEntry3900> large = {{0x1234, 0, 0xFF, 0, 2, 0, 0}, {0x1237, 0, 1, 1, 0, 0, 19 * 2704}};
  seeds.push_back({"ex-two-entries", MakeBlockImage(GenerationHeader(CameraGeneration::k3900Ex, 3900, 2), large,
                                                    55152)});
  // A 3900 header on a short image, its area just past a whole set.
  seeds.push_back({"3900-short", MakeBlockImage(GenerationHeader(CameraGeneration::k3900, 3900, 2), large,
                                                2096 + 2704 + 1)});
  CameraBlockHeader zero = GenerationHeader(CameraGeneration::k3500, 3500, 1);
  std::memset(zero.part_sizes, 0, sizeof zero.part_sizes);
  seeds.push_back({"no-part-sizes", MakeBlockImage(zero, small, 2000)});
  seeds.push_back({"header-only", MakeBlockImage<CameraEntry3500>(GenerationHeader(CameraGeneration::k3500, 3900), {},
                                                                  48)});
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  // An exact heap copy: a read past its end is caught.
  const std::vector<std::uint8_t> image(data, data + size);
  DaxAberrationCorrectionCamera container;
  const DaxResult result = container.Read(image.data(), static_cast<std::uint32_t>(size));
  if (result != 0) {
    QUVAX_FUZZ_CHECK(result == 96);
    QUVAX_FUZZ_CHECK(!container.HasImage() && container.GetItemCount() == 0 && container.GetImageSize() == 0);
    return 0;
  }
  const CameraBlockHeader& header = container.GetHeader().Fields();
  QUVAX_FUZZ_CHECK(container.GetItemCount() == header.entries_in_use);
  QUVAX_FUZZ_CHECK(container.GetLensBlockSize() == CameraLensBlockSizeOf(header) && container.GetLensBlockSize() > 0);
  const std::uint8_t* copy = container.GetImage().data();
  const std::uint8_t* end = copy + container.GetImage().size();
  const std::uint64_t area = header.entry_table_offset + GetCollectListSize(container.GetHeader());
  for (std::size_t i = 0; i < container.GetItemCount(); ++i) {
    const CCameraCollectListItem& item = container.GetItem(i);
    std::uint8_t raw[16];
    QUVAX_FUZZ_CHECK(item.Write(raw, sizeof raw) == 0);
    QUVAX_FUZZ_CHECK(std::memcmp(raw, data + header.entry_table_offset + i * item.GetRecordSize(),
                                 item.GetRecordSize()) == 0);
    const std::uint8_t* block = container.GetDataPointer(i);
    const std::uint64_t at = area + item.GetOffset();
    const bool inside = at + container.GetLensBlockSize() <= size;
    QUVAX_FUZZ_CHECK((block != nullptr) == inside);
    if (block != nullptr) {
      QUVAX_FUZZ_CHECK(block == copy + at && static_cast<std::uint64_t>(end - block) >= container.GetLensBlockSize());
    }
  }
  const std::uint64_t sets = static_cast<std::uint64_t>(container.GetDataSetCount());
  QUVAX_FUZZ_CHECK(sets * container.GetLensBlockSize() >= size - area);
  QUVAX_FUZZ_CHECK(sets == 0 || (sets - 1) * container.GetLensBlockSize() < size - area);
  return 0;
}
