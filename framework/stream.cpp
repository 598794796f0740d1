#include "framework/stream.h"

#include <algorithm>
#include <memory>
#include <new>

CDaxStream::CDaxStream(std::uint32_t type) : CDaxObject(type, nullptr, 0) {}

CDaxStream::~CDaxStream() = default;

DaxResult CDaxStream::Open() { return kDaxOk; }

DaxResult CDaxStream::Cancel(std::uint32_t) {
  cancelled_ = 1;
  return kDaxOk;
}

DaxResult CDaxStream::SetProgressCallback(DaxProgressCallback callback, std::uint32_t option, void* context) {
  callback_ = callback;
  report_option_ = option;
  callback_context_ = context;
  return kDaxOk;
}

void CDaxStream::GetProgressCallback(DaxProgressCallback* callback, std::uint32_t* option, void** context) {
  if (callback != nullptr) *callback = callback_;
  if (option != nullptr) *option = report_option_;
  if (context != nullptr) *context = callback_context_;
}

std::uint32_t CDaxStream::IsCancelled() { return cancelled_; }

DaxResult CDaxStream::GetCopyChunkSize(std::uint32_t* size) {
  if (size != nullptr) *size = kCopyChunkSize;
  return kDaxOk;
}

DaxResult CDaxStream::CopyFrom(std::uint32_t size, CDaxStream* source) {
  if (source == nullptr) return kErrInvalidParameter;
  std::uint32_t position = 0;
  std::uint32_t length = 0;
  std::uint32_t chunk_size = kCopyChunkSize;
  DaxResult result = source->GetPosition(&position);
  if (result != kDaxOk) return result;
  source->GetLength(&length);
  source->GetCopyChunkSize(&chunk_size);
  if (chunk_size == 0) chunk_size = kCopyChunkSize;

  // A source positioned past its end has nothing left, never a wrapped huge count.
  std::uint32_t remaining = position < length ? std::min(size, length - position) : 0;
  std::uint32_t chunk = std::min(remaining, chunk_size);
  if (remaining == 0) return kDaxOk;
  std::unique_ptr<unsigned char[]> buffer(new (std::nothrow) unsigned char[chunk]);
  if (!buffer) return kErrNoMemory;

  bool cancel_requested = false;
  while (remaining != 0 && !cancel_requested) {
    std::uint32_t got = 0;
    result = source->Read(chunk, buffer.get(), &got);
    if (result != kDaxOk) return result;
    // A source that yields nothing while bytes remain would loop for ever.
    if (got == 0) return kErrReadFailed;
    result = Write(got, buffer.get(), nullptr);
    if (result != kDaxOk) return result;
    if (callback_ != nullptr) {
      source->GetPosition(&position);
      source->GetLength(&length);
      const bool report = report_option_ == kReportEveryChunk ||
                          (report_option_ == kReportAtEnd && position == length);
      if (report && length != 0) {
        const auto percent = static_cast<std::uint32_t>(std::uint64_t{position} * 100 / length);
        std::uint32_t cancel = 0;
        result = callback_(percent, callback_context_, &cancel);
        if (result != kDaxOk) return result;
        if (cancel != 0) {
          Cancel(0);
          source->Cancel(0);
          cancel_requested = true;
        }
      }
    }
    remaining -= std::min(got, remaining);
    chunk = std::min(remaining, chunk_size);
  }
  return kDaxOk;
}
