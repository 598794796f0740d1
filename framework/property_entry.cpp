#include "framework/property_entry.h"

#include <cstdlib>
#include <cstring>
#include <new>

namespace {

// Type-2 data is a NUL-terminated text. It is read no further than the
// caller's size and written no further than the buffer: a text that does not
// end within both is cut and terminated inside the buffer.
void CopyIn(unsigned char* buffer, std::uint32_t capacity, std::uint32_t type, const void* data, std::uint32_t size) {
  if (data == nullptr || size == 0 || capacity == 0) return;
  const std::uint32_t window = size < capacity ? size : capacity;
  if (type != kPropertyTypeText) {
    std::memcpy(buffer, data, window);
    return;
  }
  const auto* text = static_cast<const char*>(data);
  std::uint32_t len = 0;
  while (len < window && text[len] != '\0') ++len;
  if (len < window) {
    std::memcpy(buffer, text, len + 1);
    return;
  }
  const std::uint32_t keep = len < capacity ? len : capacity - 1;
  std::memcpy(buffer, text, keep);
  buffer[keep] = '\0';
}

// Rows in search order, transcribed at build time from
// resources/property_catalogue.txt.
const DaxPropertyCatalogueEntry kCatalogue[] = {
#include "resources/property_catalogue.inc"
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
