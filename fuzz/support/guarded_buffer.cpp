#include "fuzz/support/guarded_buffer.h"

#include <sanitizer/asan_interface.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "fuzz/support/fuzz_support.h"

namespace quvax::fuzz {
namespace {

constexpr std::size_t kGuard = 64;
constexpr std::uint8_t kGuardByte = 0xA5;
constexpr std::uint64_t kLargeSpan = std::uint64_t{1} << 32;  // every 32-bit size fits

// One reservation for the process: a guard page, 4 GiB, a guard page; all
// inaccessible until a buffer opens the pages it needs at the top.
struct LargeArea {
  LargeArea() {
    page = static_cast<std::uint64_t>(::sysconf(_SC_PAGESIZE));
    void* p = ::mmap(nullptr, kLargeSpan + 2 * page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    base = p == MAP_FAILED ? nullptr : static_cast<std::uint8_t*>(p);
  }
  std::uint8_t* top() const { return base + page + kLargeSpan; }

  std::uint8_t* base = nullptr;
  std::uint64_t page = 4096;
  bool in_use = false;
};

LargeArea& Area() {
  static LargeArea area;
  return area;
}

}  // namespace

GuardedBuffer::GuardedBuffer(std::uint64_t size) : size_(size) {
  if (size <= kHeapLimit) {
    heap_ = new std::uint8_t[static_cast<std::size_t>(size) + 2 * kGuard];
    data_ = heap_ + kGuard;
    std::memset(heap_, kGuardByte, kGuard);
    std::memset(data_ + size, kGuardByte, kGuard);
    ASAN_POISON_MEMORY_REGION(heap_, kGuard);
    ASAN_POISON_MEMORY_REGION(data_ + size, kGuard);
    return;
  }
  LargeArea& area = Area();
  QUVAX_FUZZ_CHECK(area.base != nullptr && !area.in_use && size <= kLargeSpan);
  area.in_use = true;
  data_ = area.top() - size;
  page_start_ = data_ - (reinterpret_cast<std::uintptr_t>(data_) % area.page);
  QUVAX_FUZZ_CHECK(::mprotect(page_start_, static_cast<std::size_t>(area.top() - page_start_),
                              PROT_READ | PROT_WRITE) == 0);
  // The head of the first page lies outside the buffer: guard bytes there.
  std::memset(page_start_, kGuardByte, static_cast<std::size_t>(data_ - page_start_));
}

GuardedBuffer::~GuardedBuffer() {
  CheckGuards();
  if (heap_ != nullptr) {
    ASAN_UNPOISON_MEMORY_REGION(heap_, kGuard);
    ASAN_UNPOISON_MEMORY_REGION(data_ + size_, kGuard);
    delete[] heap_;
    return;
  }
  LargeArea& area = Area();
  const auto length = static_cast<std::size_t>(area.top() - page_start_);
  // Dropped, so the pages a call touched do not pile up from run to run.
  ::madvise(page_start_, length, MADV_DONTNEED);
  ::mprotect(page_start_, length, PROT_NONE);
  area.in_use = false;
}

void GuardedBuffer::Fill(const std::uint8_t* bytes, std::size_t count) {
  filled_ = static_cast<std::size_t>(heap_ != nullptr ? size_ : std::min<std::uint64_t>(size_, kRememberedBytes));
  // The pattern is kept as whole periods of about a page, not as a copy of
  // every byte put there; the buffer is filled from it in doubling copies.
  const std::size_t period = count != 0 ? count : 256;
  pattern_.resize(std::min(filled_, period * ((kPatternBytes + period - 1) / period)));
  if (filled_ == 0) return;
  const std::size_t first = std::min(pattern_.size(), period);
  if (count != 0) {
    std::memcpy(pattern_.data(), bytes, first);
  } else {
    for (std::size_t i = 0; i < first; ++i) pattern_[i] = static_cast<std::uint8_t>(i);
  }
  for (std::size_t done = first; done < pattern_.size(); done *= 2) {
    std::memcpy(pattern_.data() + done, pattern_.data(), std::min(done, pattern_.size() - done));
  }
  std::memcpy(data_, pattern_.data(), pattern_.size());
  for (std::size_t done = pattern_.size(); done < filled_; done *= 2) {
    std::memcpy(data_ + done, data_, std::min(done, filled_ - done));
  }
}

void GuardedBuffer::ProtectLarge() {
  if (heap_ != nullptr) return;
  QUVAX_FUZZ_CHECK(::mprotect(page_start_, static_cast<std::size_t>(Area().top() - page_start_), PROT_READ) == 0);
}

bool GuardedBuffer::Unchanged() const {
  // The pattern holds whole periods, so every block of its size starts a period.
  for (std::size_t at = 0; at < filled_; at += pattern_.size()) {
    if (std::memcmp(data_ + at, pattern_.data(), std::min(pattern_.size(), filled_ - at)) != 0) return false;
  }
  return true;
}

void GuardedBuffer::CheckGuards() const {
  auto intact = [](const std::uint8_t* p, std::size_t n) {
    return std::all_of(p, p + n, [](std::uint8_t b) { return b == kGuardByte; });
  };
  if (heap_ != nullptr) {
    ASAN_UNPOISON_MEMORY_REGION(heap_, kGuard);
    ASAN_UNPOISON_MEMORY_REGION(data_ + size_, kGuard);
    const bool ok = intact(heap_, kGuard) && intact(data_ + size_, kGuard);
    ASAN_POISON_MEMORY_REGION(heap_, kGuard);
    ASAN_POISON_MEMORY_REGION(data_ + size_, kGuard);
    QUVAX_FUZZ_CHECK(ok);
  } else {
    QUVAX_FUZZ_CHECK(intact(page_start_, static_cast<std::size_t>(data_ - page_start_)));
  }
}

}  // namespace quvax::fuzz
