// CLogManager: the log interface, a category mask and a sink for finished
// texts. The last one constructed is the one the log writers (framework/log.h)
// use; CWinLogManager is the implementation the library runs with.
#pragma once

#include <cstdint>

// Category bits of the level mask. Bits 0-6 name a line's level; bits 7 and
// 31 only shape the lines of LogPrintf.
inline constexpr std::uint32_t kLogError = 0x1;
inline constexpr std::uint32_t kLogWarning = 0x2;
inline constexpr std::uint32_t kLogComment = 0x4;
inline constexpr std::uint32_t kLogExceptionThrown = 0x8;
inline constexpr std::uint32_t kLogProtocolTrace = 0x10;
inline constexpr std::uint32_t kLogProtocolData = 0x20;
inline constexpr std::uint32_t kLogProtocolDataExtended = 0x40;
inline constexpr std::uint32_t kLogPreciseTimestamps = 0x80;
inline constexpr std::uint32_t kLogLensData = 0x100;
inline constexpr std::uint32_t kLogThreadIds = 0x80000000;

class CLogManager {
 public:
  // Mask 0; becomes the instance the writers use.
  CLogManager();
  CLogManager(const CLogManager&) = delete;
  CLogManager& operator=(const CLogManager&) = delete;
  // Leaves the writers with no instance, so they do nothing.
  virtual ~CLogManager();
  // Takes one finished text, appended as it stands.
  virtual void Write(const char* text) = 0;

  std::uint32_t GetLevelMask() const { return level_mask_; }
  bool Accepts(std::uint32_t category) const { return (level_mask_ & category) != 0; }

 protected:
  std::uint32_t level_mask_ = 0;
};

// The registered log manager; null before the first construction and after a destruction.
extern CLogManager* g_pLogManagerInstance;
