// Allocation failure at every step of a host's session around the lens
// list (tests/interface/allocation_sweep.h runs them): initialisation with
// its update logs or its wipe, '.TOV' references and their answers, the
// creates of the other kinds, and both kinds on the built-in lens table.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "framework/mutex.h"
#include "interface/maintenance/data_folder.h"
#include "interface/quvax.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "platform/allocation.h"
#include "tests/interface/allocation_sweep.h"
#include "tests/support/data_root.h"
#include "tests/support/lens_records.h"
#include "tests/support/master_records.h"

namespace {

namespace platform = quvax::platform;
using namespace quvax::testing::sweep;
using quvax::testing::DataRoot;
using quvax::testing::MakeLens;

const std::string kDownloads = std::string(kDataFolder) + "downloads";

std::string InFolder(const std::string& name) { return DataFolderPath(name.c_str()); }

// The lens list store with 290 lenses; the backup with the first 270, every
// tenth an older version, so the logs name 20 added and 27 updated lenses.
LensRecordList StoreRecords(std::size_t count, bool older) {
  LensRecordList records;
  for (std::size_t i = 0; i < count; ++i) {
    const std::string name = "Lens " + std::to_string(i);
    const std::uint32_t version = older && i % 10 == 0 ? 1 : 2;
    records.push_back(MakeLens(static_cast<std::uint32_t>(1000 + i), static_cast<std::uint32_t>(10 + i),
                               static_cast<std::uint32_t>(20 + i), name.c_str(), 0, static_cast<std::uint32_t>(i + 1),
                               version));
  }
  return records;
}

// A healthy store with a backup: initialisation writes the update logs.
class LogsSession : public Session {
 public:
  const char* Name() const override { return "UpdateLogs"; }
  void Prepare(const DataRoot& root) const override {
    root.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(StoreRecords(290, false)));
    root.Write(kLensDictionaryBackupPath, quvax::store::MakeLensStore(StoreRecords(270, true)));
    root.Write(InFolder("DOWNLOAD_FOLDER.TXT"), kDownloads);
    root.Write(kDownloads + "/12.bin", std::string("\0\0\0\0\0\0\0\x07rest", 12));
    root.Write(kDownloads + "/abc.bin", std::string("x"));
    root.Write(InFolder("lens.ldt"), quvax::testing::MakeMasterImage({}));
  }
  std::string Maintained(const DataRoot& root) const override {
    std::string text = root.Exists(kLensDictionaryBackupPath) ? "backup kept|" : "backup gone|";
    for (const char* log : {"addTOV.log", "updateTOV.log", "addJol.log"}) text += root.Read(InFolder(log)) + "|";
    return text;
  }
  std::vector<Step> Steps(const DataRoot& root) const override {
    const std::string ldt = InFolder("lens.ldt");
    // Lens 1011 of the store: data code 12, downloaded as 12.bin.
    const std::uint32_t id = 1011, wide = 21, tele = 31;
    return {
        InitializeStep(this, root),
        {"create .TOV", 0, false, [](FailingAllocations& library, QuvaxRef* refs) { return Create(library, QUVAX_KIND_TOV, 0, &refs[0]); }},
        {"lens count", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], QUVAX_TOV_LENS_COUNT, 0, 0, 0, 4); }},
        {"record size", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Size(library, refs[0], QUVAX_TOV_LENS_RECORD, 5); }},
        {"record", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], QUVAX_TOV_LENS_RECORD, 5, 0, 0, QUVAX_TOV_LENS_RECORD_SIZE); }},
        {"data code", 1, false,
         [=](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], QUVAX_TOV_DATA_CODE, id, wide, tele, 4); }},
        {"downloaded", 1, false,
         [=](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], QUVAX_TOV_DOWNLOADED, id, wide, tele, 4); }},
        {"downloaded codes size", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Size(library, refs[0], QUVAX_TOV_DOWNLOADED_CODES); }},
        {"downloaded codes", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], QUVAX_TOV_DOWNLOADED_CODES, 0, 0, 0, 16); }},
        {"download version", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], QUVAX_TOV_DOWNLOAD_VERSION, 12, 0, 0, 4); }},
        {"added log size", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Size(library, refs[0], QUVAX_TOV_ADDED_LENS_LOG); }},
        {"added log", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], QUVAX_TOV_ADDED_LENS_LOG, 0, 0, 0, 4096); }},
        {"updated log", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], QUVAX_TOV_UPDATED_LENS_LOG, 0, 0, 0, 4096); }},
        {"reload", 1, false,
         [](FailingAllocations& library, QuvaxRef* refs) {
           return Code(library.Run([&] { return QuvaxSetPropertyData(refs[0], QUVAX_TOV_RELOAD_LENS_LIST, 0, 0, 0, 0, nullptr); }));
         }},
        {"record after reload", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], QUVAX_TOV_LENS_RECORD, 7, 0, 0, QUVAX_TOV_LENS_RECORD_SIZE); }},
        {"create .AUM", 0, false, [](FailingAllocations& library, QuvaxRef* refs) { return Create(library, QUVAX_KIND_AUM, 0, &refs[1]); }},
        {"added log of the other kind", 15, false,
         [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[1], QUVAX_AUM_ADDED_LENS_LOG, 0, 0, 0, 4096); }},
        {"create .LDT", 0, false, [](FailingAllocations& library, QuvaxRef* refs) { return Create(library, QUVAX_KIND_LDT, 0, &refs[2]); }},
        {"create from a path", 0, false,
         [ldt](FailingAllocations& library, QuvaxRef* refs) {
           const std::uint32_t answer =
               library.Run([&] { return QuvaxCreateRef(ldt.c_str(), QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, &refs[3]); });
           return Outcome{answer, refs[3] == nullptr ? "none" : "ref"};
         }},
        {"retain", 1, true, [](FailingAllocations& library, QuvaxRef* refs) { return Code(library.Run([&] { return QuvaxRetain(refs[0]); })); }},
        {"release", 1, true, [](FailingAllocations& library, QuvaxRef* refs) { return Code(library.Run([&] { return QuvaxRelease(refs[0]); })); }},
        {"release .AUM", 15, true, [](FailingAllocations& library, QuvaxRef* refs) { return Code(library.Run([&] { return QuvaxRelease(refs[1]); })); }},
        {"release the path's", 18, true, [](FailingAllocations& library, QuvaxRef* refs) { return Code(library.Run([&] { return QuvaxRelease(refs[3]); })); }},
        // What the host still holds (.TOV and .LDT) goes with the terminate.
        TerminateStep(),
    };
  }
};

// A damaged store: initialisation wipes it, "CAMZTA" tree and all.
class WipeSession : public Session {
 public:
  const char* Name() const override { return "Wipe"; }
  void Prepare(const DataRoot& root) const override {
    root.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(StoreRecords(290, false)));
    root.Write(InFolder(".000O.bin"), std::string(1, 'o'));
    for (const char* file : {"CAMZTA/AB1234.bin", "CAMZTA/sub/CD5678B.bin", "CAMZTA/sub/deeper/EF0001.bin",
                             "CAMZTA/other/GH0002.bin"}) {
      root.Write(InFolder(file), std::string("zta"));
    }
  }
  std::string Maintained(const DataRoot& root) const override {
    std::string text;
    for (const char* name : {".000L.bin", ".000O.bin", "CAMZTA", "DOWNLOAD_FOLDER.TXT"}) {
      text += std::string(name) + (root.Exists(InFolder(name)) ? " kept|" : " gone|");
    }
    return text;
  }
  std::vector<Step> Steps(const DataRoot& root) const override {
    return {
        InitializeStep(this, root),
        {"create .TOV", 0, false, [](FailingAllocations& library, QuvaxRef* refs) { return Create(library, QUVAX_KIND_TOV, 0, &refs[0]); }},
        {"lens count", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], QUVAX_TOV_LENS_COUNT, 0, 0, 0, 4); }},
        {"release", 1, true, [](FailingAllocations& library, QuvaxRef* refs) { return Code(library.Run([&] { return QuvaxRelease(refs[0]); })); }},
        TerminateStep(),
    };
  }
};

// No store file: both kinds take the built-in lens table sorted, which a
// freshly loaded library makes at its first use, here for every N; a
// failure while it is made leaves none of it.
class BuiltinListSession : public Session {
 public:
  const char* Name() const override { return "BuiltinList"; }
  void Prepare(const DataRoot&) const override {}
  std::string Maintained(const DataRoot& root) const override {
    return root.Exists(kLensDictionaryStorePath) ? "store" : "no store";
  }
  bool RemakesLazyTables() const override { return true; }
  // The session again finds the table as the failing run left it.
  bool RunsAgainAfterAFailure() const override { return true; }
  std::uint64_t Stride() const override { return kStride; }
  std::vector<Step> Steps(const DataRoot& root) const override {
    return {
        InitializeStep(this, root),
        {"create .TOV", 0, false, [](FailingAllocations& library, QuvaxRef* refs) { return Create(library, QUVAX_KIND_TOV, 0, &refs[0]); }},
        {"first lens", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], QUVAX_TOV_LENS_RECORD, 0, 0, 0, QUVAX_TOV_LENS_RECORD_SIZE); }},
        {"reload", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Set(library, refs[0], QUVAX_TOV_RELOAD_LENS_LIST, 0, nullptr, 0); }},
        {"last lens", 3, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], QUVAX_TOV_LENS_RECORD, 213, 0, 0, QUVAX_TOV_LENS_RECORD_SIZE); }},
        {"create .AUM", 0, false, [](FailingAllocations& library, QuvaxRef* refs) { return Create(library, QUVAX_KIND_AUM, 0, &refs[1]); }},
        {"status count", 5, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[1], QUVAX_AUM_STATUS_COUNT, 0, 0, 0, 4); }},
        {"release .TOV", 1, true, [](FailingAllocations& library, QuvaxRef* refs) { return Release(library, refs[0]); }},
        {"release .AUM", 5, true, [](FailingAllocations& library, QuvaxRef* refs) { return Release(library, refs[1]); }},
        TerminateStep(),
    };
  }
};

const LogsSession kLogsSession;
const WipeSession kWipeSession;
const BuiltinListSession kBuiltinListSession;

INSTANTIATE_TEST_SUITE_P(Sessions, AllocationFailure,
                         ::testing::Values(&kLogsSession, &kWipeSession, &kBuiltinListSession), SessionName);

// The registry's lock is a semaphore and an event; natively both are
// allocations of the platform layer. Whichever of them fails, the lock is
// not taken for a whole one (and initialisation answers 3 for it).
TEST(RegistryLock, RefusedWhenAnyPartCouldNotBeMade) {
  for (std::uint64_t nth = 1;; ++nth) {
    platform::FailAllocationForTesting(nth);
    CWinMutex mutex;
    const bool reached = platform::AllocationsCountedForTesting() >= nth;
    platform::FailAllocationForTesting(0);
    if (!reached) break;
    EXPECT_FALSE(mutex.IsValid()) << "allocation " << nth;
  }
}

}  // namespace
