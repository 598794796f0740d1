#include "tests/interface/allocation_sweep.h"

#include <cstring>
#include <utility>

#include "lensdata/dictionary/lens_dictionary.h"
#include "lensdata/dictionary/lens_list_store.h"
#include "lensdata/zta/collect_table.h"
#include "tests/support/program_module.h"

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace quvax::testing::sweep {

void ForgetLazyTables() {
  LensRecordList().swap(LensDictionary());
  CollectRecordList().swap(CollectTable());
  ForgetSortedBuiltinLensTables();
}

std::vector<Outcome> RunSession(const std::vector<Step>& steps, std::uint64_t nth, bool* reached) {
  FailingAllocations library(nth);
  QuvaxRef refs[kSessionRefs] = {};
  std::vector<Outcome> outcomes(steps.size(), Outcome{0xFFFFFFFF, "skipped"});
  const auto answered = [&](int step) { return step < 0 || outcomes[static_cast<std::size_t>(step)].answer == 0; };
  for (std::size_t i = 0; i < steps.size(); ++i) {
    if (!answered(steps[i].depends_on) || !answered(steps[i].depends_also)) continue;
    const bool fired_before = library.fired();
    outcomes[i] = steps[i].run(library, refs);
    outcomes[i].failed_within = !fired_before && library.fired();
  }
  *reached = library.fired();
  return outcomes;
}

namespace {

void ExpectAsWithoutFailure(const std::vector<Step>& steps, const std::vector<Outcome>& outcomes,
                            const std::vector<Outcome>& expected, const std::string& when) {
  for (std::size_t i = 0; i < steps.size(); ++i) {
    EXPECT_TRUE(outcomes[i] == expected[i]) << when << ", step \"" << steps[i].name << "\": " << outcomes[i].answer
                                            << " " << outcomes[i].data.size() << " bytes instead of "
                                            << expected[i].answer << " " << expected[i].data.size() << " bytes";
  }
}

template <typename Record>
bool SameRecords(const std::vector<Record>& table, const std::vector<Record>& made) {
  return table.size() == made.size() && std::memcmp(table.data(), made.data(), table.size() * sizeof(Record)) == 0;
}

}  // namespace

bool CheckFailingAt(const Session& session, const DataRoot& root, const std::vector<Step>& steps, std::uint64_t nth,
                    const std::vector<Outcome>& expected, const LazyTables& made) {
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
    const bool save_lost_whole = outcomes[i].failed_within && steps[i].save_lost &&
                                 outcomes[i].answer == expected[i].answer && outcomes[i].data == *steps[i].save_lost;
    EXPECT_TRUE(as_without_failure || failed_cleanly || save_lost_whole)
        << "allocation " << nth << ", step \"" << steps[i].name << "\": answer " << outcomes[i].answer;
  }
  // A lazily made table is there whole, as without failure, or not at all:
  // checked for every N, since the whole session again is not.
  if (session.RemakesLazyTables()) {
    EXPECT_TRUE(LensDictionary().empty() || SameRecords(LensDictionary(), made.dictionary))
        << "allocation " << nth << ": a lens dictionary unlike the one made without failure";
    EXPECT_TRUE(CollectTable().empty() || SameRecords(CollectTable(), made.collect))
        << "allocation " << nth << ": a collect table unlike the one made without failure";
  }
  // A failed initialisation left the library as it was, so the retry runs
  // everything and answers as the session did without failure; otherwise
  // the library simply works on.
  bool again = false;
  if (outcomes[0].answer == kNoMemory) {
    QuvaxRef ref = reinterpret_cast<QuvaxRef>(0x1);
    EXPECT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref), QUVAX_ERR_NOT_READY) << "allocation " << nth;
    ExpectAsWithoutFailure(steps, RunSession(steps, 0, &again), expected,
                           "retry after allocation " + std::to_string(nth));
  } else if (session.RunsAgainAfterAFailure() &&
             (session.Stride() > 1 || (nth - 1) % kRunsAgainEvery == 0)) {
    // The whole session as without failure: nothing the failure reached was
    // left half made (the lazily made tables included, which stay as the
    // failing run left them).
    QuvaxTerminate();
    session.Prepare(root);
    ExpectAsWithoutFailure(steps, RunSession(steps, 0, &again), expected,
                           "the session again after allocation " + std::to_string(nth));
  } else {
    EXPECT_EQ(QuvaxInitialize(), QUVAX_OK) << "allocation " << nth;
    QuvaxRef ref = nullptr;
    EXPECT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref), QUVAX_OK) << "allocation " << nth;
    std::uint32_t count = 0;
    EXPECT_EQ(QuvaxGetPropertyData(ref, 0x200A, 0, 0, 0, 4, &count), QUVAX_OK);
  }
  EXPECT_EQ(QuvaxTerminate(), QUVAX_OK);
  return true;
}

void AllocationFailure::SetUp() {
#if defined(__GLIBC__)
  // The sessions free and make the same large tables again for every N:
  // kept in the heap rather than handed back, they cost no page faults
  // each time, which is most of a sweep's time.
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  mallopt(M_TRIM_THRESHOLD, 1 << 30);
#endif
  // An '.LDT' or '.AUM' reference needs the built-in master data: this program's resource.
  UseProgramAsLibraryModule();
  QuvaxTerminate();
}

void AllocationFailure::TearDown() {
  platform::FailAllocationForTesting(0);
  QuvaxTerminate();
}

TEST_P(AllocationFailure, EveryAllocationOfASession) {
  const Session& session = *GetParam();
  // What the session answers when nothing fails; it also makes the
  // library's lazily made tables, which then stay for the whole program
  // unless the session makes them again for every N.
  DataRoot first_root;
  session.Prepare(first_root);
  // A session that makes the tables itself must not find an earlier
  // session's left over.
  if (session.RemakesLazyTables()) ForgetLazyTables();
  const std::vector<Step> first_steps = session.Steps(first_root);
  bool reached = false;
  const std::vector<Outcome> expected = RunSession(first_steps, 0, &reached);
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (!first_steps[i].answers_a_count) {
      EXPECT_EQ(expected[i].answer, 0u) << first_steps[i].name;
    }
  }
  if (::testing::Test::HasFailure()) return;
  // The tables the session made without failure, to hold a failing run's to.
  LazyTables made;
  if (session.RemakesLazyTables()) made = LazyTables{LensDictionary(), CollectTable()};

  std::uint64_t nth = 1;
  for (;; nth += session.Stride()) {
    DataRoot root;
    session.Prepare(root);
    if (session.RemakesLazyTables()) ForgetLazyTables();
    const std::int64_t live_before = platform::LiveAllocationsForTesting();
    // The steps go before the count is taken again: what they keep between
    // steps is the test's, not the library's.
    reached = CheckFailingAt(session, root, session.Steps(root), nth, expected, made);
    if (session.RemakesLazyTables()) ForgetLazyTables();
    EXPECT_EQ(platform::LiveAllocationsForTesting(), live_before) << "leak after allocation " << nth;
    if (!reached || ::testing::Test::HasFailure()) break;  // one report is enough
  }
  EXPECT_FALSE(reached) << "stopped at allocation " << nth;
  EXPECT_GT(nth, 20u);  // the sweep did reach into the session
}

}  // namespace quvax::testing::sweep
