// Lifts every write seam of the file layer when it goes out of scope, so
// that a failure one test case arms never reaches the next.
#pragma once

#include <cstdint>

#include "platform/file.h"

namespace quvax::testing {

struct WriteSeams {
  WriteSeams() = default;
  WriteSeams(const WriteSeams&) = delete;
  WriteSeams& operator=(const WriteSeams&) = delete;
  ~WriteSeams() {
    platform::SetWriteFailureForTesting(false);
    platform::LimitWritesForTesting(UINT64_MAX);
    platform::FailRenameStepForTesting(platform::RenameStep::None);
  }
};

}  // namespace quvax::testing
