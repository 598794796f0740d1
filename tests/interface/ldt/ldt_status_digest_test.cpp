// The '.LDT' statuses of every master lens of a few cameras, through the
// exports, over a download folder of 1,400 names and a dictionary of
// twenty thousand records: leading zeros and signs, case variants, a
// folder and a file too short among the names, names that the listing's
// order must choose between, the catalogue's partner codes, and data codes
// that the dictionary holds more than once. Pinned by digests of the answers,
// for a fresh listing and for a kept one alike.
#include <gtest/gtest.h>

#include <chrono>
#include <cinttypes>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "lensdata/camera/extender_codes.h"
#include "lensdata/camera/zta_list.h"
#include "lensdata/dictionary/lens_dictionary.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "lensdata/zta/zta_source_file.h"
#include "tests/support/built_library.h"
#include "tests/support/data_root.h"
#include "tests/support/lens_records.h"
#include "tools/host/quvax_api.h"

namespace {

using quvax::host::LibraryLoader;
using quvax::host::QuvaxApi;

constexpr std::uint32_t kMasterCount = 0x40001002, kMasterInfo = 0x40001003, kZtaList = 0x1000443;

// Today's answers. A change of the product data (the catalogue's lenses,
// codes or partners) changes them: re-pin from the digest the failure prints.
struct PinnedDigest {
  const char* camera;
  std::uint32_t model_id;
  std::uint64_t digest;
};
constexpr PinnedDigest kPinned[] = {
    {"3600", 0x3012, 0x6950285c53e38ad4},
    {"3900 level 1", 0x3144, 0x635bf7591b1fa22c},
    {"3900 Ex level 1 with its ZTA list", 0x4008, 0x17b3bf2a994ad7e3},
};

constexpr std::size_t kFillerFiles = 1000;
constexpr std::size_t kFillerLenses = 20000;

std::uint64_t Fnv(std::uint64_t hash, std::uint32_t value) {
  for (int i = 0; i < 4; ++i) {
    hash ^= (value >> (8 * i)) & 0xFF;
    hash *= 0x100000001B3ull;
  }
  return hash;
}

std::vector<std::uint8_t> SourceHead(std::uint32_t version) {
  quvax::zta::SourceDescription source;
  source.version = version;
  return quvax::zta::MakeSourceFile(source);
}

class LdtStatusDigest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(quvax::testing::LoadBuiltLibrary(&library_, &api_));
    root_.Write(std::string(kDataFolder) + "DOWNLOAD_FOLDER.TXT", downloads_);
    CopyBuiltinLensTable(&builtin_, true);
    WriteDictionary();
    WriteDownloads();
    ASSERT_EQ(api_.Initialize(), 0u);
  }
  void TearDown() override {
    if (api_.Terminate != nullptr) api_.Terminate();
  }

  // The built-in records with versions of their own, after and among
  // fillers: other lenses, some of them with a built-in lens's data code (the
  // first record of a code gives its version), some with a code beyond 16
  // bits whose low half is one.
  void WriteDictionary() {
    LensRecordList records;
    for (std::size_t i = 0; i < kFillerLenses; ++i) {
      const auto id = static_cast<std::uint32_t>(0xC000 + i % 0x3000);
      const auto tele = static_cast<std::uint32_t>(10 + i / 0x3000);
      std::uint32_t code = static_cast<std::uint32_t>(30000 + i);
      std::uint32_t version = static_cast<std::uint32_t>(i % 23);
      if (i % 50 == 0) code = builtin_[(i / 50) % builtin_.size()].data_code;
      if (i % 50 == 25) code = 0x10000 | builtin_[(i / 50) % builtin_.size()].data_code;
      records.push_back(quvax::testing::MakeLens(id, tele, tele, ("Filler " + std::to_string(i)).c_str(), 0x1, code,
                                                 version));
      if (i == kFillerLenses / 2) {
        for (std::size_t k = 0; k < builtin_.size(); ++k) {
          LensDictionaryRecord record = builtin_[k];
          record.data_version = static_cast<std::uint32_t>(5 + k * 7 % 20);
          records.push_back(record);
        }
      }
    }
    std::vector<std::uint8_t> store = quvax::store::MakeLensStore(records);
    root_.Write(kLensDictionaryStorePath, store);
  }

  void File(const std::string& name, std::uint32_t version) {
    root_.Write(downloads_ + "/" + name, SourceHead(version));
  }

  void WriteDownloads() {
    for (std::size_t k = 0; k < builtin_.size(); ++k) {
      const std::uint32_t code = builtin_[k].data_code;
      if (code == 0) continue;
      const std::string c = std::to_string(code);
      const auto version = static_cast<std::uint32_t>(8 + k * 5 % 15);
      switch (code) {
        // The partners: 7289 downloaded under a leading zero, 4612 not.
        case 5913: File(c + ".bin", 12); continue;
        case 1527: File(c + ".bin", 20); continue;
        case 7289: File("0" + c + ".bin", 11); continue;
        case 6112: File(c + ".bin", 30); continue;
        case 4612: continue;
        default: break;
      }
      switch (k % 10) {
        case 0: break;  // not downloaded
        case 1: File(c + ".bin", version); break;
        case 2:  // the leading zero comes first
          File(c + ".bin", version);
          File("0" + c + ".bin", version + 3);
          break;
        case 3:  // letters compared without case: "a" before "B"
          File(c + "B.bin", version);
          File(c + "a.bin", version + 4);
          break;
        case 4: File(c + ".BIN", version + 1); break;
        case 5:  // a sign before the digits
          File(c + ".bin", version);
          File("+" + c + ".bin", version + 6);
          break;
        case 6: root_.Write(downloads_ + "/" + c + ".bin", std::string("abc")); break;  // no version
        case 7:  // a folder of the name comes first
          File(c + ".bin", version);
          root_.Write(downloads_ + "/00" + c + ".bin/inside.txt", std::string());
          break;
        case 8:  // the low half of a larger number, and no "*.bin"
          File(std::to_string(0x10000 + code) + ".bin", version);
          File(c + ".bin.old", version);
          File(c + ".txt", version);
          break;
        case 9: File(c + "_" + std::to_string(version) + ".bin", version); break;
      }
    }
    for (std::size_t i = 0; i < kFillerFiles; ++i) {
      const std::string n = std::to_string(100000 + i);
      switch (i % 4) {
        case 0: File(n + ".bin", 12); break;
        case 1: File("x" + n + ".bin", 12); break;  // no number: code 0
        case 2: File("-" + n + ".bin", 12); break;
        case 3: File(n + "99999999.bin", 12); break;  // saturated
      }
    }
  }

  LensInfoRecord Info(QuvaxRef ref, std::uint32_t id, std::uint32_t index) {
    LensInfoRecord info{};
    EXPECT_EQ(api_.GetPropertyData(ref, id, index, 0, 0, sizeof info, &info), 0u);
    return info;
  }
  std::vector<LensInfoRecord> MasterLenses(QuvaxRef ref) {
    std::uint32_t count = 0;
    EXPECT_EQ(api_.GetPropertyData(ref, kMasterCount, 0, 0, 0, sizeof count, &count), 0u);
    std::vector<LensInfoRecord> lenses;
    for (std::uint32_t i = 0; i < count; ++i) lenses.push_back(Info(ref, kMasterInfo, i));
    return lenses;
  }
  static std::uint64_t Digest(const std::vector<LensInfoRecord>& lenses) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (const LensInfoRecord& info : lenses) {
      for (std::uint32_t value : {info.lens_id_data_code, info.status, info.flags, info.entry_count,
                                  static_cast<std::uint32_t>(info.extender_kind), info.wide_end_variant}) {
        hash = Fnv(hash, value);
      }
    }
    return hash;
  }

  // The camera's ZTA list: most of its lenses at versions around the threshold.
  static std::vector<std::uint8_t> ZtaListOf(const std::vector<LensInfoRecord>& lenses) {
    std::vector<ZtaListItem> items;
    for (std::size_t i = 0; i < lenses.size(); ++i) {
      if (i % 5 == 0) continue;
      const LensInfoRecord& info = lenses[i];
      const auto version = static_cast<std::uint32_t>(5 + i * 3 % 17);
      items.push_back(MakeZtaListItem(info.lens_id_data_code >> 16, 0, ZtaExtenderCode(info), version,
                                      info.lens_id_data_code & 0xFFFF));
    }
    return MakeZtaListImage(items);
  }

  // Every pinned case's digest now, in table order.
  std::vector<std::uint64_t> Digests() {
    std::vector<std::uint64_t> digests;
    for (const PinnedDigest& pinned : kPinned) {
      QuvaxRef ref = nullptr;
      EXPECT_EQ(api_.CreateEmptyRef(QUVAX_KIND_LDT, pinned.model_id, &ref), 0u) << pinned.camera;
      std::vector<LensInfoRecord> lenses = MasterLenses(ref);
      if (std::strstr(pinned.camera, "ZTA list") != nullptr) {
        const std::vector<std::uint8_t> list = ZtaListOf(lenses);
        EXPECT_EQ(api_.SetPropertyData(ref, kZtaList, 0, 0, 0, static_cast<std::uint32_t>(list.size()), list.data()),
                  0u);
        lenses = MasterLenses(ref);
      }
      EXPECT_GT(lenses.size(), 50u) << pinned.camera;
      digests.push_back(Digest(lenses));
      EXPECT_EQ(api_.Release(ref), 0u);
    }
    return digests;
  }

  void ExpectPinned(const std::vector<std::uint64_t>& digests, const char* listing) {
    ASSERT_EQ(digests.size(), std::size(kPinned));
    for (std::size_t i = 0; i < digests.size(); ++i) {
      char hex[32];
      std::snprintf(hex, sizeof hex, "0x%016" PRIx64, digests[i]);
      EXPECT_EQ(digests[i], kPinned[i].digest) << kPinned[i].camera << " (" << listing << " listing): " << hex;
    }
  }

  // A file made and removed: the folder counts as changed just now.
  void TouchDownloads() {
    const std::string scratch = downloads_ + "/scratch.txt";
    root_.Write(scratch, std::string());
    std::filesystem::remove(root_.Native(scratch));
  }

  LibraryLoader library_;
  QuvaxApi api_;
  quvax::testing::DataRoot root_;
  const std::string downloads_ = std::string(kDataFolder) + "Downloads";
  LensRecordList builtin_;
};

TEST_F(LdtStatusDigest, EveryMasterLensOfAFewCamerasFromAFreshAndAKeptListing) {
  TouchDownloads();
  ExpectPinned(Digests(), "fresh");
  // Past the stamp step the listing is kept from one block to the next.
  std::this_thread::sleep_for(std::chrono::milliseconds(2200));
  ExpectPinned(Digests(), "kept");
}

}  // namespace
