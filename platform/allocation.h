// For tests: a seam that makes a chosen allocation fail, so the paths that
// answer 3 are run rather than assumed. A test program links the replacement
// of the global operator new (failing_new.cpp), which asks here before it
// allocates; the library itself never calls these.
#pragma once

#include <cstdint>

namespace quvax::platform {

// The nth allocation from now (1 for the next) fails; those after it
// succeed again. 0 fails none.
void FailAllocationForTesting(std::uint64_t nth);
// Counts one allocation; true when it is the one to fail.
bool AllocationRefusedForTesting();
// Allocations counted since the last FailAllocationForTesting.
std::uint64_t AllocationsCountedForTesting();
// Allocations made and not yet freed through the replacement, to see leaks.
std::int64_t LiveAllocationsForTesting();
void CountFreeForTesting();

}  // namespace quvax::platform
