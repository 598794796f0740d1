// Allocation failure at every step of a host's exchanges with a
// camera (tests/interface/allocation_sweep.h runs them): the '.LDT' typical
// request and the '.AUM' exchange, on a data folder whose store holds its
// own master data (".000E.bin"), lens dictionary (".000L.bin") and collect
// table (".000C.bin"), each unlike the built-in one where that shows. The
// lazily made tables are made again for every N, and after a failure the
// whole session runs again as without it (see kRunsAgainEvery).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "framework/byte_order.h"
#include "interface/aum/camzta_files.h"
#include "interface/maintenance/data_folder.h"
#include "interface/quvax.h"
#include "lensdata/builtin_tables.h"
#include "lensdata/camera/camera_block.h"
#include "lensdata/camera/extender_codes.h"
#include "lensdata/camera/zta_list.h"
#include "lensdata/master/master_file.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "lensdata/zta/collect_table.h"
#include "lensdata/zta/zta_source_file.h"
#include "platform/module.h"
#include "tests/interface/allocation_sweep.h"
#include "tests/support/camera_containers.h"
#include "tests/support/data_root.h"

namespace {

using namespace quvax::testing::sweep;
using quvax::testing::DataRoot;

std::string InFolder(const std::string& name) { return DataFolderPath(name.c_str()); }
const std::string kDownloads = std::string(kDataFolder) + "downloads";

// The built-in lens "Prime 50mm f1.4" goes by another name in the store's
// dictionary: a session that names it only finds it there.
constexpr char kBuiltinPrime[] = "Prime 50mm f1.4";
constexpr char kStorePrime[] = "Prime 50mm f1.4 Store";

// The built-in master image with every record's data version one higher:
// camera blocks written from it differ from the built-in one's.
std::vector<std::uint8_t> StoreMasterImage() {
  quvax::platform::ResourceBytes builtin;
  EXPECT_TRUE(quvax::platform::FindModuleResource(quvax::platform::GetModuleHandle(), "BIN", 128, &builtin));
  MasterFileHeader header{};
  EXPECT_TRUE(ReadMasterFileHeader(builtin.data, builtin.size, &header));
  const MasterRecordLayout layout = MasterRecordLayout::Of(header);
  std::vector<MasterRecordData> records(layout.count);
  for (std::uint32_t i = 0; i < layout.count; ++i) {
    EXPECT_TRUE(ReadMasterImageRecord(builtin.data, builtin.size, layout, i, &records[i]));
    ++records[i].header.data_version;
  }
  return WriteMasterImage(header, records);
}

LensRecordList StoreDictionary() {
  LensRecordList records(std::begin(quvax::catalogue::kBuiltinLensRecords), std::end(quvax::catalogue::kBuiltinLensRecords));
  for (LensDictionaryRecord& record : records) {
    if (std::strncmp(record.name, kBuiltinPrime, sizeof record.name) == 0) {
      std::memset(record.name, 0, sizeof record.name);
      std::memcpy(record.name, kStorePrime, sizeof kStorePrime);
    }
  }
  return records;
}

std::vector<std::uint8_t> StoreCollectTable() {
  std::string text = "collect table\n";
  for (const CollectRecord* row = quvax::catalogue::kBuiltinCollectRows; row->fields[kCollectLensId] != -1; ++row) {
    text += FormatCollectLine(*row) + "\n";
  }
  std::vector<std::uint8_t> bytes(text.begin(), text.end());
  quvax::store::ScrambleWhole(&bytes);
  return bytes;
}

// The store both sessions share, made once.
void WriteStore(const DataRoot& root) {
  static const std::vector<std::uint8_t> master = [] {
    std::vector<std::uint8_t> image = StoreMasterImage();
    quvax::store::ScrambleWhole(&image);
    return image;
  }();
  static const std::vector<std::uint8_t> dictionary = quvax::store::MakeLensStore(StoreDictionary());
  static const std::vector<std::uint8_t> collect = StoreCollectTable();
  root.Write(kLensMasterStorePath, master);
  root.Write(kLensDictionaryStorePath, dictionary);
  root.Write(kCollectStorePath, collect);
}

// Both sessions: the lazily made tables made again for every N, the whole
// session again after a failure, the stride where the build is slow;
// initialisation keeps the store's master data.
class ExchangeSession : public Session {
 public:
  bool RemakesLazyTables() const override { return true; }
  bool RunsAgainAfterAFailure() const override { return true; }
  std::uint64_t Stride() const override { return kStride; }
  std::string Maintained(const DataRoot& root) const override {
    return root.Exists(kLensMasterStorePath) ? "master kept" : "master gone";
  }
};

std::string Name(const LensInfoRecord& info) {
  return std::string(info.display_name, strnlen(info.display_name, sizeof info.display_name));
}

// The '.LDT' typical request for a 3900 Ex camera: its empty block made and
// passed, lenses added by name and by the master list's record, one
// replaced, every lens's information, the rebuilt block, the camera's ZTA
// list, and the camera ZTA data file of a listed lens.
class LdtSession : public ExchangeSession {
 public:
  const char* Name() const override { return "LdtTypicalRequest"; }
  void Prepare(const DataRoot& root) const override {
    WriteStore(root);
    root.Write(InFolder("DOWNLOAD_FOLDER.TXT"), kDownloads);
    for (const std::uint32_t code : {kTeleCode, kTele14Code}) {
      quvax::zta::SourceDescription source;
      ASSERT_TRUE(quvax::zta::MakeSourceForDataCode(code, {}, 12, &source));
      root.Write(kDownloads + "/" + std::to_string(code) + ".bin", quvax::zta::MakeSourceFile(source));
    }
    std::filesystem::remove(root.Native(kCameraZta));
  }
  std::vector<Step> Steps(const DataRoot& root) const override {
    const auto state = std::make_shared<State>();
    const auto name = [](FailingAllocations& library, QuvaxRef ref, std::uint32_t index, const char* text) {
      return Set(library, ref, QUVAX_LDT_LENS_NAME, index, text, std::strlen(text) + 1);
    };
    const DataRoot* data = &root;
    // Each add goes at the index the ones before it made, and the reads
    // after them see the list they made: a clean failure of one leaves a
    // list whose later answers rightly differ, so they depend on it.
    return {
        InitializeStep(this, root),
        {"create .LDT", 0, false, [](FailingAllocations& library, QuvaxRef* refs) { return Create(library, QUVAX_KIND_LDT, kCamera, &refs[0]); }},
        {"the empty block", 1, false,
         [state](FailingAllocations& library, QuvaxRef* refs) {
           Outcome block = Whole(library, refs[0], QUVAX_LDT_CAMERA_BLOCK);
           if (block.answer == 0) state->empty = block.data;
           return block;
         }},
        {"release", 1, true, [](FailingAllocations& library, QuvaxRef* refs) { return Release(library, refs[0]); }},
        {"create again", 0, false, [](FailingAllocations& library, QuvaxRef* refs) { return Create(library, QUVAX_KIND_LDT, kCamera, &refs[1]); }},
        {"pass the block", 4, false,
         [state](FailingAllocations& library, QuvaxRef* refs) {
           return Set(library, refs[1], QUVAX_LDT_CAMERA_BLOCK, 0, state->empty.data(), state->empty.size());
         },
         2},
        {"count", 5, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[1], QUVAX_LDT_LENS_COUNT, 0, 0, 0, 4); }},
        {"add by name", 5, false, [name](FailingAllocations& library, QuvaxRef* refs) { return name(library, refs[1], 0, kWide); }},
        {"add another", 7, false, [name](FailingAllocations& library, QuvaxRef* refs) { return name(library, refs[1], 1, kTele); }},
        {"master count", 4, false,
         [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[1], QUVAX_LDT_MASTER_ID(QUVAX_LDT_LENS_COUNT), 0, 0, 0, 4); }},
        {"a master record", 4, false,
         [state](FailingAllocations& library, QuvaxRef* refs) {
           Outcome record = Data(library, refs[1], QUVAX_LDT_MASTER_ID(QUVAX_LDT_LENS_INFO), 0, 0, 0, sizeof(LensInfoRecord));
           if (record.answer == 0) std::memcpy(&state->master_record, record.data.data(), sizeof state->master_record);
           return record;
         }},
        {"add the master record", 8, false,
         [state](FailingAllocations& library, QuvaxRef* refs) {
           return Set(library, refs[1], QUVAX_LDT_LENS_INFO, 2, &state->master_record, sizeof state->master_record);
         },
         10},
        {"add the variant", 11, false, [name](FailingAllocations& library, QuvaxRef* refs) { return name(library, refs[1], 3, kTele14); }},
        {"replace the first", 12, false, [name](FailingAllocations& library, QuvaxRef* refs) { return name(library, refs[1], 0, kStorePrime); }},
        {"each lens", 13, false,
         [state](FailingAllocations& library, QuvaxRef* refs) {
           Outcome count = Data(library, refs[1], QUVAX_LDT_LENS_COUNT, 0, 0, 0, 4);
           if (count.answer != 0) return count;
           std::uint32_t lenses = 0;
           std::memcpy(&lenses, count.data.data(), sizeof lenses);
           Outcome all{0, count.data};
           for (std::uint32_t i = 0; i < lenses; ++i) {
             const Outcome info = Data(library, refs[1], QUVAX_LDT_LENS_INFO, i, 0, 0, sizeof(LensInfoRecord));
             if (info.answer != 0) return info;
             all.data += info.data;
             LensInfoRecord record;
             std::memcpy(&record, info.data.data(), sizeof record);
             if (::Name(record) == kTele14) state->variant_index = i;
           }
           return all;
         }},
        {"the rebuilt block", 13, false, [](FailingAllocations& library, QuvaxRef* refs) { return Whole(library, refs[1], QUVAX_LDT_CAMERA_BLOCK); }},
        {"the camera's ZTA list", 14, false,
         [state](FailingAllocations& library, QuvaxRef* refs) {
           Outcome info = Data(library, refs[1], QUVAX_LDT_LENS_INFO, state->variant_index, 0, 0, sizeof(LensInfoRecord));
           if (info.answer != 0) return info;
           LensInfoRecord variant;
           std::memcpy(&variant, info.data.data(), sizeof variant);
           const std::vector<std::uint8_t> list = MakeZtaListImage(
               {MakeZtaListItem(variant.lens_id_data_code >> 16, 0, ZtaExtenderCode(variant), 10, kTele14Code)});
           return Set(library, refs[1], QUVAX_LDT_CAMERA_ZTA_LIST, 0, list.data(), list.size());
         }},
        {"the listed lens", 16, false,
         [state](FailingAllocations& library, QuvaxRef* refs) {
           Outcome info = Data(library, refs[1], QUVAX_LDT_LENS_INFO, state->variant_index, 0, 0, sizeof(LensInfoRecord));
           if (info.answer == 0) std::memcpy(&state->listed, info.data.data(), sizeof state->listed);
           return info;
         }},
        {"its camera ZTA data file", 17, false,
         [state, data](FailingAllocations& library, QuvaxRef*) {
           const std::uint32_t answer = library.Run([&] { return QuvaxGetCameraZTA(state->listed, kCameraZta.c_str()); });
           return Outcome{answer, answer == 0 ? data->Read(kCameraZta) : std::string()};
         }},
        {"release again", 4, true, [](FailingAllocations& library, QuvaxRef* refs) { return Release(library, refs[1]); }},
        TerminateStep(),
    };
  }

 private:
  struct State {
    std::string empty;
    LensInfoRecord master_record{};
    std::uint32_t variant_index = 0;
    LensInfoRecord listed{};
  };
  static constexpr std::uint32_t kCamera = 0x4001;  // a 3900 Ex body
  // A lens and its 1.4x extender variant, whose file counts only with the
  // lens's own (a partner pair of the catalogue).
  static constexpr char kTele[] = "Tele 600mm f5.6";
  static constexpr char kTele14[] = "Tele 600mm f5.6 +1.4x";
  static constexpr char kWide[] = "Wide 14mm f2.8";
  static constexpr std::uint32_t kTeleCode = 7289, kTele14Code = 5913;
  inline static const std::string kCameraZta = std::string(kDataFolder) + "camera.zta";
};

// The '.AUM' exchange with a 3900 camera: its containers B and A and its ZTA
// list given, every lens status record, the slots read, reassigned and each
// one's file read, and the possessed list saved when the reference goes.
class AumSession : public ExchangeSession {
 public:
  const char* Name() const override { return "AumExchange"; }
  void Prepare(const DataRoot& root) const override {
    WriteStore(root);
    root.Write(kCamZta + CamZtaFileName("ZA", 7281, CamZtaKind::kPlain), MakeCamZtaFile(5, 40, 0x14));  // "Wide 14mm f2.8"
    root.Write(kCamZta + CamZtaFileName("ZA", 8565, CamZtaKind::kPlain), MakeCamZtaFile(2, 24, 0x17));  // "Wide 17mm f4"
    root.Write(kPossession, kPossessionText);
  }
  std::vector<Step> Steps(const DataRoot& root) const override {
    namespace t = quvax::testing;
    const CameraGenerationLayout& layout = CameraLayoutOf(CameraGeneration::k3900);
    const CameraBlockHeader header = MakeCameraBlockHeader(layout, 3900, 128);
    // B: the 14 mm lens with data newer than the master's, and a lens the
    // master does not know; A: the 17 mm lens.
    const auto b = std::make_shared<std::vector<std::uint8_t>>(t::MakeContainer(
        header, {{0x57DD, 14, 255, 0}, {0x7FFF, 50, 255, 1}}, {{12, 1}, {3, 2}}, layout.lens_block_capacity));
    const auto a = std::make_shared<std::vector<std::uint8_t>>(
        t::MakeContainer(header, {{0x1AA6, 17, 255, 0}}, {{11, 3}}, layout.lens_block_capacity));
    const auto list = std::make_shared<std::vector<std::uint8_t>>(
        MakeZtaListImage({t::ZtaItem(0x57DD, 14, 1), t::ZtaItem(0x7FFE, 20, 1)}));
    const auto set = [](FailingAllocations& library, QuvaxRef ref, std::uint32_t prop, const std::vector<std::uint8_t>& bytes) {
      return Set(library, ref, prop, 0, bytes.data(), bytes.size());
    };
    const DataRoot* data = &root;
    // Each container and the list add to what the camera showed before, and
    // the reads see all three; the slots again and the possessed list see
    // the wanted lenses. A step after a clean failure of one of them rightly
    // answers otherwise, so it depends on it; what the host still holds
    // goes with the terminate.
    return {
        InitializeStep(this, root),
        {"create .AUM", 0, false, [](FailingAllocations& library, QuvaxRef* refs) { return Create(library, QUVAX_KIND_AUM, 0x3156, &refs[0]); }},
        {"container B", 1, false, [=](FailingAllocations& library, QuvaxRef* refs) { return set(library, refs[0], QUVAX_AUM_CONTAINER_B, *b); }},
        {"container A", 2, false, [=](FailingAllocations& library, QuvaxRef* refs) { return set(library, refs[0], QUVAX_AUM_CONTAINER_A, *a); }},
        {"the camera's ZTA list", 3, false, [=](FailingAllocations& library, QuvaxRef* refs) { return set(library, refs[0], QUVAX_AUM_CAMERA_ZTA_LIST, *list); }},
        {"every status record", 4, false,
         [](FailingAllocations& library, QuvaxRef* refs) {
           Outcome count = Data(library, refs[0], QUVAX_AUM_STATUS_COUNT, 0, 0, 0, 4);
           if (count.answer != 0) return count;
           std::uint32_t records = 0;
           std::memcpy(&records, count.data.data(), sizeof records);
           Outcome all{0, count.data};
           for (std::uint32_t i = 0; i < records; ++i) {
             const Outcome record = Whole(library, refs[0], QUVAX_AUM_STATUS_RECORD, i);
             if (record.answer != 0) return record;
             all.data += record.data;
           }
           return all;
         }},
        {"the slots", 4, false, [](FailingAllocations& library, QuvaxRef* refs) { return SlotNames(library, refs[0]); }},
        {"the first slot's file", 4, false, [](FailingAllocations& library, QuvaxRef* refs) { return Whole(library, refs[0], QUVAX_AUM_SLOT_FILE, 0); }},
        {"the second slot's file", 4, false, [](FailingAllocations& library, QuvaxRef* refs) { return Whole(library, refs[0], QUVAX_AUM_SLOT_FILE, 1); }},
        {"the wanted lenses", 4, false,
         [](FailingAllocations& library, QuvaxRef* refs) {
           const char* wanted[] = {"Wide 17mm f4"};
           return Set(library, refs[0], QUVAX_AUM_CAMERA_SLOTS, 0, wanted, sizeof wanted);
         }},
        {"the slots again", 9, false, [](FailingAllocations& library, QuvaxRef* refs) { return SlotNames(library, refs[0]); }},
        {"the first slot's file again", 9, false, [](FailingAllocations& library, QuvaxRef* refs) { return Whole(library, refs[0], QUVAX_AUM_SLOT_FILE, 0); }},
        {"the second slot's file again", 9, false, [](FailingAllocations& library, QuvaxRef* refs) { return Whole(library, refs[0], QUVAX_AUM_SLOT_FILE, 1); }},
        {"the possessed lenses", 9, false, [](FailingAllocations& library, QuvaxRef* refs) { return Texts(library, refs[0], QUVAX_AUM_POSSESSED_LENSES); }},
        {"release, the possessed list saved", 9, true,
         [data](FailingAllocations& library, QuvaxRef* refs) {
           Outcome released = Release(library, refs[0]);
           released.data = data->Read(kPossession);
           return released;
         },
         -1, kPossessionText},
        TerminateStep(),
    };
  }

 private:
  // An array of text pointers, read as the texts.
  static Outcome Texts(FailingAllocations& library, QuvaxRef ref, std::uint32_t prop) {
    Outcome pointers = Whole(library, ref, prop);
    if (pointers.answer != 0) return pointers;
    std::string texts;
    for (std::size_t at = 0; at + sizeof(const char*) <= pointers.data.size(); at += sizeof(const char*)) {
      const char* text = nullptr;
      std::memcpy(&text, pointers.data.data() + at, sizeof text);
      texts.append(text).append("|");
    }
    return Outcome{0, texts};
  }
  static Outcome SlotNames(FailingAllocations& library, QuvaxRef ref) { return Texts(library, ref, QUVAX_AUM_CAMERA_SLOTS); }

  inline static const std::string kCamZta = std::string(kDataFolder) + "CAMZTA/";
  inline static const std::string kPossession = std::string(kDataFolder) + "POSSESSIONLENSES.TXT";
  inline static const std::string kPossessionText = "[DetectLensFromCamera=1]\n[DetectLensFromDownload=1]\nOld lens\n";
};

const LdtSession kLdtSession;
const AumSession kAumSession;

INSTANTIATE_TEST_SUITE_P(Exchanges, AllocationFailure, ::testing::Values(&kLdtSession, &kAumSession), SessionName);

}  // namespace
