// Collects what the lens code logs, standing in for the library's log
// manager while a test runs; the one before comes back afterwards.
#pragma once

#include <string>

#include "framework/log.h"
#include "framework/log_manager.h"

namespace quvax::testing {

class CapturedLog : public CLogManager {
 public:
  CapturedLog() : previous_(g_pLogManagerInstance) {
    g_pLogManagerInstance = this;
    level_mask_ = kLogLensData;
  }
  ~CapturedLog() override { g_pLogManagerInstance = previous_; }
  void Write(const char* text) override { text_ += text; }
  std::string text_;

 private:
  CLogManager* previous_;
};

}  // namespace quvax::testing
