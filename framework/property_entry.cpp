#include "framework/property_entry.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Type-2 data is a NUL-terminated text; it is copied up to its NUL but never
// past the buffer, and a text that does not fit is cut and terminated.
void CopyIn(unsigned char* buffer, std::uint32_t capacity, std::uint32_t type, const void* data, std::uint32_t size) {
  if (data == nullptr || size == 0 || capacity == 0) return;
  const std::uint32_t n = size < capacity ? size : capacity;
  if (type != kPropertyTypeText) {
    std::memcpy(buffer, data, n);
    return;
  }
  const auto* text = static_cast<const char*>(data);
  std::uint32_t len = 0;
  while (len < n && text[len] != '\0') ++len;
  if (len == n) {
    std::memcpy(buffer, text, n - 1);
    buffer[n - 1] = '\0';
  } else {
    std::memcpy(buffer, text, len + 1);
  }
}

const DaxPropertyCatalogueEntry kCatalogue[] = {
    {0x1000001, 9, 5}, {0x2, 2, 5}, {0x4, 2, 5}, {0x5, 2, 4},
    {0x6, 23, 5}, {0x7, 2, 5}, {0x8, 8, 1}, {0x9, 9, 5},
    {0x100000A, 33, 5}, {0xB, 9, 1}, {0x100, 9, 7}, {0x101, 9, 3},
    {0x102, 9, 4}, {0x103, 14, 4}, {0x104, 101, 5}, {0x106, 8, 7},
    {0x107, 8, 7}, {0x108, 33, 7}, {0x10C, 8, 7}, {0x112, 8, 7},
    {0x113, 8, 7}, {0x10A, 8, 7}, {0x109, 8, 7}, {0x10B, 8, 7},
    {0x10D, 8, 7}, {0x10F, 8, 7}, {0x110, 8, 4}, {0x111, 8, 4},
    {0x10E, 9, 7}, {0x114, 9, 7}, {0x115, 102, 3}, {0x200, 2, 4},
    {0x1000201, 14, 1}, {0x1000202, 14, 1}, {0x1000203, 14, 1}, {0x1000204, 14, 1},
    {0x400, 9, 7}, {0x401, 9, 7}, {0x402, 9, 7}, {0x403, 9, 7},
    {0x404, 9, 7}, {0x405, 9, 7}, {0x406, 9, 7}, {0x407, 9, 7},
    {0x105, 8, 4}, {0x408, 9, 3}, {0x409, 37, 4}, {0x40A, 9, 3},
    {0x40B, 9, 7}, {0x40C, 33, 7}, {0x40D, 2, 4}, {0x411, 9, 4},
    {0x412, 33, 4}, {0x500, 9, 1}, {0x501, 9, 1}, {0x502, 8, 1},
    {0x503, 9, 1}, {0x504, 9, 1}, {0x1000505, 9, 1}, {0x1000506, 14, 1},
    {0x507, 9, 1}, {0x508, 21, 1}, {0x50B, 21, 1}, {0x100050D, 9, 1},
    {0xC, 2, 1}, {0xD, 2, 1}, {0xE, 36, 1}, {0x10, 9, 1},
    {0x1000011, 9, 1}, {0x1000012, 9, 1}, {0x1000013, 2, 1}, {0x20, 2, 1},
    {0x1000021, 9, 1}, {0x1000050, 2, 1}, {0x1000052, 14, 1}, {0x1000053, 14, 1},
    {0x1000054, 14, 1}, {0x1000055, 14, 1}, {0x1000056, 14, 1}, {0x1000057, 14, 1},
    {0x1000058, 14, 1}, {0x1000059, 14, 1}, {0x1000415, 9, 1}, {0x416, 9, 1},
    {0x1000514, 9, 1}, {0x1000424, 9, 1}, {0x1000014, 9, 1}, {0x1000425, 9, 1},
    {0x1000434, 9, 1}, {0x100000F, 9, 1}, {0x1000022, 9, 1}, {0x1000030, 9, 1},
    {0x1000031, 14, 1}, {0x418, 2, 1}, {0x419, 2, 1}, {0x100041A, 9, 1},
    {0x41B, 9, 1}, {0x100041C, 9, 1}, {0x100041D, 14, 1}, {0x41E, 9, 1},
    {0x1000511, 101, 1}, {0x50E, 9, 1}, {0x510, 9, 1}, {0x40D, 2, 1},
    {0x1000512, 9, 1}, {0x1000513, 9, 1}, {0x40E, 9, 1}, {0x1000515, 14, 1},
    {0x1000516, 14, 1}, {0x1000517, 9, 1}, {0x1000211, 9, 1}, {0x1000210, 14, 1},
    {0xF000004, 9, 1}, {0xF000000, 0, 1}, {0xF000002, 2, 1}, {0xF000001, 2, 1},
    {0xF000003, 0, 1}, {0xF000000, 0, 1}, {0x1000E00, 9, 1}, {0x100041F, 9, 1},
    {0x1000420, 9, 1}, {0x1000421, 9, 1}, {0x1000422, 9, 1}, {0x1000423, 14, 1},
    {0x1000431, 9, 1}, {0x1000432, 9, 1}, {0x1000212, 9, 1}, {0x1000221, 2, 1},
    {0x1000222, 9, 1}, {0x15, 2, 1}, {0xE81, 9, 1}, {0xE82, 35, 1},
    {0x1000435, 9, 1}, {0x436, 9, 1}, {0x1000437, 36, 1}, {0x100043B, 14, 1},
    {0x1000427, 9, 1}, {0x1000428, 9, 1}, {0x1000429, 9, 1}, {0x1000438, 9, 1},
    {0x1000439, 9, 1}, {0x100043A, 9, 1}, {0x1000016, 23, 1}, {0x1000017, 9, 1},
    {0x1000018, 9, 1}, {0x100043C, 9, 1}, {0x100043D, 9, 1}, {0x100043E, 9, 1},
    {0x100043F, 9, 1}, {0x1000433, 9, 1}, {0x1000019, 9, 1}, {0x1000023, 9, 1},
    {0x1000042, 36, 1}, {0x60, 14, 1}, {0x61, 14, 1}, {0x62, 14, 1},
    {0x63, 14, 1}, {0x64, 14, 1}, {0x65, 2, 1}, {0x1000224, 9, 1},
    {0x1000225, 9, 1}, {0x100050F, 9, 1},
};

}  // namespace

DaxPropertyEntry::DaxPropertyEntry(std::uint32_t id_, std::uint32_t type_, std::uint64_t parameter_,
                                   std::uint32_t flags_, const void* data_, std::uint32_t size_)
    : id(id_), type(type_), size(size_), data(nullptr), flags(flags_), parameter(parameter_) {
  if (size != 0) {
    data = static_cast<unsigned char*>(std::calloc(size, 1));
    if (data != nullptr) CopyIn(data, size, type, data_, size);
  }
}

DaxPropertyEntry::~DaxPropertyEntry() { FreeData(); }

void DaxPropertyEntry::FreeData() {
  std::free(data);
  data = nullptr;
}

std::uint32_t DaxPropertyEntry::CopyData(void* out, std::uint32_t out_size) const {
  if (out == nullptr || out_size == 0 || data == nullptr) return 0;
  const std::uint32_t n = out_size < size ? out_size : size;
  std::memcpy(out, data, n);
  return n;
}

std::uint32_t DaxPropertyEntry::SetData(const void* new_data, std::uint32_t new_size) {
  const std::uint32_t s = new_size == kPropertySizeOfType ? GetPropertyTypeSize(type) : new_size;
  if (s > size) {
    if (data != nullptr) {
      void* grown = std::realloc(data, s);
      if (grown == nullptr) return 0;
      data = static_cast<unsigned char*>(grown);
      std::memset(data + size, 0, s - size);
    } else {
      data = static_cast<unsigned char*>(std::calloc(s, 1));
    }
  }
  if (data == nullptr) return 1;
  const std::uint32_t capacity = s > size ? s : size;
  CopyIn(data, capacity, type, new_data, s);
  size = capacity;
  return 1;
}

const DaxPropertyCatalogueEntry* PropertyCatalogue(std::uint32_t* count) {
  if (count != nullptr) *count = static_cast<std::uint32_t>(sizeof(kCatalogue) / sizeof(kCatalogue[0]));
  return kCatalogue;
}

std::uint32_t GetCataloguePropertyFlags(std::uint32_t id) {
  for (const auto& row : kCatalogue) {
    if (row.id == id) return row.flags;
  }
  return 0;
}

std::uint32_t GetPropertyTypeSize(std::uint32_t type) {
  switch (type) {
    case 1: case 8: case 9: case 12: return 4;
    case 3: case 6: return 1;
    case 4: case 7: return 2;
    case 10: case 11: case 13: case 20: case 21: return 8;
    case 22: return 16;
    case 23: return 28;
    case 101: return 4120;
    case 102: return 24;
    default: return 0;
  }
}

DaxPropertyEntry* CreatePropertyEntry(std::uint32_t id, const void* data, std::uint32_t size, std::uint64_t parameter) {
  bool listed = false;
  for (const auto& row : kCatalogue) {
    if (row.id != id) continue;
    listed = true;
    const std::uint32_t s = size == kPropertySizeOfType ? GetPropertyTypeSize(row.type) : size;
    auto* entry = new (std::nothrow) DaxPropertyEntry(id, row.type, parameter, row.flags, data, s);
    if (entry != nullptr) return entry;
  }
  if (listed || size == kPropertySizeOfType) return nullptr;
  return new (std::nothrow) DaxPropertyEntry(id, kPropertyTypeBlock, parameter, 0, data, size);
}

DaxPropertyEntry* FindPropertyEntry(const DaxPropertyList* list, std::uint32_t id, std::uint64_t parameter,
                                    std::uint32_t any_parameter) {
  if (list == nullptr) return nullptr;
  for (DaxPropertyEntry* entry : *list) {
    if (entry->id == id && (any_parameter != 0 || entry->parameter == parameter)) return entry;
  }
  return nullptr;
}

void RemovePropertyEntriesByFlags(DaxPropertyList* list, std::uint32_t mask) {
  if (list == nullptr) return;
  auto keep = list->begin();
  for (DaxPropertyEntry* entry : *list) {
    if ((entry->flags & mask) == mask) {
      delete entry;
    } else {
      *keep++ = entry;
    }
  }
  list->erase(keep, list->end());
}
