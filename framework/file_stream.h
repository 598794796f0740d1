// CDaxFileStream: a stream over a named file, with the open codes the
// library and its host use. Access: 0 read, 1 write, 2 both. Disposition:
// 0 create new, 1 create always, 2 open existing, 3 open always,
// 4 truncate existing.
#pragma once

#include <cstdint>

#include "framework/stream.h"
#include "platform/file.h"

inline constexpr std::uint32_t kAccessRead = 0;
inline constexpr std::uint32_t kAccessWrite = 1;
inline constexpr std::uint32_t kAccessReadWrite = 2;

inline constexpr std::uint32_t kCreateNew = 0;
inline constexpr std::uint32_t kCreateAlways = 1;
inline constexpr std::uint32_t kOpenExisting = 2;
inline constexpr std::uint32_t kOpenAlways = 3;
inline constexpr std::uint32_t kTruncateExisting = 4;

inline constexpr std::uint32_t kMaxPathChars = 256;

using DaxWideChar = quvax::platform::WideChar;

class CDaxFileStream : public CDaxStream {
 public:
  // Paths of 256 characters or more are not kept: the open then fails.
  CDaxFileStream(const char* path, std::uint32_t access, std::uint32_t disposition);
  CDaxFileStream(const DaxWideChar* path, std::uint32_t access, std::uint32_t disposition);
  ~CDaxFileStream() override;

  DaxResult Open() override = 0;
  virtual const char* GetPath();       // 45
  virtual std::uint32_t GetAuxValue();  // 46

 protected:
  std::uint32_t GetDisposition() const { return disposition_; }
  std::uint32_t GetAccess() const { return access_; }

 private:
  char path_[kMaxPathChars];
  std::uint32_t disposition_;
  std::uint32_t access_;
  std::uint32_t aux_value_;
};
