#include "framework/callback_stream.h"

CDaxIStream::CDaxIStream(const DaxStreamCallbacks* callbacks)
    : CDaxStream(kTypeCallbackStream), callbacks_{} {
  if (callbacks != nullptr) callbacks_ = *callbacks;
}

CDaxIStream::~CDaxIStream() = default;

DaxResult CDaxIStream::Read(std::uint32_t size, void* buffer, std::uint32_t* done) {
  if (callbacks_.read == nullptr) return kErrNoCallback;
  return callbacks_.read(callbacks_.context, size, buffer, done);
}

DaxResult CDaxIStream::Write(std::uint32_t size, const void* buffer, std::uint32_t* done) {
  if (callbacks_.write == nullptr) return kErrNoCallback;
  return callbacks_.write(callbacks_.context, size, buffer, done);
}

DaxResult CDaxIStream::Seek(std::int32_t offset, std::uint32_t origin) {
  if (callbacks_.seek == nullptr) return kErrNoCallback;
  return callbacks_.seek(callbacks_.context, offset, origin);
}

DaxResult CDaxIStream::GetPosition(std::uint32_t* position) {
  if (callbacks_.position == nullptr) return kErrNoCallback;
  return callbacks_.position(callbacks_.context, position);
}

DaxResult CDaxIStream::GetLength(std::uint32_t* length) {
  if (callbacks_.length == nullptr) return kErrNoCallback;
  return callbacks_.length(callbacks_.context, length);
}
