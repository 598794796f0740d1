// The global operator new and delete for test programs that sweep
// allocation failures: each allocation first asks the allocation seam
// (platform/allocation.h) whether it is the one to fail. Linked only into
// such test programs, never into the library.
#include <cstdlib>
#include <new>

#include "platform/allocation.h"

namespace {

void* Allocate(std::size_t size) noexcept {
  if (quvax::platform::AllocationRefusedForTesting()) return nullptr;
  void* block = std::malloc(size != 0 ? size : 1);
  if (block == nullptr) quvax::platform::CountFreeForTesting();
  return block;
}

void Free(void* block) noexcept {
  if (block == nullptr) return;
  quvax::platform::CountFreeForTesting();
  std::free(block);
}

}  // namespace

void* operator new(std::size_t size) {
  void* block = Allocate(size);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
void* operator new[](std::size_t size) { return operator new(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return Allocate(size); }

void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }
