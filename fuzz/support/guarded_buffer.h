// GuardedBuffer: a caller's buffer of an exact size for the targets that call
// the exports, with guard bytes on both sides that no call may read or write
// (poisoned for AddressSanitizer, and checked for their pattern afterwards).
// Sizes beyond the heap's share end at the top of one large reserved mapping
// whose pages outside the buffer are inaccessible, so even a size of
// 0xFFFFFFFF is backed by real, bounded memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace quvax::fuzz {

class GuardedBuffer {
 public:
  // Zero bytes give a pointer into the guards alone: any access is caught.
  explicit GuardedBuffer(std::uint64_t size);
  ~GuardedBuffer();
  GuardedBuffer(const GuardedBuffer&) = delete;
  GuardedBuffer& operator=(const GuardedBuffer&) = delete;

  std::uint8_t* data() const { return data_; }
  std::uint64_t size() const { return size_; }

  // Fills the buffer with the given bytes, repeated (the pattern for none),
  // and remembers them for Unchanged. A large buffer gets only its first
  // kRememberedBytes filled; the rest stays zero.
  void Fill(const std::uint8_t* bytes, std::size_t count);
  // Makes a large buffer unwritable, for data a call may only read.
  void ProtectLarge();
  // Whether the bytes Fill put there are still there.
  bool Unchanged() const;
  // Aborts the run with a report when a guard byte changed.
  void CheckGuards() const;

  static constexpr std::uint64_t kHeapLimit = 1u << 20;
  static constexpr std::size_t kRememberedBytes = 1u << 16;

 private:
  std::uint8_t* data_ = nullptr;
  std::uint64_t size_;
  std::uint8_t* heap_ = nullptr;       // guards and buffer, for sizes up to kHeapLimit
  std::uint8_t* page_start_ = nullptr;  // the mapped pages a large buffer uses
  std::size_t filled_ = 0;              // the bytes Fill put there, from the start
  std::vector<std::uint8_t> pattern_;   // whole periods of them, kPatternBytes or a little more
  static constexpr std::size_t kPatternBytes = 4096;
};

}  // namespace quvax::fuzz
