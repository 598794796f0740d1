// Fuzz target: the native version reader over a fuzzed file under the
// temporary data root: the ELF headers, the section table and the
// ".quvax_version" section are the input's to shape. Whatever they say,
// the reader reads inside the file only and answers a value only when the
// section holds the marker and the query.
//
// Input: a query choice byte, then the file.
#include <elf.h>

#include <algorithm>
#include <cstring>

#include "framework/byte_order.h"
#include "fuzz/support/fuzz_support.h"
#include "platform/version_info.h"
#include "resources/version.h"

namespace {

const char* const kQueries[] = {QUVAX_VERSION_QUERY("ProductVersion"), QUVAX_VERSION_QUERY("ProductName"),
                                "\\StringFileInfo\\041104B0\\PRODUCTVERSION", QUVAX_VERSION_MARKER, ""};

// A small ELF file of the given class and byte order whose section table
// holds the null section, the names and one section with the given contents.
std::vector<std::uint8_t> ElfWith(bool wide, bool big, const std::string& section) {
  const std::string names = std::string("\0.shstrtab\0" QUVAX_VERSION_SECTION "\0", 11 + sizeof QUVAX_VERSION_SECTION);
  const std::uint32_t order = big ? kBigEndian : kLittleEndian;
  const std::uint64_t header = wide ? sizeof(Elf64_Ehdr) : sizeof(Elf32_Ehdr);
  const std::uint64_t entry = wide ? sizeof(Elf64_Shdr) : sizeof(Elf32_Shdr);
  const std::uint64_t names_at = header, section_at = names_at + names.size();
  const std::uint64_t table_at = section_at + section.size();
  std::vector<std::uint8_t> file;
  ByteWriter out(&file, order);
  const std::uint8_t ident[EI_NIDENT] = {ELFMAG0, ELFMAG1, ELFMAG2, ELFMAG3, static_cast<std::uint8_t>(wide ? ELFCLASS64 : ELFCLASS32),
                                         static_cast<std::uint8_t>(big ? ELFDATA2MSB : ELFDATA2LSB), EV_CURRENT};
  out.Bytes(ident, sizeof ident);
  auto word = [&](std::uint64_t v) {
    const auto low = static_cast<std::uint32_t>(v), high = static_cast<std::uint32_t>(v >> 32);
    if (!wide) return out.U32(low);
    out.U32(big ? high : low);
    out.U32(big ? low : high);
  };
  out.U16(ET_DYN);
  out.U16(EM_X86_64);
  out.U32(EV_CURRENT);
  word(0);  // entry
  word(0);  // program headers
  word(table_at);
  out.U32(0);  // flags
  out.U16(static_cast<std::uint16_t>(header));
  out.U16(0);
  out.U16(0);
  out.U16(static_cast<std::uint16_t>(entry));
  out.U16(3);
  out.U16(1);
  out.Bytes(names.data(), names.size());
  out.Bytes(section.data(), section.size());
  auto section_header = [&](std::uint32_t name, std::uint32_t type, std::uint64_t at, std::uint64_t size) {
    const std::size_t start = file.size();
    out.U32(name);
    out.U32(type);
    word(0);  // flags
    word(0);  // address
    word(at);
    word(size);
    while (file.size() - start < entry) out.U8(0);
  };
  section_header(0, SHT_NULL, 0, 0);
  section_header(1, SHT_STRTAB, names_at, names.size());
  section_header(11, SHT_PROGBITS, section_at, section.size());
  return file;
}

std::vector<std::uint8_t> Input(std::uint8_t query, const std::vector<std::uint8_t>& file) {
  std::vector<std::uint8_t> input{query};
  input.insert(input.end(), file.begin(), file.end());
  return input;
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  // Texts each with their NUL, the last one without.
  std::string data;
  for (const char* text : {QUVAX_VERSION_MARKER, QUVAX_VERSION_QUERY("ProductName"), "Quvax",
                           QUVAX_VERSION_QUERY("ProductVersion")}) {
    data += text;
    data += '\0';
  }
  data += "1, 0, 0, 0";
  return {
      {"elf64-little", Input(0, ElfWith(true, false, data))},
      {"elf32-big", Input(1, ElfWith(false, true, data))},
      {"no-marker", Input(0, ElfWith(true, false, std::string("plain text\0value", 16)))},
      {"unterminated-value", Input(0, ElfWith(true, false, data.substr(0, data.size() - 3)))},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const quvax::testing::DataRoot& root = quvax::fuzz::FreshDataRoot();
  const std::string path = "C:/ProgramData/Ostrel_Inc_QM/KAVU/module.so";
  root.Write(path, std::vector<std::uint8_t>(data + 1, data + size));
  const char* query = kQueries[data[0] % (sizeof kQueries / sizeof kQueries[0])];
  std::string text = "untouched";
  const bool found = quvax::platform::ReadFileVersionString(path.c_str(), query, &text);
  if (!found) QUVAX_FUZZ_CHECK(text == "untouched");
  // The value comes from the file's bytes.
  const std::string file(reinterpret_cast<const char*>(data + 1), size - 1);
  if (found) QUVAX_FUZZ_CHECK(file.find(text) != std::string::npos);
  QUVAX_FUZZ_CHECK(!quvax::platform::ReadFileVersionString(nullptr, query, &text));
  return 0;
}
