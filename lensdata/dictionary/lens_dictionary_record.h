// LensDictionaryRecord: one lens of the dictionary, 112 bytes, the same
// layout in memory, in the built-in table and in the dictionary store files.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

struct LensDictionaryRecord {
  std::uint32_t lens_id;
  std::uint32_t tele_end;
  std::uint32_t wide_end;  // equal to the tele end for a lens of one focal length
  std::uint32_t flags;
  double open_fnumber;
  char name[64];           // NUL-terminated model name
  std::uint32_t data_code;  // 0: no correction data
  std::uint32_t data_version;
  std::uint8_t reserved[16];
};

static_assert(sizeof(LensDictionaryRecord) == 112, "LensDictionaryRecord is 112 bytes");
static_assert(offsetof(LensDictionaryRecord, open_fnumber) == 16);
static_assert(offsetof(LensDictionaryRecord, name) == 24);
static_assert(offsetof(LensDictionaryRecord, data_code) == 88);
static_assert(offsetof(LensDictionaryRecord, data_version) == 92);
static_assert(offsetof(LensDictionaryRecord, reserved) == 96);

inline constexpr std::size_t kLensDictionaryRecordSize = 112;

// Dictionary flags the library reads.
inline constexpr std::uint32_t kLensCategoryMask = 0xFFFF;
inline constexpr std::uint32_t kLensFlagCameraDependent = 0x10000;
inline constexpr std::uint32_t kLensFlagShownPerCamera = 0x20000;
inline constexpr std::uint32_t kLensFlagNoZtaExtenderCode = 0x1000000;
inline constexpr std::uint32_t kLensFlagExtender2x = 0x2000000;
inline constexpr std::uint32_t kLensFlagExtender14x = 0x4000000;

class ByteReader;

// Reads one record (little-endian). A name without a NUL in its 64 bytes is
// cut at 63 characters, so no reader of the name runs past the field.
bool ReadLensDictionaryRecord(ByteReader* reader, LensDictionaryRecord* record);
void WriteLensDictionaryRecord(const LensDictionaryRecord& record, std::vector<std::uint8_t>* out);
