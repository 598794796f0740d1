// The framework's per-thread value: CThreadSpecificData is the interface,
// CWinThreadSpecificData the one implementation, on the platform's
// thread-local storage. Plain classes, made with new and destroyed with delete.
#pragma once

#include <cstdint>

#include "platform/thread_data.h"

class CThreadSpecificData {
 public:
  CThreadSpecificData() = default;
  CThreadSpecificData(const CThreadSpecificData&) = delete;
  CThreadSpecificData& operator=(const CThreadSpecificData&) = delete;
  virtual ~CThreadSpecificData();
  // Nonzero when the value was stored for the calling thread.
  virtual std::uint32_t SetValue(void* value) = 0;
  // The calling thread's value; null for a thread that stored none.
  virtual void* GetValue() = 0;
};

class CWinThreadSpecificData : public CThreadSpecificData {
 public:
  // A storage index the platform refuses is not reported: the value
  // operations then fail (0 and null).
  CWinThreadSpecificData();
  ~CWinThreadSpecificData() override;
  std::uint32_t SetValue(void* value) override;
  void* GetValue() override;

  bool IsValid() const { return index_ != quvax::platform::kInvalidThreadDataKey; }

 private:
  quvax::platform::ThreadDataKey index_;
};
