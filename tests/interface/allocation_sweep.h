// The allocation-failure sweep's harness: a host's session as a list of
// steps, run with the Nth allocation inside the library failing, for every N
// (or every k-th, where the build is slow) until the session runs through
// without reaching it. Each answer must be the one the session gives without
// the failure, or 3 with nothing handed out; the library must work once
// allocations succeed again, and nothing may leak. The program replaces
// operator new with the one that asks the allocation seam
// (platform/failing_new.cpp).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "interface/quvax.h"
#include "lensdata/dictionary/lens_dictionary.h"
#include "lensdata/zta/collect_table.h"
#include "platform/allocation.h"
#include "tests/support/data_root.h"

namespace quvax::testing::sweep {

inline constexpr std::uint32_t kNoMemory = 3;

// A session that asks for it is swept for every k-th N where the build
// runs slowly (sanitizers, Wine); natively, and every other session, for
// every N.
#ifndef QUVAX_SWEEP_STRIDE
#define QUVAX_SWEEP_STRIDE 1
#endif
inline constexpr std::uint64_t kStride = QUVAX_SWEEP_STRIDE;
// After a failure, a session that runs again does so for one N in this
// many where every N is swept (each run again costs a whole session), and
// for every N taken otherwise.
inline constexpr std::uint64_t kRunsAgainEvery = 4;

// What one step of the session answered, and the bytes it gave or left.
struct Outcome {
  std::uint32_t answer = 0;
  std::string data;
  // Whether the failing allocation fell inside this step; not compared.
  bool failed_within = false;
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

// The references a session holds.
inline constexpr std::size_t kSessionRefs = 4;

// One step of the session; it runs only when the steps it depends on
// answered 0.
struct Step {
  const char* name;
  int depends_on;        // -1: none
  bool answers_a_count;  // retain and release: never 3
  std::function<Outcome(FailingAllocations&, QuvaxRef* refs)> run;
  int depends_also = -1;
  // For a release that saves on its way: it cannot answer 3, so a failure
  // inside it may lose the save, and then its data must be this (the file
  // as it was), never part of the save.
  std::optional<std::string> save_lost = std::nullopt;
};

inline std::string Bytes(const void* data, std::size_t size) {
  return std::string(static_cast<const char*>(data), size);
}

inline Outcome Code(std::uint32_t answer) { return Outcome{answer, {}}; }

inline Outcome Data(FailingAllocations& library, QuvaxRef ref, std::uint32_t prop, std::uint32_t param,
                    std::uint32_t param2, std::uint32_t param3, std::uint32_t size) {
  std::vector<char> out(size, '\x5A');
  const std::uint32_t answer =
      library.Run([&] { return QuvaxGetPropertyData(ref, prop, param, param2, param3, size, out.data()); });
  return Outcome{answer, answer == 0 ? Bytes(out.data(), out.size()) : std::string()};
}

inline Outcome Size(FailingAllocations& library, QuvaxRef ref, std::uint32_t prop, std::uint32_t param = 0) {
  std::uint32_t type = 0, size = 0;
  const std::uint32_t answer = library.Run([&] { return QuvaxGetPropertySize(ref, prop, param, 0, 0, &type, &size); });
  return Outcome{answer, answer == 0 ? std::to_string(type) + "/" + std::to_string(size) : std::string()};
}

// The size query, then the data of that size: a host reading a property whole.
inline Outcome Whole(FailingAllocations& library, QuvaxRef ref, std::uint32_t prop, std::uint32_t param = 0) {
  std::uint32_t type = 0, size = 0;
  const std::uint32_t sized = library.Run([&] { return QuvaxGetPropertySize(ref, prop, param, 0, 0, &type, &size); });
  if (sized != 0) return Code(sized);
  return Data(library, ref, prop, param, 0, 0, size);
}

inline Outcome Set(FailingAllocations& library, QuvaxRef ref, std::uint32_t prop, std::uint32_t param,
                   const void* data, std::size_t size) {
  return Code(library.Run(
      [&] { return QuvaxSetPropertyData(ref, prop, param, 0, 0, static_cast<std::uint32_t>(size), data); }));
}

inline Outcome Create(FailingAllocations& library, std::uint32_t kind, std::uint32_t param, QuvaxRef* out) {
  const std::uint32_t answer = library.Run([&] { return QuvaxCreateEmptyRef(kind, param, out); });
  // A failed create hands out nothing.
  return Outcome{answer, *out == nullptr ? "none" : "ref"};
}

inline Outcome Release(FailingAllocations& library, QuvaxRef ref) {
  return Code(library.Run([&] { return QuvaxRelease(ref); }));
}

// A session's data folder and steps, and what initialisation must have left.
class Session {
 public:
  virtual ~Session() = default;
  virtual const char* Name() const = 0;
  virtual void Prepare(const DataRoot& root) const = 0;
  // The data folder as initialisation leaves it, as text.
  virtual std::string Maintained(const DataRoot& root) const = 0;
  virtual std::vector<Step> Steps(const DataRoot& root) const = 0;
  // The session's own reading of the library's lazily made tables (the lens
  // dictionary, the collect table): they are made again for every N, as in
  // a freshly loaded library, so their making is swept too.
  virtual bool RemakesLazyTables() const { return false; }
  // After a failure past initialisation: the whole session again, on the
  // data folder prepared anew, must answer as without failure (else a
  // '.TOV' reference must serve).
  virtual bool RunsAgainAfterAFailure() const { return false; }
  // Every N, or every kStride-th for a session whose every N costs too
  // much where the build runs slowly.
  virtual std::uint64_t Stride() const { return 1; }
};

// The first step of every session; with its answer it gives what the
// maintenance left in the data folder.
inline Step InitializeStep(const Session* session, const DataRoot& root) {
  return {"initialize", -1, false, [session, &root](FailingAllocations& library, QuvaxRef*) {
            const std::uint32_t answer = library.Run([] { return QuvaxInitialize(); });
            return Outcome{answer, answer == 0 ? session->Maintained(root) : std::string()};
          }};
}

inline Step TerminateStep() {
  return {"terminate", 0, true,
          [](FailingAllocations& library, QuvaxRef*) { return Code(library.Run([] { return QuvaxTerminate(); })); }};
}

// Drops the lazily made tables and frees their memory.
void ForgetLazyTables();

// Copies of the lazily made tables.
struct LazyTables {
  LensRecordList dictionary;
  CollectRecordList collect;
};

// Runs the session once with the Nth allocation failing (0: none); answers
// its outcomes, and whether the failure was reached.
std::vector<Outcome> RunSession(const std::vector<Step>& steps, std::uint64_t nth, bool* reached);

// One run of the session with the Nth allocation failing, checked; then the
// library once allocations succeed again. Answers whether the failure was
// reached.
bool CheckFailingAt(const Session& session, const DataRoot& root, const std::vector<Step>& steps, std::uint64_t nth,
                    const std::vector<Outcome>& expected, const LazyTables& made);

class AllocationFailure : public ::testing::TestWithParam<const Session*> {
 protected:
  void SetUp() override;
  void TearDown() override;
};

inline std::string SessionName(const ::testing::TestParamInfo<const Session*>& info) { return info.param->Name(); }

}  // namespace quvax::testing::sweep
