// The global operator new and delete for benchmarks that report the heap a
// piece of work holds at its peak: every block's usable size counted while
// it lives (bench/peak_memory.h reads the counts). Plain malloc otherwise.
#include <malloc.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

namespace quvax::bench {

std::atomic<std::int64_t> g_heap_live{0};
std::atomic<std::int64_t> g_heap_peak{0};

}  // namespace quvax::bench

namespace {

void* Counted(void* block) noexcept {
  if (block == nullptr) return nullptr;
  const std::int64_t live = quvax::bench::g_heap_live += static_cast<std::int64_t>(malloc_usable_size(block));
  std::int64_t peak = quvax::bench::g_heap_peak.load(std::memory_order_relaxed);
  while (live > peak && !quvax::bench::g_heap_peak.compare_exchange_weak(peak, live)) {
  }
  return block;
}

void Release(void* block) noexcept {
  if (block == nullptr) return;
  quvax::bench::g_heap_live -= static_cast<std::int64_t>(malloc_usable_size(block));
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  void* block = Counted(std::malloc(size != 0 ? size : 1));
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Counted(std::malloc(size != 0 ? size : 1)); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Counted(std::malloc(size != 0 ? size : 1)); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Release(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Release(block); }
