// The resident size a piece of work adds at its peak (Linux), measured as a
// host runs it: the allocator left at its own settings.
#pragma once

#include <malloc.h>

#include <cstdint>
#include <fstream>
#include <string>

namespace quvax::bench {

// A field of /proc/self/status in bytes ("VmRSS:", "VmHWM:").
inline std::int64_t StatusField(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(field, 0) == 0) return std::stoll(line.substr(std::string(field).size())) * 1024;
  }
  return 0;
}

// The peak resident size during work, above the resident size before it.
template <typename Work>
double PeakAbove(Work work) {
  // What earlier work freed goes back first, or the work would reuse it
  // unseen; the allocator keeps its own settings while the work runs.
  malloc_trim(0);
  std::ofstream("/proc/self/clear_refs") << "5";  // the peak back to the present size
  const std::int64_t before = StatusField("VmRSS:");
  work();
  return static_cast<double>(StatusField("VmHWM:") - before);
}

}  // namespace quvax::bench
