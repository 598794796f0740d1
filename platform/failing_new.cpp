// The global operator new and delete for test programs that sweep
// allocation failures: each allocation first asks the allocation seam
// (platform/allocation.h) whether it is the one to fail. Linked only into
// such test programs, never into the library.
#include <cstdint>
#include <cstdlib>
#include <new>

#include "platform/allocation.h"

namespace {

// The forms of new end in Allocate and the forms of delete in Free, so the seam's live count
// follows the blocks handed out. Throwing forms turn a null into std::bad_alloc; nothrow forms
// return it. Over-aligned blocks go through AllocateAligned and FreeAligned and need the matching
// delete: the plain one would hand std::free an address malloc never returned.
void* Allocate(std::size_t size) noexcept {
  if (quvax::platform::AllocationRefusedForTesting()) return nullptr;
  // malloc(0) may return null, which would pass for a failure, so an empty request takes one byte.
  void* block = std::malloc(size != 0 ? size : 1);
  // The seam counted a live block when it let the request through; malloc gave none, so that count
  // is taken back.
  if (block == nullptr) quvax::platform::CountFreeForTesting();
  return block;
}

void Free(void* block) noexcept {
  // Null leaves before the count, or the live number would drop for a block that never existed.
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

// Over-aligned blocks: the seam's block with room to align inside it, the
// block's own address kept just before the aligned one.
namespace {

void* AllocateAligned(std::size_t size, std::align_val_t alignment) noexcept {
  const std::size_t align = static_cast<std::size_t>(alignment);
  void* block = Allocate(size + align + sizeof(void*));
  if (block == nullptr) return nullptr;
  const std::uintptr_t start = reinterpret_cast<std::uintptr_t>(block) + sizeof(void*);
  // Rounds up to a multiple of align, a power of two. With 8-byte pointers, align 64 and a block
  // at 0x1010, start is 0x1018 and the result 0x1040; the slot at 0x1038 lies inside the block.
  void* aligned = reinterpret_cast<void*>((start + align - 1) & ~(std::uintptr_t{align} - 1));
  static_cast<void**>(aligned)[-1] = block;
  return aligned;
}

void FreeAligned(void* aligned) noexcept {
  if (aligned != nullptr) Free(static_cast<void**>(aligned)[-1]);
}

}  // namespace

void* operator new(std::size_t size, std::align_val_t alignment) {
  void* block = AllocateAligned(size, alignment);
  if (block == nullptr) throw std::bad_alloc();
  return block;
}
void* operator new[](std::size_t size, std::align_val_t alignment) { return operator new(size, alignment); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return AllocateAligned(size, alignment);
}
void operator delete(void* block, std::align_val_t) noexcept { FreeAligned(block); }
void operator delete[](void* block, std::align_val_t) noexcept { FreeAligned(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { FreeAligned(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { FreeAligned(block); }
// The language calls the nothrow forms when a constructor throws after a nothrow new.
void operator delete(void* block, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(block); }
void operator delete[](void* block, std::align_val_t, const std::nothrow_t&) noexcept { FreeAligned(block); }

void operator delete(void* block) noexcept { Free(block); }
void operator delete[](void* block) noexcept { Free(block); }
void operator delete(void* block, std::size_t) noexcept { Free(block); }
void operator delete[](void* block, std::size_t) noexcept { Free(block); }
void operator delete(void* block, const std::nothrow_t&) noexcept { Free(block); }
void operator delete[](void* block, const std::nothrow_t&) noexcept { Free(block); }
