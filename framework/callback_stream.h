// CDaxIStream: a stream whose every operation is a function the caller
// supplies, in the module-boundary calling convention, each taking the
// caller's context first. A missing function answers 101.
#pragma once

#include <cstdint>

#include "framework/call.h"
#include "framework/stream.h"

struct DaxStreamCallbacks {
  void* context;
  DaxResult(QUVAX_CALL* read)(void* context, std::uint32_t size, void* buffer, std::uint32_t* done);
  DaxResult(QUVAX_CALL* write)(void* context, std::uint32_t size, const void* buffer, std::uint32_t* done);
  DaxResult(QUVAX_CALL* seek)(void* context, std::int32_t offset, std::uint32_t origin);
  DaxResult(QUVAX_CALL* position)(void* context, std::uint32_t* position);
  DaxResult(QUVAX_CALL* length)(void* context, std::uint32_t* length);
};

class CDaxIStream : public CDaxStream {
 public:
  // The record is copied; null stands for a record of null functions.
  explicit CDaxIStream(const DaxStreamCallbacks* callbacks);
  ~CDaxIStream() override;

  DaxResult Read(std::uint32_t size, void* buffer, std::uint32_t* done) override;
  DaxResult Write(std::uint32_t size, const void* buffer, std::uint32_t* done) override;
  DaxResult Seek(std::int32_t offset, std::uint32_t origin) override;
  DaxResult GetPosition(std::uint32_t* position) override;
  DaxResult GetLength(std::uint32_t* length) override;

 private:
  DaxStreamCallbacks callbacks_;
};
