// What a piece of work adds at its peak, measured as a host runs it (the
// allocator at its own settings): the heap its blocks hold at once, counted
// by bench/heap_counting.cpp, which the benchmark links; and the resident
// size (Linux), which also shows what the allocator keeps of freed blocks.
#pragma once

#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <fstream>
#include <string>

namespace quvax::bench {

extern std::atomic<std::int64_t> g_heap_live;
extern std::atomic<std::int64_t> g_heap_peak;

// A field of /proc/self/status in bytes ("VmRSS:", "VmHWM:").
inline std::int64_t StatusField(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size())) * 1024;
  }
  return 0;
}

struct Peak {
  double heap = 0;
  double resident = 0;
  void Keep(const Peak& other) {
    heap = other.heap > heap ? other.heap : heap;
    resident = other.resident > resident ? other.resident : resident;
  }
};

// The peaks during work, above the heap and the resident size before it.
template <typename Work>
Peak PeakAbove(Work work) {
  // What earlier work freed goes back first, or the work would reuse it
  // unseen; the allocator keeps its own settings while the work runs.
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";  // the resident peak back to the present size
  const std::int64_t resident_before = StatusField("VmRSS:");
  const std::int64_t heap_before = g_heap_live.load();
  g_heap_peak = heap_before;
  work();
  return {static_cast<double>(g_heap_peak.load() - heap_before),
          static_cast<double>(StatusField("VmHWM:") - resident_before)};
}

}  // namespace quvax::bench
