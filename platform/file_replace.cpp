// The part of replacing a file by rename that is the same on both systems:
// the new files' names and the removal of those a crash left behind.
#include "platform/file_replace.h"

#include <atomic>
#include <cstring>
#include <vector>

#include "platform/file.h"

namespace quvax::platform {
namespace {

// Ends in neither ".bin" nor any other name a reader looks for.
constexpr char kTempSuffix[] = ".quvax-new";

std::string Hex(std::uint64_t value) {
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  do {
    text.insert(text.begin(), kDigits[value & 0xF]);
    value >>= 4;
  } while (value != 0);
  return text;
}

bool IsHexRun(const char* begin, const char* end) {
  if (begin == end || end - begin > 16) return false;
  for (const char* c = begin; c != end; ++c) {
    if (!((*c >= '0' && *c <= '9') || (*c >= 'a' && *c <= 'f'))) return false;
  }
  return true;
}

std::uint64_t HexValue(const char* begin, const char* end) {
  std::uint64_t value = 0;
  for (const char* c = begin; c != end; ++c) value = value * 16 + static_cast<std::uint64_t>(*c <= '9' ? *c - '0' : *c - 'a' + 10);
  return value;
}

// The process id a leftover's name carries, when the name is one.
bool LeftoverProcess(const char* name, std::uint32_t* process) {
  const std::size_t length = std::strlen(name);
  const std::size_t suffix = sizeof kTempSuffix - 1;
  if (length <= suffix || std::strcmp(name + length - suffix, kTempSuffix) != 0) return false;
  const char* end = name + length - suffix;
  const char* dash = end;
  while (dash != name && dash[-1] != '-') --dash;
  if (dash == name || !IsHexRun(dash, end)) return false;
  --dash;  // the '-'
  const char* dot = dash;
  while (dot != name && dot[-1] != '.') --dot;
  // At least one character of the replaced file's name before the dot.
  if (dot == name || dot - 1 == name || !IsHexRun(dot, dash)) return false;
  const std::uint64_t id = HexValue(dot, dash);
  if (id > 0xFFFFFFFFu) return false;
  *process = static_cast<std::uint32_t>(id);
  return true;
}

}  // namespace

namespace detail {

std::string RenameTempPath(const std::string& path) {
  static std::atomic<std::uint64_t> count{0};
  return path + "." + Hex(CurrentProcessId()) + "-" + Hex(count.fetch_add(1) + 1) + kTempSuffix;
}

std::mutex& RenameMutex() {
  static std::mutex mutex;
  return mutex;
}

bool WriteAll(FileHandle file, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const unsigned char*>(data);
  while (size > 0) {
    const std::uint32_t chunk = static_cast<std::uint32_t>(size < 0x40000000 ? size : 0x40000000);
    std::uint32_t done = 0;
    if (!WriteFile(file, bytes, chunk, &done) || done != chunk) return false;
    bytes += chunk;
    size -= chunk;
  }
  return true;
}

}  // namespace detail

bool IsRenameLeftover(const char* name) {
  std::uint32_t process = 0;
  return name != nullptr && LeftoverProcess(name, &process);
}

void RemoveRenameLeftovers(const char* folder) {
  std::vector<DirectoryEntry> entries;
  if (folder == nullptr || !ListDirectory(folder, &entries)) return;
  const std::int64_t now = FileClockNow();
  const std::uint32_t self = detail::CurrentProcessId();
  std::string base(folder);
  if (!base.empty() && base.back() != '/' && base.back() != '\\') base += '/';
  for (const DirectoryEntry& entry : entries) {
    std::uint32_t process = 0;
    if (entry.is_directory || !LeftoverProcess(entry.name.c_str(), &process)) continue;
    const std::string path = base + entry.name;
    std::int64_t modified = 0;
    // A save of this process, or of one still running, may be between its
    // write and its rename: only its age tells it was abandoned.
    const bool ended = process != self && detail::ProcessHasEnded(process);
    const bool old = detail::EntryModifiedTime(NativePath(path.c_str()), &modified) && modified < now - kRenameLeftoverAge;
    if (ended || old) DeleteFile(path.c_str());
  }
}

}  // namespace quvax::platform
