// Fuzz target: references made from fuzzed paths through both create
// exports, with fuzzed open codes. Every path is a temporary folder, "/" and
// the fuzzed name with any ".." component defused, so nothing outside the
// folder is opened, made or truncated; the folder is emptied after each run.
//
// Input: a flags byte (bit 0 the wide export, bit 1 a null out pointer,
// bit 2 the file exists beforehand, holding the bytes after the name), the
// disposition and access bytes, a 16-bit little-endian name length in
// bytes, the name (UTF-16 little-endian code units for the wide export),
// then the file's contents.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "framework/byte_order.h"
#include "fuzz/support/fuzz_support.h"
#include "interface/dax_parse.h"
#include "interface/quvax.h"
#include "platform/file.h"
#include "tests/support/temp_dir.h"

namespace {

constexpr std::uint8_t kWide = 1;
constexpr std::uint8_t kNullOut = 2;
constexpr std::uint8_t kExists = 4;
constexpr std::size_t kMaxName = 1024;

// The name as path text: NULs become '_', and a component ".." becomes "__".
template <typename Char>
std::basic_string<Char> Defused(std::basic_string<Char> name) {
  for (Char& c : name) {
    if (c == 0) c = '_';
  }
  std::size_t start = 0;
  while (start <= name.size()) {
    std::size_t end = start;
    while (end < name.size() && name[end] != '/' && name[end] != '\\') ++end;
    if (end - start == 2 && name[start] == '.' && name[start + 1] == '.') name[start] = name[start + 1] = '_';
    start = end + 1;
  }
  return name;
}

// Open codes: mostly the valid ones and one past them, sometimes any byte.
std::uint32_t OpenCode(std::uint8_t byte, std::uint8_t valid) { return byte < 0xF0 ? byte % (valid + 1) : byte; }

struct Case {
  std::uint8_t flags;
  std::uint8_t disposition;
  std::uint8_t access;
  std::string name;  // bytes as given
  std::string contents;
};

std::vector<std::uint8_t> Encode(const Case& c) {
  std::vector<std::uint8_t> bytes{c.flags, c.disposition, c.access};
  ByteWriter(&bytes).U16(static_cast<std::uint16_t>(c.name.size()));
  bytes.insert(bytes.end(), c.name.begin(), c.name.end());
  bytes.insert(bytes.end(), c.contents.begin(), c.contents.end());
  return bytes;
}

std::string Utf16Bytes(const std::string& ascii) {
  std::string bytes;
  for (char c : ascii) bytes += {c, '\0'};
  return bytes;
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  const Case cases[] = {
      {kExists, QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, "lens.ldt", "contents"},
      {kWide | kExists, QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ_WRITE, Utf16Bytes("Lens.LDT"), ""},
      {0, QUVAX_CREATE_ALWAYS, QUVAX_ACCESS_WRITE, "a.tov", ""},
      {kWide, QUVAX_CREATE_NEW, QUVAX_ACCESS_READ_WRITE, Utf16Bytes("first.last\\lens.ldt"), ""},
      {0, QUVAX_OPEN_ALWAYS, QUVAX_ACCESS_READ, std::string(300, 'n') + ".ldt", ""},
      {kExists, QUVAX_TRUNCATE_EXISTING, QUVAX_ACCESS_READ, "../x.ldt", "kept"},
      {kNullOut, QUVAX_OPEN_ALWAYS, QUVAX_ACCESS_READ_WRITE, "out.ldt", ""},
  };
  SeedList seeds;
  int n = 0;
  for (const Case& c : cases) seeds.push_back({"case-" + std::to_string(n++), Encode(c)});
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static quvax::testing::TempDir folder;
  quvax::fuzz::FreshDataRoot();  // whatever initialisation and the references read or write there
  ByteReader in(data, size);
  const std::uint8_t flags = in.U8();
  const std::uint32_t disposition = OpenCode(in.U8(), 5);
  const std::uint32_t access = OpenCode(in.U8(), 3);
  const std::uint64_t name_size = std::min<std::uint64_t>({in.U16(), in.remaining(), kMaxName});
  std::string name(static_cast<std::size_t>(name_size), '\0');
  in.Bytes(name.data(), name_size);
  const std::string contents(in.Here() != nullptr ? reinterpret_cast<const char*>(in.Here()) : "",
                             static_cast<std::size_t>(in.remaining()));

  const std::string prefix = folder.path().string() + "/";
  std::string narrow;
  std::u16string wide;
  if (flags & kWide) {
    std::u16string units;
    for (std::size_t i = 0; i + 1 < name.size(); i += 2) {
      units += static_cast<char16_t>(static_cast<std::uint8_t>(name[i]) | static_cast<std::uint8_t>(name[i + 1]) << 8);
    }
    wide = std::u16string(prefix.begin(), prefix.end()) + Defused(units);
  } else {
    narrow = prefix + Defused(name);
  }
  if (flags & kExists) {
    const std::string file = flags & kWide ? quvax::platform::WideToUtf8(wide.c_str()) : narrow;
    std::ofstream(file, std::ios::binary | std::ios::trunc) << contents;
  }

  QUVAX_FUZZ_CHECK(QuvaxInitialize() == QUVAX_OK);
  QuvaxRef ref = nullptr;
  QuvaxRef* out = flags & kNullOut ? nullptr : &ref;
  const std::uint32_t result = flags & kWide ? QuvaxCreateRefEx(wide.c_str(), disposition, access, out)
                                             : QuvaxCreateRef(narrow.c_str(), disposition, access, out);
  if (out == nullptr) QUVAX_FUZZ_CHECK(result == QUVAX_ERR_INVALID_PARAMETER);
  QUVAX_FUZZ_CHECK((result == QUVAX_OK) == (ref != nullptr));
  if (ref != nullptr) {
    const std::uint32_t kind = flags & kWide ? KindFromWidePath(wide.c_str()) : KindFromNarrowPath(narrow.c_str());
    QUVAX_FUZZ_CHECK(kind == QUVAX_KIND_LDT);
    std::uint32_t type = 0, property_size = 0;
    QuvaxGetPropertySize(ref, QUVAX_LDT_LENS_INFO, 0, 0, 0, &type, &property_size);
    QUVAX_FUZZ_CHECK(QuvaxRelease(ref) == 0);
  }
  QUVAX_FUZZ_CHECK(QuvaxTerminate() == QUVAX_OK);

  std::error_code ignored;
  std::vector<std::filesystem::path> made;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path(), ignored)) made.push_back(entry.path());
  for (const auto& path : made) std::filesystem::remove_all(path, ignored);
  return 0;
}
