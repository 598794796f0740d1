// Allocation failure at every step of a host's session: the Nth allocation
// inside the library fails, for every N until the session runs through
// without reaching it. Each answer must be the one the session gives
// without the failure, or 3; the library must work once allocations succeed
// again, and nothing may leak. The program replaces operator new with the
// one that asks the allocation seam (platform/failing_new.cpp).
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "framework/mutex.h"
#include "interface/maintenance/data_folder.h"
#include "interface/quvax.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "platform/allocation.h"
#include "tests/support/data_root.h"
#include "tests/support/lens_records.h"
#include "tests/support/master_records.h"
#include "tests/support/program_module.h"

namespace {

namespace platform = quvax::platform;
using quvax::testing::DataRoot;
using quvax::testing::MakeLens;

constexpr std::uint32_t kNoMemory = 3;
const std::string kDownloads = std::string(kDataFolder) + "downloads";

std::string InFolder(const std::string& name) { return DataFolderPath(name.c_str()); }

// What one step of the session answered, and the bytes it gave or left.
struct Outcome {
  std::uint32_t answer = 0;
  std::string data;
  bool operator==(const Outcome& other) const { return answer == other.answer && data == other.data; }
};

// Calls into the library with the failure armed, and everything else (the
// test's own reading of files, its checks) with it held back, so that only
// the library's allocations count towards the Nth.
class FailingAllocations {
 public:
  explicit FailingAllocations(std::uint64_t nth) : left_(nth) {}
  template <typename Call>
  auto Run(Call call) {
    if (left_ == 0) return call();
    platform::FailAllocationForTesting(left_);
    auto answer = call();
    const std::uint64_t counted = platform::AllocationsCountedForTesting();
    platform::FailAllocationForTesting(0);
    if (counted >= left_) {
      fired_ = true;
      left_ = 0;
    } else {
      left_ -= counted;
    }
    return answer;
  }
  bool fired() const { return fired_; }

 private:
  std::uint64_t left_;
  bool fired_ = false;
};

// One step of the session; it runs only when the step it depends on answered 0.
struct Step {
  const char* name;
  int depends_on;  // -1: none
  bool answers_a_count;  // retain and release: never 3
  std::function<Outcome(FailingAllocations&, QuvaxRef* refs)> run;
};

std::string Bytes(const void* data, std::size_t size) { return std::string(static_cast<const char*>(data), size); }

Outcome Code(std::uint32_t answer) { return Outcome{answer, {}}; }

Outcome Data(FailingAllocations& library, QuvaxRef ref, std::uint32_t prop, std::uint32_t param, std::uint32_t param2,
             std::uint32_t param3, std::uint32_t size) {
  std::vector<char> out(size, '\x5A');
  const std::uint32_t answer =
      library.Run([&] { return QuvaxGetPropertyData(ref, prop, param, param2, param3, size, out.data()); });
  return Outcome{answer, answer == 0 ? Bytes(out.data(), out.size()) : std::string()};
}

Outcome Size(FailingAllocations& library, QuvaxRef ref, std::uint32_t prop, std::uint32_t param = 0) {
  std::uint32_t type = 0, size = 0;
  const std::uint32_t answer = library.Run([&] { return QuvaxGetPropertySize(ref, prop, param, 0, 0, &type, &size); });
  return Outcome{answer, answer == 0 ? std::to_string(type) + "/" + std::to_string(size) : std::string()};
}

Outcome Create(FailingAllocations& library, std::uint32_t kind, QuvaxRef* out) {
  const std::uint32_t answer = library.Run([&] { return QuvaxCreateEmptyRef(kind, 0, out); });
  // A failed create hands out nothing.
  return Outcome{answer, *out == nullptr ? "none" : "ref"};
}

class Session;
Step InitializeStep(const Session* session, const DataRoot& root);

// A session's data folder and steps, and what initialisation must have left.
class Session {
 public:
  virtual ~Session() = default;
  virtual void Prepare(const DataRoot& root) const = 0;
  // The data folder as initialisation leaves it, as text.
  virtual std::string Maintained(const DataRoot& root) const = 0;
  virtual std::vector<Step> Steps(const DataRoot& root) const = 0;
};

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
        {"create .TOV", 0, false, [](FailingAllocations& library, QuvaxRef* refs) { return Create(library, QUVAX_KIND_TOV, &refs[0]); }},
        {"lens count", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], 0x200A, 0, 0, 0, 4); }},
        {"record size", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Size(library, refs[0], 0x200B, 5); }},
        {"record", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], 0x200B, 5, 0, 0, 96); }},
        {"data code", 1, false,
         [=](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], 0x2001, id, wide, tele, 4); }},
        {"downloaded", 1, false,
         [=](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], 0x2004, id, wide, tele, 4); }},
        {"downloaded codes size", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Size(library, refs[0], 0x200C); }},
        {"downloaded codes", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], 0x200C, 0, 0, 0, 16); }},
        {"download version", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], 0x200D, 12, 0, 0, 4); }},
        {"added log size", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Size(library, refs[0], 0x2006); }},
        {"added log", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], 0x2006, 0, 0, 0, 4096); }},
        {"updated log", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], 0x2007, 0, 0, 0, 4096); }},
        {"reload", 1, false,
         [](FailingAllocations& library, QuvaxRef* refs) {
           return Code(library.Run([&] { return QuvaxSetPropertyData(refs[0], 0x2000, 0, 0, 0, 0, nullptr); }));
         }},
        {"record after reload", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], 0x200B, 7, 0, 0, 96); }},
        {"create .AUM", 0, false, [](FailingAllocations& library, QuvaxRef* refs) { return Create(library, QUVAX_KIND_AUM, &refs[1]); }},
        {"added log of the other kind", 15, false,
         [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[1], 0x2006, 0, 0, 0, 4096); }},
        {"create .LDT", 0, false, [](FailingAllocations& library, QuvaxRef* refs) { return Create(library, QUVAX_KIND_LDT, &refs[2]); }},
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
        {"terminate", 0, true, [](FailingAllocations& library, QuvaxRef*) { return Code(library.Run([] { return QuvaxTerminate(); })); }},
    };
  }
};

// A damaged store: initialisation wipes it, "CAMZTA" tree and all.
class WipeSession : public Session {
 public:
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
        {"create .TOV", 0, false, [](FailingAllocations& library, QuvaxRef* refs) { return Create(library, QUVAX_KIND_TOV, &refs[0]); }},
        {"lens count", 1, false, [](FailingAllocations& library, QuvaxRef* refs) { return Data(library, refs[0], 0x200A, 0, 0, 0, 4); }},
        {"release", 1, true, [](FailingAllocations& library, QuvaxRef* refs) { return Code(library.Run([&] { return QuvaxRelease(refs[0]); })); }},
        {"terminate", 0, true, [](FailingAllocations& library, QuvaxRef*) { return Code(library.Run([] { return QuvaxTerminate(); })); }},
    };
  }
};

// The first step of every session; with its answer it gives what the
// maintenance left in the data folder.
Step InitializeStep(const Session* session, const DataRoot& root) {
  return {"initialize", -1, false, [session, &root](FailingAllocations& library, QuvaxRef*) {
            const std::uint32_t answer = library.Run([] { return QuvaxInitialize(); });
            return Outcome{answer, answer == 0 ? session->Maintained(root) : std::string()};
          }};
}

// Runs the session once with the Nth allocation failing (0: none); answers
// its outcomes, and whether the failure was reached.
std::vector<Outcome> RunSession(const std::vector<Step>& steps, std::uint64_t nth, bool* reached) {
  FailingAllocations library(nth);
  QuvaxRef refs[4] = {};
  std::vector<Outcome> outcomes(steps.size(), Outcome{0xFFFFFFFF, "skipped"});
  for (std::size_t i = 0; i < steps.size(); ++i) {
    const int needs = steps[i].depends_on;
    if (needs >= 0 && outcomes[static_cast<std::size_t>(needs)].answer != 0) continue;
    outcomes[i] = steps[i].run(library, refs);
  }
  *reached = library.fired();
  return outcomes;
}

// One run of the session with the Nth allocation failing, checked; then the
// library once allocations succeed again. Answers whether the failure was
// reached.
bool CheckFailingAt(const std::vector<Step>& steps, std::uint64_t nth, const std::vector<Outcome>& expected) {
  bool reached = false;
  const std::vector<Outcome> outcomes = RunSession(steps, nth, &reached);
  if (!reached) {
    QuvaxTerminate();
    return false;
  }
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (outcomes[i].data == "skipped") continue;
    const bool as_without_failure = outcomes[i] == expected[i];
    const bool failed_cleanly = !steps[i].answers_a_count && outcomes[i].answer == kNoMemory &&
                                (outcomes[i].data.empty() || outcomes[i].data == "none");
    EXPECT_TRUE(as_without_failure || failed_cleanly)
        << "allocation " << nth << ", step \"" << steps[i].name << "\": answer " << outcomes[i].answer;
  }
  // A failed initialisation left the library as it was, so the retry runs
  // everything and answers as the session did without failure; otherwise
  // the library simply works on.
  if (outcomes[0].answer == kNoMemory) {
    QuvaxRef ref = reinterpret_cast<QuvaxRef>(0x1);
    EXPECT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref), 2u) << "allocation " << nth;
    bool again = false;
    const std::vector<Outcome> retried = RunSession(steps, 0, &again);
    for (std::size_t i = 0; i < steps.size(); ++i) {
      EXPECT_TRUE(retried[i] == expected[i]) << "retry after allocation " << nth << ", step \"" << steps[i].name
                                             << "\": " << retried[i].answer << " " << retried[i].data << " instead of "
                                             << expected[i].answer << " " << expected[i].data;
    }
  } else {
    EXPECT_EQ(QuvaxInitialize(), 0u) << "allocation " << nth;
    QuvaxRef ref = nullptr;
    EXPECT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref), 0u) << "allocation " << nth;
    std::uint32_t count = 0;
    EXPECT_EQ(QuvaxGetPropertyData(ref, 0x200A, 0, 0, 0, 4, &count), 0u);
  }
  EXPECT_EQ(QuvaxTerminate(), 0u);
  return true;
}

class AllocationFailure : public ::testing::TestWithParam<const Session*> {
 protected:
  // An '.LDT' reference needs the built-in master data: this program's resource.
  void SetUp() override {
    quvax::testing::UseProgramAsLibraryModule();
    QuvaxTerminate();
  }
  void TearDown() override {
    platform::FailAllocationForTesting(0);
    QuvaxTerminate();
  }
};

TEST_P(AllocationFailure, EveryAllocationOfASession) {
  const Session& session = *GetParam();
  // What the session answers when nothing fails; it also makes the
  // library's lazily made tables, which then stay for the whole program.
  DataRoot first_root;
  session.Prepare(first_root);
  const std::vector<Step> first_steps = session.Steps(first_root);
  bool reached = false;
  const std::vector<Outcome> expected = RunSession(first_steps, 0, &reached);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (!first_steps[i].answers_a_count) {
      EXPECT_EQ(expected[i].answer, 0u) << first_steps[i].name;
    }
  }

  std::uint64_t nth = 1;
  for (;; ++nth) {
    DataRoot root;
    session.Prepare(root);
    const std::vector<Step> steps = session.Steps(root);
    const std::int64_t live_before = platform::LiveAllocationsForTesting();
    reached = CheckFailingAt(steps, nth, expected);
    EXPECT_EQ(platform::LiveAllocationsForTesting(), live_before) << "leak after allocation " << nth;
    if (!reached || ::testing::Test::HasFailure()) break;  // one report is enough
  }
  EXPECT_FALSE(reached) << "stopped at allocation " << nth;
  EXPECT_GT(nth, 20u);  // the sweep did reach into the session
}

const LogsSession kLogsSession;
const WipeSession kWipeSession;

INSTANTIATE_TEST_SUITE_P(Sessions, AllocationFailure, ::testing::Values(&kLogsSession, &kWipeSession),
                         [](const ::testing::TestParamInfo<const Session*>& info) {
                           return std::string(info.param == &kLogsSession ? "UpdateLogs" : "Wipe");
                         });

}  // namespace

namespace {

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
