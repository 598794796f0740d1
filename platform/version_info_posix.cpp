// POSIX backend of the version data. There is no system version record. A
// module's version strings lie in its own ELF section (see
// resources/version_note.cpp), read from the file with every offset and
// size checked against the file before it is used.
#include "platform/version_info.h"

#include <elf.h>
#include <errno.h>
#include <fcntl.h>
#include <strings.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <vector>

#include "platform/file.h"
#include "resources/version.h"

namespace quvax::platform {
namespace {

constexpr std::uint64_t kMaxVersionData = 4096;

// A file opened for reading, read only at checked offsets.
class ElfFile {
 public:
  explicit ElfFile(const std::string& path) : fd_(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
    struct stat st;
    if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = static_cast<std::uint64_t>(st.st_size);
  }
  ~ElfFile() {
    if (fd_ >= 0) ::close(fd_);
  }
  ElfFile(const ElfFile&) = delete;
  ElfFile& operator=(const ElfFile&) = delete;

  // False when any byte of [offset, offset + count) lies past the end.
  bool Read(std::uint64_t offset, void* out, std::uint64_t count) const {
    if (offset > size_ || count > size_ - offset) return false;
    auto* bytes = static_cast<unsigned char*>(out);
    while (count != 0) {
      const ssize_t n = ::pread(fd_, bytes, static_cast<std::size_t>(count), static_cast<off_t>(offset));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) return false;
      bytes += n;
      offset += static_cast<std::uint64_t>(n);
      count -= static_cast<std::uint64_t>(n);
    }
    return true;
  }

  // An unsigned field of width bytes in the file's byte order.
  bool Field(std::uint64_t offset, unsigned width, std::uint64_t* value) const {
    unsigned char bytes[8];
    if (width > sizeof(bytes) || !Read(offset, bytes, width)) return false;
    std::uint64_t v = 0;
    for (unsigned i = 0; i < width; ++i) {
      const unsigned index = big_endian_ ? i : width - 1 - i;
      v = (v << 8) | bytes[index];
    }
    *value = v;
    return true;
  }

  void SetBigEndian(bool big) { big_endian_ = big; }

 private:
  int fd_;
  std::uint64_t size_ = 0;
  bool big_endian_ = false;
};

// Where the fields of the ELF and section headers lie, per file class.
struct ElfLayout {
  std::uint64_t shoff, shentsize, shnum, shstrndx;
  unsigned offset_width;
  std::uint64_t section_size;  // the smallest section header
  std::uint64_t sh_name, sh_type, sh_offset, sh_size;
};

constexpr ElfLayout kElf32 = {offsetof(Elf32_Ehdr, e_shoff), offsetof(Elf32_Ehdr, e_shentsize),
                              offsetof(Elf32_Ehdr, e_shnum), offsetof(Elf32_Ehdr, e_shstrndx),
                              4, sizeof(Elf32_Shdr), offsetof(Elf32_Shdr, sh_name), offsetof(Elf32_Shdr, sh_type),
                              offsetof(Elf32_Shdr, sh_offset), offsetof(Elf32_Shdr, sh_size)};
constexpr ElfLayout kElf64 = {offsetof(Elf64_Ehdr, e_shoff), offsetof(Elf64_Ehdr, e_shentsize),
                              offsetof(Elf64_Ehdr, e_shnum), offsetof(Elf64_Ehdr, e_shstrndx),
                              8, sizeof(Elf64_Shdr), offsetof(Elf64_Shdr, sh_name), offsetof(Elf64_Shdr, sh_type),
                              offsetof(Elf64_Shdr, sh_offset), offsetof(Elf64_Shdr, sh_size)};

struct Section {
  std::uint64_t name, type, offset, size;
};

// The contents of the section named name; false when the file is no ELF
// file, has no such section, or the section is larger than limit.
bool ReadSection(const std::string& path, const char* name, std::uint64_t limit, std::vector<char>* contents) {
  ElfFile file(path);
  unsigned char ident[EI_NIDENT];
  if (!file.Read(0, ident, sizeof(ident)) || std::memcmp(ident, ELFMAG, SELFMAG) != 0) return false;
  if (ident[EI_DATA] != ELFDATA2LSB && ident[EI_DATA] != ELFDATA2MSB) return false;
  file.SetBigEndian(ident[EI_DATA] == ELFDATA2MSB);
  const ElfLayout* layout = ident[EI_CLASS] == ELFCLASS32 ? &kElf32 : ident[EI_CLASS] == ELFCLASS64 ? &kElf64 : nullptr;
  if (layout == nullptr) return false;
  std::uint64_t shoff = 0, shentsize = 0, shnum = 0, shstrndx = 0;
  if (!file.Field(layout->shoff, layout->offset_width, &shoff) || !file.Field(layout->shentsize, 2, &shentsize) ||
      !file.Field(layout->shnum, 2, &shnum) || !file.Field(layout->shstrndx, 2, &shstrndx)) {
    return false;
  }
  // Extended section numbering (counts kept elsewhere) is not followed.
  if (shentsize < layout->section_size || shnum == 0 || shstrndx >= shnum || shstrndx >= SHN_LORESERVE) return false;
  // Offsets from the file are bounded before any sum with them: no sum below
  // can wrap, and Read refuses whatever lies past the end.
  constexpr std::uint64_t kFar = std::uint64_t{1} << 62;
  if (shoff >= kFar) return false;
  auto section_at = [&](std::uint64_t index, Section* s) {
    const std::uint64_t at = shoff + index * shentsize;  // index and size below 2^16
    return file.Field(at + layout->sh_name, 4, &s->name) && file.Field(at + layout->sh_type, 4, &s->type) &&
           file.Field(at + layout->sh_offset, layout->offset_width, &s->offset) &&
           file.Field(at + layout->sh_size, layout->offset_width, &s->size);
  };
  Section names;
  if (!section_at(shstrndx, &names) || names.offset >= kFar || names.size >= kFar) return false;
  const std::size_t name_length = std::strlen(name) + 1;
  std::vector<char> candidate(name_length);
  for (std::uint64_t i = 0; i < shnum; ++i) {
    Section s;
    if (!section_at(i, &s)) return false;
    if (s.type == SHT_NOBITS || s.name >= names.size || name_length > names.size - s.name) continue;
    if (!file.Read(names.offset + s.name, candidate.data(), name_length)) return false;
    if (std::memcmp(candidate.data(), name, name_length) != 0) continue;
    if (s.size > limit) return false;
    contents->resize(static_cast<std::size_t>(s.size));
    return file.Read(s.offset, contents->data(), s.size);
  }
  return false;
}

}  // namespace

bool QueryOsVersion(OsVersion*) { return false; }

bool ReadFileVersionString(const char* path, const char* query, std::string* text) {
  if (path == nullptr || query == nullptr || text == nullptr) return false;
  std::vector<char> data;
  if (!ReadSection(NativePath(path), QUVAX_VERSION_SECTION, kMaxVersionData, &data)) return false;
  // Marker, then query/value pairs; texts end at their NUL or the section's end.
  std::vector<std::string> texts;
  for (std::size_t at = 0; at < data.size();) {
    std::size_t end = at;
    while (end < data.size() && data[end] != '\0') ++end;
    texts.emplace_back(data.data() + at, end - at);
    at = end + 1;
  }
  if (texts.empty() || texts[0] != QUVAX_VERSION_MARKER) return false;
  // Resource names compare without regard to case, as on Windows.
  for (std::size_t i = 1; i + 1 < texts.size(); i += 2) {
    if (::strcasecmp(texts[i].c_str(), query) == 0) {
      *text = texts[i + 1];
      return true;
    }
  }
  return false;
}

}  // namespace quvax::platform
