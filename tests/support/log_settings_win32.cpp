// Windows-only test helper: writes the log settings as registry values under
// HKEY_LOCAL_MACHINE, where the Windows settings backend reads them. The only
// test source that includes <windows.h>.
#define WIN32_LEAN_AND_MEAN
#define NOMINMAX
#include <windows.h>

#include "tests/support/log_settings.h"

#include <optional>
#include <stdexcept>
#include <vector>

namespace quvax::testing {
namespace {

constexpr char kKey[] = "Software\\Ostrel\\DAXKIT";
constexpr const char* kValues[] = {"destination", "level", "LogPath"};

// The type is kept with the bytes so that a value goes back exactly as it was, even if a test
// replaced a text by a number.
struct RawValue {
  DWORD type = REG_NONE;
  std::vector<BYTE> bytes;
};

// Opens the key, making it when it is missing; the caller closes the handle. created may be null,
// and is set to true only by the call that made the key.
HKEY OpenKey(bool* created) {
  HKEY key = nullptr;
  DWORD disposition = 0;
  if (::RegCreateKeyExA(HKEY_LOCAL_MACHINE, kKey, 0, nullptr, 0, KEY_READ | KEY_WRITE, nullptr, &key, &disposition) !=
      ERROR_SUCCESS) {
    throw std::runtime_error("cannot open the log settings key");
  }
  if (created != nullptr) *created = disposition == REG_CREATED_NEW_KEY;
  return key;
}

// Asks for the size first, then for the bytes. A value that is missing or fails to read gives
// nullopt, which Restore later treats as "remove it".
std::optional<RawValue> ReadRaw(HKEY key, const char* value) {
  DWORD type = REG_NONE;
  DWORD size = 0;
  if (::RegQueryValueExA(key, value, nullptr, &type, nullptr, &size) != ERROR_SUCCESS) return std::nullopt;
  RawValue raw;
  raw.type = type;
  raw.bytes.resize(size);
  if (::RegQueryValueExA(key, value, nullptr, &raw.type, raw.bytes.data(), &size) != ERROR_SUCCESS) return std::nullopt;
  // The second query updates size to the bytes it stored, so the vector is cut to those.
  raw.bytes.resize(size);
  return raw;
}

void WriteRaw(const char* value, DWORD type, const void* bytes, std::size_t size) {
  HKEY key = OpenKey(nullptr);
  // The status is held until the key is closed, so that the throw below leaks no handle.
  const LONG status =
      ::RegSetValueExA(key, value, 0, type, static_cast<const BYTE*>(bytes), static_cast<DWORD>(size));
  ::RegCloseKey(key);
  if (status != ERROR_SUCCESS) throw std::runtime_error("cannot write a log setting");
}

}  // namespace

struct ScopedLogSettings::Saved {
  bool created_key = false;
  std::optional<RawValue> values[3];
};

ScopedLogSettings::ScopedLogSettings() : saved_(std::make_unique<Saved>()) {
  // Must be the first OpenKey: it may create the key, and later calls would report it as already
  // there.
  HKEY key = OpenKey(&saved_->created_key);
  for (int i = 0; i < 3; ++i) saved_->values[i] = ReadRaw(key, kValues[i]);
  ::RegCloseKey(key);
}

ScopedLogSettings::~ScopedLogSettings() {
  // A failure to put the machine's values back must not end the test run.
  try {
    Restore();
  } catch (...) {
  }
}

void ScopedLogSettings::SetNumber(const char* value, std::uint32_t number) {
  const DWORD dword = number;
  WriteRaw(value, REG_DWORD, &dword, sizeof dword);
}

void ScopedLogSettings::SetText(const char* value, const std::string& text) {
  // Counts the terminator: "abc" is stored as 4 bytes.
  WriteRaw(value, REG_SZ, text.c_str(), text.size() + 1);
}

void ScopedLogSettings::SetUnterminatedText(const char* value, const std::string& text) {
  // Leaves the terminator out: "abc" is stored as 3 bytes.
  WriteRaw(value, REG_SZ, text.data(), text.size());
}

// The deletion's status is not looked at, so removing a value that is not there is no error.
void ScopedLogSettings::Remove(const char* value) {
  HKEY key = OpenKey(nullptr);
  ::RegDeleteValueA(key, value);
  ::RegCloseKey(key);
}

void ScopedLogSettings::Restore() {
  for (int i = 0; i < 3; ++i) {
    if (saved_->values[i]) {
      // Written with the saved type and size, so a text without terminator comes back without one.
      WriteRaw(kValues[i], saved_->values[i]->type, saved_->values[i]->bytes.data(), saved_->values[i]->bytes.size());
    } else {
      Remove(kValues[i]);
    }
  }
  // A key that only this test made goes again, so "no key" stays "no key".
  if (saved_->created_key) ::RegDeleteKeyA(HKEY_LOCAL_MACHINE, kKey);
}

}  // namespace quvax::testing
