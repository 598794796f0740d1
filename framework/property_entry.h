// Stored properties of a CDaxObject made with a property list: the entry
// record keyed by (id, 64-bit parameter), entry-list operations, and the
// built-in catalogue that gives a new entry its data type and flags.
#pragma once

#include <cstdint>
#include <vector>

#include "interface/quvax.h"

struct DaxPropertyEntry {
  DaxPropertyEntry(std::uint32_t id, std::uint32_t type, std::uint64_t parameter, std::uint32_t flags,
                   const void* data, std::uint32_t size);
  ~DaxPropertyEntry();
  DaxPropertyEntry(const DaxPropertyEntry&) = delete;
  DaxPropertyEntry& operator=(const DaxPropertyEntry&) = delete;

  void FreeData();
  // Copies min(size, entry size) bytes out; answers the count copied.
  std::uint32_t CopyData(void* out, std::uint32_t size) const;
  // 1 on success (also when there is no buffer to store into), 0 when the
  // buffer could not grow; size 0xFFFFFFFF means the type's fixed size.
  std::uint32_t SetData(const void* data, std::uint32_t size);

  std::uint32_t id;
  std::uint32_t type;
  std::uint32_t size;
  unsigned char* data;
  std::uint32_t flags;
  std::uint64_t parameter;
};

using DaxPropertyList = std::vector<DaxPropertyEntry*>;

struct DaxPropertyCatalogueEntry {
  std::uint32_t id;
  std::uint32_t type;
  std::uint32_t flags;
};

inline constexpr std::uint32_t kPropertyTypeText = QUVAX_TYPE_TEXT;
inline constexpr std::uint32_t kPropertyTypeFixedBlock = QUVAX_TYPE_FIXED_BLOCK;  // a block of a fixed size (a 64-byte name)
inline constexpr std::uint32_t kPropertyTypeU16Array = QUVAX_TYPE_U16_ARRAY;
inline constexpr std::uint32_t kPropertyTypeU32 = QUVAX_TYPE_U32;
inline constexpr std::uint32_t kPropertyTypeBlock = 14;
inline constexpr std::uint32_t kPropertySizeOfType = 0xFFFFFFFF;

const DaxPropertyCatalogueEntry* PropertyCatalogue(std::uint32_t* count);
std::uint32_t GetCataloguePropertyFlags(std::uint32_t id);
std::uint32_t GetPropertyTypeSize(std::uint32_t type);

// Null when size is 0xFFFFFFFF for an id the catalogue lacks, or on lack of memory.
DaxPropertyEntry* CreatePropertyEntry(std::uint32_t id, const void* data, std::uint32_t size,
                                      std::uint64_t parameter);
DaxPropertyEntry* FindPropertyEntry(const DaxPropertyList* list, std::uint32_t id, std::uint64_t parameter,
                                    std::uint32_t any_parameter);
// Removes every entry whose flags hold all bits of mask (every entry for mask 0).
void RemovePropertyEntriesByFlags(DaxPropertyList* list, std::uint32_t mask);
