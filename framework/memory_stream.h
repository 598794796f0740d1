// CDaxMemoryStream: a stream over a byte buffer in memory, either one it owns
// and grows on writes or one the caller lends it, which keeps its size and is
// never freed. Positions stay within 0..length.
#pragma once

#include <cstdint>

#include "framework/stream.h"

class CDaxMemoryStream : public CDaxStream {
 public:
  // With a buffer the stream uses the caller's size bytes; without one it
  // owns a buffer of size bytes (length 0 and no buffer if that fails).
  CDaxMemoryStream(std::uint32_t size, void* buffer);
  ~CDaxMemoryStream() override;

  DaxResult Read(std::uint32_t size, void* buffer, std::uint32_t* done) override;
  // Past the end an owned buffer grows; a lent one answers 168.
  DaxResult Write(std::uint32_t size, const void* buffer, std::uint32_t* done) override;
  // Origins as for every stream; an unknown origin rewinds to 0.
  DaxResult Seek(std::int32_t offset, std::uint32_t origin) override;
  DaxResult GetPosition(std::uint32_t* position) override;
  DaxResult GetLength(std::uint32_t* length) override;
  virtual void* GetPointer();  // 45

 private:
  std::uint32_t length_;
  std::uint32_t position_;
  unsigned char* buffer_;
  std::uint32_t external_;
};
