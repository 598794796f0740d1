// The machine-wide log settings ("destination", "level", "LogPath") as one
// test sets them: registry values on Windows, QUVAX_LOG_* environment
// variables natively. What was there before comes back at Restore or when
// the object goes, so a test holds them only while it builds its manager.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace quvax::testing {

class ScopedLogSettings {
 public:
  ScopedLogSettings();
  ~ScopedLogSettings();
  ScopedLogSettings(const ScopedLogSettings&) = delete;
  ScopedLogSettings& operator=(const ScopedLogSettings&) = delete;

  void SetNumber(const char* value, std::uint32_t number);
  void SetText(const char* value, const std::string& text);
  // The text's bytes alone, with no terminator stored after them (the
  // registry allows that; an environment variable is always terminated).
  void SetUnterminatedText(const char* value, const std::string& text);
  void Remove(const char* value);
  // Sets the value, or removes it when there is none.
  void Assign(const char* value, const std::optional<std::uint32_t>& number) {
    if (number) {
      SetNumber(value, *number);
    } else {
      Remove(value);
    }
  }
  void Assign(const char* value, const std::optional<std::string>& text) {
    if (text) {
      SetText(value, *text);
    } else {
      Remove(value);
    }
  }
  // Every value as it was at construction.
  void Restore();

 private:
  struct Saved;
  std::unique_ptr<Saved> saved_;
};

}  // namespace quvax::testing
