// Native backend of the test's log settings: the environment variables the
// POSIX settings backend reads.
#include "tests/support/log_settings.h"

#include <cstdlib>
#include <cstring>
#include <optional>
#include <stdexcept>

namespace quvax::testing {
namespace {

// The position here is also the index into Saved::values, so both must keep the same length and
// order.
constexpr const char* kValues[] = {"destination", "level", "LogPath"};

const char* VariableOf(const char* value) {
  if (std::strcmp(value, "destination") == 0) return "QUVAX_LOG_DESTINATION";
  if (std::strcmp(value, "level") == 0) return "QUVAX_LOG_LEVEL";
  if (std::strcmp(value, "LogPath") == 0) return "QUVAX_LOG_PATH";
  // An unknown name throws, so a misspelt setting fails the test instead of changing nothing.
  throw std::invalid_argument(value);
}

}  // namespace

struct ScopedLogSettings::Saved {
  // An empty optional means the variable was not set, which Restore keeps apart from one set to
  // empty text.
  std::optional<std::string> values[3];
};

ScopedLogSettings::ScopedLogSettings() : saved_(std::make_unique<Saved>()) {
  for (int i = 0; i < 3; ++i) {
    // The text is copied into a std::string, because a later setenv may invalidate getenv's
    // pointer.
    if (const char* text = std::getenv(VariableOf(kValues[i]))) saved_->values[i] = text;
  }
}

ScopedLogSettings::~ScopedLogSettings() {
  // An exception leaving a destructor would end the program.
  try {
    Restore();
  } catch (...) {
  }
}

void ScopedLogSettings::SetNumber(const char* value, std::uint32_t number) {
  SetText(value, std::to_string(number));
}

void ScopedLogSettings::SetText(const char* value, const std::string& text) {
  ::setenv(VariableOf(value), text.c_str(), 1);
}

void ScopedLogSettings::SetUnterminatedText(const char* value, const std::string& text) { SetText(value, text); }

void ScopedLogSettings::Remove(const char* value) { ::unsetenv(VariableOf(value)); }

// The saved values are kept, so the destructor can repeat an earlier explicit Restore.
void ScopedLogSettings::Restore() {
  for (int i = 0; i < 3; ++i) {
    if (saved_->values[i]) {
      SetText(kValues[i], *saved_->values[i]);
    } else {
      Remove(kValues[i]);
    }
  }
}

}  // namespace quvax::testing
