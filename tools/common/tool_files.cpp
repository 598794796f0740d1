/*
 * Turns file system and C library failures into one-line messages for the command-line tools, and
 * reads and writes whole files on top of that. Paths are mapped by Native only when the system is
 * called; the messages keep the path as the caller gave it. Writing first makes the missing
 * folders, then opens, writes, flushes and closes, and a failure at any of these steps is
 * reported. Failures come back as false with the text in error, so the caller decides where to
 * print it.
 */
#include "tools/common/tool_files.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <system_error>

#include "platform/file.h"

namespace quvax::tools {
namespace {

namespace fs = std::filesystem;

fs::path Native(const std::string& path) { return fs::path(quvax::platform::NativePath(path.c_str())); }

// A cause in words; for reading, a missing entry is the file itself.
std::string Cause(const std::error_code& code, bool reading) {
  if (code == std::errc::no_such_file_or_directory) return reading ? "no such file" : "no such folder";
  if (code == std::errc::is_a_directory) return "a folder stands there";
  if (code == std::errc::not_a_directory) return "a file stands where a folder should be";
  if (code == std::errc::permission_denied || code == std::errc::operation_not_permitted) return "permission denied";
  if (code == std::errc::no_space_on_device) return "no space left on the device";
  if (code == std::errc::read_only_file_system) return "read-only file system";
  // MakeFolders also uses this code itself, when creation reports no error and yet no folder
  // stands there.
  if (code == std::errc::file_exists) return "a file stands where a folder should be";
  return code.message();
}

// The cause of a failed open, refined by what stands at the path: a folder
// opened as a file reports EACCES on Windows.
std::string OpenCause(int error, const fs::path& path, bool reading) {
  std::error_code ignored;
  // Tested before the error number, which may be 0 when OpenWhole did not try to open a folder at
  // all.
  if (fs::is_directory(path, ignored)) return "a folder stands there";
  if (!reading && path.has_parent_path() && !fs::exists(path.parent_path(), ignored)) return "no such folder";
  return Cause(std::error_code(error, std::generic_category()), reading);
}

// unique_ptr calls its deleter only for a non-null pointer, so fclose gets no null.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Opens the file to read or to write it whole, never a folder; null with
// "cannot read PATH: CAUSE" (or write) in error.
File OpenWhole(const std::string& path, bool reading, std::string* error) {
  const fs::path native = Native(path);
  std::error_code ignored;
  errno = 0;
  // Folders are refused up front because on some systems fopen opens a folder for reading and only
  // the later read fails.
  File file(fs::is_directory(native, ignored) ? nullptr : std::fopen(native.string().c_str(), reading ? "rb" : "wb"));
  if (file == nullptr) {
    // Saved at once, since building the message may change errno.
    const int cause = errno;
    *error = (reading ? "cannot read " : "cannot write ") + path + ": " + OpenCause(cause, native, reading);
  }
  return file;
}

}  // namespace

bool IsHelpWord(const std::string& word) { return word == "--help" || word == "-h" || word == "help"; }

bool AnswerUsage(const std::vector<std::string>& words, void (*usage)(std::FILE*), int* status) {
  // A help word followed by more words is not answered here: the result is false and status stays
  // untouched.
  if (!words.empty() && !(words.size() == 1 && IsHelpWord(words[0]))) return false;
  usage(words.empty() ? stderr : stdout);
  *status = words.empty() ? 2 : 0;
  return true;
}

bool ParseU32(const std::string& text, std::uint32_t* value) {
  // strtoull would skip a leading space and accept a sign, turning "-1" into a huge value, so
  // these are refused first.
  if (text.empty() || text[0] == '-' || text[0] == '+' || text[0] == ' ') return false;
  char* end = nullptr;
  errno = 0;
  // Base 0 reads the prefix: "0x10" is 16, "10" is 10 and "010" is octal 8.
  const unsigned long long parsed = std::strtoull(text.c_str(), &end, 0);
  // end must have reached the terminator, so "12x" fails; 0xFFFFFFFF is the largest value taken.
  if (*end != '\0' || errno != 0 || parsed > 0xFFFFFFFFull) return false;
  *value = static_cast<std::uint32_t>(parsed);
  return true;
}

bool MakeFolders(const std::string& folder, std::string* error) {
  std::string trimmed = folder;
  // "C:/" keeps its slash, because "C:" alone does not name the drive's root; "C:/Data//" becomes
  // "C:/Data".
  const auto drive_root = [&] { return trimmed.size() == 3 && trimmed[1] == ':'; };
  while (trimmed.size() > 1 && (trimmed.back() == '/' || trimmed.back() == '\\') && !drive_root()) trimmed.pop_back();
  const fs::path native = Native(trimmed);
  std::error_code code;
  if (fs::is_directory(native, code)) return true;
  fs::create_directories(native, code);
  if (!code && fs::is_directory(native, code)) return true;
  // No error but no folder either: a cause is supplied so that the message is not empty.
  if (!code) code = std::make_error_code(std::errc::file_exists);
  *error = "cannot make folder " + trimmed + ": " + Cause(code, false);
  return false;
}

bool MakeFoldersFor(const std::string& file, std::string* error) {
  const std::size_t slash = file.find_last_of("/\\");
  // A bare file name, or one directly under "/", needs no folder made.
  if (slash == std::string::npos || slash == 0) return true;
  // A drive's root is a folder too natively: the data root's drive_x.
  return MakeFolders(file.substr(0, slash + 1), error);
}

bool ReadInput(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* error) {
  const File file = OpenWhole(path, true, error);
  if (file == nullptr) return false;
  // Cleared only after the open succeeded, so a file that cannot be opened leaves the caller's
  // bytes as they were.
  bytes->clear();
  std::uint8_t chunk[1 << 16];
  std::size_t got = 0;
  while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) != 0) bytes->insert(bytes->end(), chunk, chunk + got);
  // fread answers 0 both at the end and on an error; only ferror tells them apart.
  if (std::ferror(file.get())) {
    *error = "cannot read " + path + ": " + Cause(std::error_code(errno, std::generic_category()), true);
    return false;
  }
  return true;
}

bool WriteOutput(const std::string& path, const std::uint8_t* data, std::size_t size, std::string* error) {
  if (!MakeFoldersFor(path, error)) return false;
  File file = OpenWhole(path, false, error);
  if (file == nullptr) return false;
  errno = 0;
  // Empty output skips fwrite, as data may then be null. The flush brings out errors such as a
  // full disk while errno still describes them.
  const bool written = (size == 0 || std::fwrite(data, 1, size, file.get()) == size) && std::fflush(file.get()) == 0;
  const int cause = errno;
  // release() hands the file over so it is closed once, and fclose stands first so it runs even
  // after a failed write. If errno was 0, EIO stands in for the cause.
  if (std::fclose(file.release()) != 0 || !written) {
    *error = "cannot write " + path + ": " + Cause(std::error_code(cause != 0 ? cause : EIO, std::generic_category()), false);
    return false;
  }
  return true;
}

std::string MissingFileCause(const std::string& path) {
  const fs::path native = Native(path);
  std::error_code ignored;
  if (fs::is_directory(native, ignored)) return "a folder stands there";
  // A parent that is itself a file also counts as no folder.
  if (native.has_parent_path() && !fs::is_directory(native.parent_path(), ignored)) return "no such folder";
  return "";
}

}  // namespace quvax::tools
