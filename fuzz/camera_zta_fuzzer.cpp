// Fuzz target: the per-lens source file. The input's file part is parsed
// from memory, then written under the temporary data root and built into a
// camera ZTA data file there with the built-in collect table loaded. A build
// that answers 0 leaves a file whose header's total size is its length.
//
// Input: the extender code and the variant (signed bytes), a byte whose odd
// values take the lens id of the file's first entry (even ones match any
// lens), then the source file.
#include "framework/byte_order.h"
#include "fuzz/support/fuzz_support.h"
#include "lensdata/zta/camera_zta_builder.h"
#include "lensdata/zta/camera_zta_source.h"
#include "lensdata/zta/collect_table.h"

namespace {

constexpr char kSourcePath[] = "C:/ProgramData/Ostrel_Inc_QM/KAVU/source.bin";
constexpr char kDestinationPath[] = "C:/ProgramData/Ostrel_Inc_QM/KAVU/camera.zta";
constexpr std::uint32_t kTotalSizeOffset = 12;

std::vector<std::uint8_t> Input(std::int8_t extender, std::int8_t variant, std::uint8_t lens,
                                const std::vector<std::uint8_t>& file) {
  std::vector<std::uint8_t> input{static_cast<std::uint8_t>(extender), static_cast<std::uint8_t>(variant), lens};
  input.insert(input.end(), file.begin(), file.end());
  return input;
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  const std::vector<std::uint8_t> source = quvax::fuzz::SmallZtaSource(5790);
  std::vector<std::uint8_t> truncated(source.begin(), source.begin() + static_cast<std::ptrdiff_t>(source.size() / 2));
  return {
      {"5790-any-lens", Input(0, -1, 0, source)},
      {"5790-first-lens", Input(0, -1, 1, source)},
      {"5790-extender", Input(1, 0, 0, source)},
      {"8719-any-lens", Input(0, -1, 0, quvax::fuzz::SmallZtaSource(8719))},
      {"5790-truncated", Input(0, -1, 0, truncated)},
      {"header-only", Input(0, -1, 0, std::vector<std::uint8_t>(kZtaSourceHeaderSize, 0))},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 3) return 0;
  const auto extender = static_cast<std::int8_t>(data[0]);
  const auto variant = static_cast<std::int8_t>(data[1]);
  const std::vector<std::uint8_t> file(data + 3, data + size);
  std::int32_t lens_id = -1;
  if ((data[2] & 1) != 0 && file.size() >= kZtaSourceHeaderSize + 4) {
    lens_id = static_cast<std::int32_t>(ByteReader(file.data() + kZtaSourceHeaderSize, 4, kBigEndian).U32());
  }

  // From memory, an exact heap copy: a read past its end is caught.
  ZtaSourceImage image;
  const DaxResult parsed = ParseZtaSource(file.data(), file.size(), &image);
  QUVAX_FUZZ_CHECK(parsed == kDaxOk || parsed == kErrInvalidParameter || parsed == kErrNoMemory);
  if (parsed == kDaxOk) QUVAX_FUZZ_CHECK(image.header.entry_count <= kZtaMaxEntries);

  const quvax::testing::DataRoot& root = quvax::fuzz::FreshDataRoot();
  if (CollectTable().empty()) LoadCollectTable();  // the data folder has no ".000C.bin": the built-in rows
  root.Write(kSourcePath, file);
  const DaxResult built = BuildCameraZtaFile(kSourcePath, kDestinationPath, extender, lens_id, variant);
  if (parsed != kDaxOk) QUVAX_FUZZ_CHECK(built == parsed);
  const bool written = root.Exists(kDestinationPath);
  QUVAX_FUZZ_CHECK(written == (built == kDaxOk));
  if (built == kDaxOk) {
    const std::string out = root.Read(kDestinationPath);
    QUVAX_FUZZ_CHECK(out.size() >= kTotalSizeOffset + 4);
    QUVAX_FUZZ_CHECK(ByteReader(out.data() + kTotalSizeOffset, 4, kBigEndian).U32() == out.size());
  }
  return 0;
}
