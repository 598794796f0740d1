// CDaxStream: the framework's byte stream, with a cancel flag, a progress
// callback and a chunked copy between two streams. Positions and lengths
// are u32. The file, memory and callback streams implement it.
#pragma once

#include <cstdint>

#include "framework/call.h"
#include "framework/object.h"

// Called during CopyFrom; a nonzero answer ends the copy with that code,
// a nonzero *cancel stops it after the current chunk.
using DaxProgressCallback = DaxResult(QUVAX_CALL*)(std::uint32_t percent, void* context, std::uint32_t* cancel);

inline constexpr std::uint32_t kReportEveryChunk = 2;
inline constexpr std::uint32_t kReportAtEnd = 1;
inline constexpr std::uint32_t kCopyChunkSize = 0x1FE000;

inline constexpr std::uint32_t kSeekCurrent = 0;
inline constexpr std::uint32_t kSeekBegin = 1;
inline constexpr std::uint32_t kSeekEnd = 2;

class CDaxStream : public CDaxObject {
 public:
  explicit CDaxStream(std::uint32_t type);
  ~CDaxStream() override;

  virtual DaxResult Open();                                                                  // 33
  virtual DaxResult Read(std::uint32_t size, void* buffer, std::uint32_t* done) = 0;         // 34
  virtual DaxResult Write(std::uint32_t size, const void* buffer, std::uint32_t* done) = 0;  // 35
  virtual DaxResult Seek(std::int32_t offset, std::uint32_t origin) = 0;                     // 36
  virtual DaxResult GetPosition(std::uint32_t* position) = 0;                                // 37
  virtual DaxResult GetLength(std::uint32_t* length) = 0;                                    // 38
  virtual DaxResult Cancel(std::uint32_t ignored);                                           // 39
  virtual DaxResult CopyFrom(std::uint32_t size, CDaxStream* source);                        // 40
  virtual DaxResult SetProgressCallback(DaxProgressCallback callback, std::uint32_t option,
                                        void* context);                                      // 41
  virtual void GetProgressCallback(DaxProgressCallback* callback, std::uint32_t* option,
                                   void** context);                                          // 42
  virtual std::uint32_t IsCancelled();                                                       // 43
  virtual DaxResult GetCopyChunkSize(std::uint32_t* size);                                   // 44

 protected:
  void ClearCancelled() { cancelled_ = 0; }

 private:
  DaxProgressCallback callback_ = nullptr;
  std::uint32_t report_option_ = 0;
  void* callback_context_ = nullptr;
  std::uint32_t cancelled_ = 0;
};
