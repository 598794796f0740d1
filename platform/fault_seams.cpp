// The tests' seams, the same for both backends: deletions, writes, reads and
// allocations that fail on purpose, and a file clock running ahead.
#include <atomic>
#include <cstdint>

#include "platform/allocation.h"
#include "platform/file.h"

namespace quvax::platform {

namespace {
// Tests set process-wide atomics here, and the file calls and operator new ask them before doing
// real work. The delete, write and rename settings hold until changed, a countdown disarms itself
// once it fires, and the write allowance drains. The allocation calls touch only atomics, so
// operator new can use them without calling itself.
std::atomic<DeleteFailureFilter> g_delete_failure{nullptr};
std::atomic<bool> g_write_failure{false};

// A countdown to the one operation that fails: n > 0 fails the nth from now.
class Countdown {
 public:
  void Arm(std::uint64_t nth) {
    counted_.store(0, std::memory_order_relaxed);
    remaining_.store(nth, std::memory_order_relaxed);
  }
  // Counts the call even when nothing is armed, so Arm(0) serves to measure a run.
  bool Fires() {
    counted_.fetch_add(1, std::memory_order_relaxed);
    std::uint64_t left = remaining_.load(std::memory_order_relaxed);
    while (left != 0) {
      // After Arm(3) the calls take 3, 2 and 1; the third returns true and leaves 0. A failed
      // exchange reloads left, so two threads never take the same number.
      if (remaining_.compare_exchange_weak(left, left - 1, std::memory_order_relaxed)) return left == 1;
    }
    return false;
  }
  std::uint64_t Counted() const { return counted_.load(std::memory_order_relaxed); }

 private:
  std::atomic<std::uint64_t> remaining_{0};
  std::atomic<std::uint64_t> counted_{0};
};

Countdown g_read_failure;
// UINT64_MAX stands for no limit and is never drained.
std::atomic<std::uint64_t> g_write_allowance{UINT64_MAX};
std::atomic<RenameStep> g_rename_step_failure{RenameStep::None};
std::atomic<std::int64_t> g_file_clock_offset{0};
Countdown g_allocation_failure;
std::atomic<std::int64_t> g_live_allocations{0};
}  // namespace

void SetDeleteFailureForTesting(DeleteFailureFilter filter) { g_delete_failure = filter; }
bool DeleteRefusedForTesting(const char* path) {
  // One load, so the null test and the call see the same filter.
  const DeleteFailureFilter filter = g_delete_failure;
  return filter != nullptr && filter(path);
}
void SetWriteFailureForTesting(bool fail) { g_write_failure = fail; }
bool WriteRefusedForTesting() { return g_write_failure; }

void LimitWritesForTesting(std::uint64_t bytes) { g_write_allowance = bytes; }
std::uint32_t WriteAllowanceForTesting(std::uint32_t size) {
  std::uint64_t left = g_write_allowance.load(std::memory_order_relaxed);
  while (left != UINT64_MAX) {
    // With 10 bytes left, two writes of 6 get 6 and then 4; later ones get 0.
    const std::uint64_t taken = left < size ? left : size;
    if (g_write_allowance.compare_exchange_weak(left, left - taken, std::memory_order_relaxed)) {
      return static_cast<std::uint32_t>(taken);
    }
  }
  return size;
}

void FailRenameStepForTesting(RenameStep step) { g_rename_step_failure = step; }
bool RenameStepRefusedForTesting(RenameStep step) {
  // None is also the resting value, so without the first test it would match itself.
  return step != RenameStep::None && g_rename_step_failure.load(std::memory_order_relaxed) == step;
}

void SetFileClockOffsetForTesting(std::int64_t offset) { g_file_clock_offset = offset; }
std::int64_t FileClockOffsetForTesting() { return g_file_clock_offset; }

void FailReadForTesting(std::uint64_t nth) { g_read_failure.Arm(nth); }
bool ReadRefusedForTesting() { return g_read_failure.Fires(); }

void FailAllocationForTesting(std::uint64_t nth) { g_allocation_failure.Arm(nth); }
bool AllocationRefusedForTesting() {
  if (g_allocation_failure.Fires()) return true;
  // Only requests let through count as live; a refused one needs no matching CountFreeForTesting.
  g_live_allocations.fetch_add(1, std::memory_order_relaxed);
  return false;
}
std::uint64_t AllocationsCountedForTesting() { return g_allocation_failure.Counted(); }
std::int64_t LiveAllocationsForTesting() { return g_live_allocations.load(std::memory_order_relaxed); }
void CountFreeForTesting() { g_live_allocations.fetch_sub(1, std::memory_order_relaxed); }

}  // namespace quvax::platform
