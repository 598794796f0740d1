#include "framework/memory_stream.h"

#include <cassert>
#include <cstdlib>
#include <cstring>

CDaxMemoryStream::CDaxMemoryStream(std::uint32_t size, void* buffer)
    : CDaxStream(kTypeMemoryStream),
      length_(size),
      position_(0),
      buffer_(static_cast<unsigned char*>(buffer)),
      external_(buffer != nullptr ? 1 : 0) {
  if (external_ != 0) return;
  // An empty owned stream starts without a buffer and makes one on its first
  // write, the same on every heap (malloc(0) may or may not answer null).
  // Zeroed: a read before any write gives no stale heap bytes.
  if (size != 0) buffer_ = static_cast<unsigned char*>(std::calloc(size, 1));
  if (buffer_ == nullptr) length_ = 0;
}

CDaxMemoryStream::~CDaxMemoryStream() {
  if (external_ == 0) std::free(buffer_);
}

DaxResult CDaxMemoryStream::Read(std::uint32_t size, void* buffer, std::uint32_t* done) {
  if (done != nullptr) *done = 0;
  if (buffer_ == nullptr) return kErrReadFailed;
  // Seek and Write never leave the position past the end.
  assert(position_ <= length_);
  const std::uint32_t left = length_ - position_;
  const std::uint32_t n = size < left ? size : left;
  if (n != 0 && buffer == nullptr) return kErrReadFailed;
  if (n != 0) std::memcpy(buffer, buffer_ + position_, n);
  position_ += n;
  if (done != nullptr) *done = n;
  return kDaxOk;
}

DaxResult CDaxMemoryStream::Write(std::uint32_t size, const void* buffer, std::uint32_t* done) {
  if (done != nullptr) *done = 0;
  if (size != 0 && buffer == nullptr) return kErrWriteFailed;
  // In 64 bits: a u32 end would wrap for a huge size, look inside the buffer
  // and let the copy run past it.
  const std::uint64_t end = std::uint64_t{position_} + size;
  if (end > length_) {
    if (external_ != 0) return kErrWriteFailed;
    if (end > 0xFFFFFFFFull) return kErrNoMemory;
    void* grown = std::realloc(buffer_, static_cast<std::size_t>(end));
    if (grown == nullptr) return kErrNoMemory;
    buffer_ = static_cast<unsigned char*>(grown);
    length_ = static_cast<std::uint32_t>(end);
  }
  if (buffer_ == nullptr) return kErrNoMemory;
  if (size != 0) std::memcpy(buffer_ + position_, buffer, size);
  position_ += size;
  if (done != nullptr) *done = size;
  return kDaxOk;
}

DaxResult CDaxMemoryStream::Seek(std::int32_t offset, std::uint32_t origin) {
  std::int64_t target;
  switch (origin) {
    case kSeekCurrent: target = std::int64_t{position_} + offset; break;
    case kSeekBegin: target = offset; break;
    case kSeekEnd: target = std::int64_t{length_} + offset; break;
    default:
      position_ = 0;
      return kDaxOk;
  }
  // The end itself is a valid position: the next write appends there.
  if (target < 0 || target > std::int64_t{length_}) return kErrSeekFailed;
  position_ = static_cast<std::uint32_t>(target);
  return kDaxOk;
}

DaxResult CDaxMemoryStream::GetPosition(std::uint32_t* position) {
  if (position != nullptr) *position = position_;
  return kDaxOk;
}

DaxResult CDaxMemoryStream::GetLength(std::uint32_t* length) {
  if (length != nullptr) *length = length_;
  return kDaxOk;
}

void* CDaxMemoryStream::GetPointer() { return buffer_; }
