// Fuzz target: the camera exchange on a live '.AUM' reference. Fuzzed
// camera containers A and B and camera ZTA lists (full and status-only) are
// set in any order, the lens-correction image is built from container B,
// the slots are reassigned and every status record and slot file is read,
// each buffer exactly as large as the call is told. Rules: the data given
// is never written; the status list holds one record per master record
// without the duplicate flag; slots point at master records; the image is
// container B's size, counts no more entries than its table holds and, when
// built whole, reads back as a container whose every entry has its block.
//
// Each run starts from a data folder with a small lens list and master data
// of a few built-in lenses in its store, and a CAMZTA file for the first.
//
// Input: a camera byte, the CAMZTA file's version byte, then steps: an
// operation byte, a u16 length (little-endian) and that many bytes.
#include <algorithm>
#include <string>
#include <vector>

#include "framework/byte_order.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/guarded_buffer.h"
#include "interface/aum/aum_parser.h"
#include "interface/aum/aum_properties.h"
#include "interface/aum/camzta_files.h"
#include "interface/maintenance/data_folder.h"
#include "lensdata/builtin_tables.h"
#include "tests/support/camera_containers.h"

namespace {

using quvax::fuzz::GuardedBuffer;

constexpr std::size_t kStoreLenses = 8;
constexpr std::size_t kMaxSteps = 64;
constexpr std::size_t kMaxWanted = 256;

enum Op : std::uint8_t { kSetA, kSetB, kFullList, kStatusList, kBuild, kReassign, kReadAll, kOpCount };

void Set(DaxAsymmetryUMParser& parser, std::uint32_t prop, std::uint32_t param, const std::uint8_t* bytes,
         std::size_t count) {
  GuardedBuffer data(count);
  data.Fill(bytes, count);
  data.ProtectLarge();
  QUVAX_FUZZ_CHECK(parser.SetPropertyData(prop, param, 0, 0, static_cast<std::uint32_t>(count), data.data()) == 0);
  QUVAX_FUZZ_CHECK(data.Unchanged());
}

void CheckImage(DaxAsymmetryUMParser& parser) {
  std::vector<std::uint8_t> image = {0xAB};
  const DaxResult built = parser.BuildCameraCorrectionImage(&image);
  const DaxAberrationCorrectionCamera* b = parser.CameraContainerB();
  if (b == nullptr) {
    QUVAX_FUZZ_CHECK(built == 83 && image == std::vector<std::uint8_t>{0xAB});
    return;
  }
  QUVAX_FUZZ_CHECK(built == 0 || built == 3 || built == 100);
  QUVAX_FUZZ_CHECK(image.size() == b->GetImageSize());
  const CameraBlockHeader& source = b->GetHeader().Fields();
  ByteReader in(image.data(), image.size());
  CameraBlockHeader header{};
  QUVAX_FUZZ_CHECK(ReadCameraBlockHeader(&in, &header));
  QUVAX_FUZZ_CHECK(header.entries_in_use <= source.entry_capacity && header.entry_table_offset == 48);
  if (built != 0) return;
  DaxAberrationCorrectionCamera read;
  QUVAX_FUZZ_CHECK(read.Read(image.data(), static_cast<std::uint32_t>(image.size())) == 0);
  QUVAX_FUZZ_CHECK(read.GetItemCount() == header.entries_in_use);
  for (std::size_t i = 0; i < read.GetItemCount(); ++i) {
    QUVAX_FUZZ_CHECK(read.GetDataPointer(i) != nullptr);
    QUVAX_FUZZ_CHECK(read.GetItem(i).GetOffset() % b->GetLensBlockSize() == 0);
  }
}

// Wanted names: the master's display names picked by the bytes, or none;
// at most kMaxWanted of them. Every name past the free slots is dropped the
// same way, while each costs the reassignment a pass over the slots.
void Reassign(DaxAsymmetryUMParser& parser, const std::uint8_t* bytes, std::size_t count) {
  std::vector<std::string> names;
  for (std::size_t i = 0; i < std::min(count, kMaxWanted); ++i) {
    const DaxLensCorrectionData* record = parser.MasterRecord(bytes[i] % (parser.Master().records.size() + 1));
    names.push_back(record != nullptr ? record->DisplayName() : std::string("unknown"));
  }
  std::vector<const char*> pointers;
  for (const std::string& name : names) pointers.push_back(name.c_str());
  QUVAX_FUZZ_CHECK(parser.SetPropertyData(aum::kPropCameraSlots, 0, 0, 0,
                                          static_cast<std::uint32_t>(pointers.size() * aum::kTextPointerSize),
                                          pointers.data()) == 0);
}

// Every status record and slot file, each into a buffer of the size asked.
void ReadAll(DaxAsymmetryUMParser& parser) {
  std::uint32_t type = 0, size = 0, count = 0;
  QUVAX_FUZZ_CHECK(parser.GetPropertyData(aum::kPropStatusCount, 0, 0, 0, 4, &count) == 0);
  for (std::uint32_t i = 0; i <= count; ++i) {
    const DaxResult sized = parser.GetPropertySize(aum::kPropStatusRecord, i, 0, 0, &type, &size);
    QUVAX_FUZZ_CHECK(i < count ? sized == 0 && size == kLensStatusRecordSize : sized == 99);
    if (sized != 0) break;
    GuardedBuffer out(size);
    QUVAX_FUZZ_CHECK(parser.GetPropertyData(aum::kPropStatusRecord, i, 0, 0, size, out.data()) == 0);
    out.CheckGuards();
  }
  const std::uint32_t slots = static_cast<std::uint32_t>(parser.CameraSlots().size());
  for (std::uint32_t i = 0; i <= slots; ++i) {
    const DaxResult sized = parser.GetPropertySize(aum::kPropSlotFile, i, 0, 0, &type, &size);
    QUVAX_FUZZ_CHECK(i < slots ? sized == 0 : sized == 99);
    if (sized != 0) break;
    GuardedBuffer out(size);
    parser.GetPropertyData(aum::kPropSlotFile, i, 0, 0, size, out.data());
    out.CheckGuards();
  }
}

void CheckState(DaxAsymmetryUMParser& parser) {
  const auto& records = parser.Master().records;
  const std::size_t kept = static_cast<std::size_t>(std::count_if(
      records.begin(), records.end(), [](const DaxLensCorrectionData& r) { return r.duplicate == 0; }));
  QUVAX_FUZZ_CHECK(parser.LensStatusList().size() == kept);
  for (const CameraSlotEntry& slot : parser.CameraSlots()) {
    QUVAX_FUZZ_CHECK(slot.kind <= kSlotToWrite);
    QUVAX_FUZZ_CHECK(slot.record == nullptr ||
                     (slot.record >= records.data() && slot.record < records.data() + records.size()));
  }
  for (const LensStatusRecord& row : parser.LensStatusList()) QUVAX_FUZZ_CHECK(row.status1 <= 7 && row.status2 <= 7);
}

std::vector<std::uint8_t> Step(Op op, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::uint8_t> step = {op, static_cast<std::uint8_t>(bytes.size()), static_cast<std::uint8_t>(bytes.size() >> 8)};
  step.insert(step.end(), bytes.begin(), bytes.end());
  return step;
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  using namespace quvax::testing;
  // The small store's lenses: 0x57DD 14 mm, 0x1AA6 17 mm, 0x21D3 a zoom.
  const std::vector<std::uint8_t> b =
      MakeContainer(SmallHeader3900(4), {{0x57DD, 14, 255, 0}, {0x7777, 50, 255, 1}, {0x21D3, 0, 255, 2}},
                    {{11, 1}, {3, 2}, {10, 3}}, 3);
  const std::vector<std::uint8_t> a = MakeContainer(SmallHeader3900(2), {{0x1AA6, 17, 255, 0}}, {{10, 4}}, 1);
  const std::vector<std::uint8_t> list = MakeZtaListImage({ZtaItem(0x57DD, 14, 1), ZtaItem(0x7776, 20, 1), ZtaItem(0x1AA6, 17, 9)});
  const CameraGenerationLayout& layout = CameraLayoutOf(CameraGeneration::k3500);
  const std::vector<std::uint8_t> b3500 = MakeContainer(MakeCameraBlockHeader(layout, 3900, 128),
                                                        {{0x57DD, 14}, {0x4A8D, 15, 255, 39}}, {{10}}, 40);
  const auto input = [](std::uint8_t camera, std::uint8_t version, const std::vector<std::vector<std::uint8_t>>& steps) {
    std::vector<std::uint8_t> bytes = {camera, version};
    for (const auto& step : steps) bytes.insert(bytes.end(), step.begin(), step.end());
    return bytes;
  };
  return {
      {"whole-exchange", input(60, 5, {Step(kSetB, b), Step(kSetA, a), Step(kFullList, list), Step(kBuild, {}),
                                       Step(kReassign, {3, 8, 1}), Step(kReadAll, {})})},
      {"status-only-first", input(3, 0, {Step(kStatusList, list), Step(kSetA, a), Step(kFullList, {1, 2, 3}),
                                         Step(kReadAll, {})})},
      {"3500-container", input(20, 2, {Step(kSetB, b3500), Step(kBuild, {}), Step(kSetB, {0}), Step(kBuild, {})})},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  const std::uint32_t camera = quvax::catalogue::kCameraModels[in.U8() % quvax::catalogue::kCameraModelCount].model_id;
  const std::uint8_t version = in.U8();
  const quvax::testing::DataRoot& root = quvax::fuzz::FreshDataRoot();
  quvax::fuzz::WriteSmallAumStore(root, kStoreLenses);
  root.Write(DataFolderPath(kCamZtaFolder) + "/" + CamZtaFileName("ZA", 7281, CamZtaKind::kPlain),
             MakeCamZtaFile(version, 20 + version));

  DaxAsymmetryUMParser parser;
  parser.Initialize(camera);
  CheckState(parser);
  for (std::size_t steps = 0; steps < kMaxSteps && in.remaining() != 0; ++steps) {
    const Op op = static_cast<Op>(in.U8() % kOpCount);
    const std::size_t length = std::min<std::uint64_t>(in.U16(), in.remaining());
    std::vector<std::uint8_t> bytes(length);
    in.Bytes(bytes.data(), length);
    switch (op) {
      case kSetA: Set(parser, aum::kPropContainerA, 0, bytes.data(), bytes.size()); break;
      case kSetB: Set(parser, aum::kPropContainerB, 0, bytes.data(), bytes.size()); break;
      case kFullList: Set(parser, aum::kPropCameraZtaList, 0, bytes.data(), bytes.size()); break;
      case kStatusList: Set(parser, aum::kPropCameraZtaList, 1, bytes.data(), bytes.size()); break;
      case kBuild: CheckImage(parser); break;
      case kReassign: Reassign(parser, bytes.data(), bytes.size()); break;
      case kReadAll: ReadAll(parser); break;
      case kOpCount: break;
    }
    CheckState(parser);
  }
  return 0;
}
