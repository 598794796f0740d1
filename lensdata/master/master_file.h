// The lens master data format: a 48-byte header of 24 big-endian words, then
// records of one stride, each a 32-byte lens data header and five correction
// parts. This file owns the layout, its bounds and its reader and writer;
// the '.LDT' master records, the '.AUM' master view and the camera lens
// blocks (which store the same 32-byte header little-endian, wide end first)
// all read and write it here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "framework/byte_order.h"

// ---- The header ----------------------------------------------------------

inline constexpr std::uint32_t kMasterHeaderSize = 48;
inline constexpr std::uint32_t kMasterHeaderWords = 24;

// Word indexes of the header.
inline constexpr std::size_t kMasterWordVersion = 0;
inline constexpr std::size_t kMasterWordRecordCount = 1;
inline constexpr std::size_t kMasterWordFirstRecord = 2;
inline constexpr std::size_t kMasterWordHeaderSize = 8;  // size of a record's lens data header part
inline constexpr std::size_t kMasterWordPartSizes = 9;   // the five part sizes, words 9 to 13

struct MasterFileHeader {
  std::uint16_t words[kMasterHeaderWords];

  std::uint16_t version() const { return words[kMasterWordVersion]; }
  std::uint16_t record_count() const { return words[kMasterWordRecordCount]; }
  std::uint16_t first_record() const { return words[kMasterWordFirstRecord]; }
  std::uint16_t header_size() const { return words[kMasterWordHeaderSize]; }
  std::uint16_t part_size(std::size_t part) const { return words[kMasterWordPartSizes + part]; }
  // Word 8 plus the five part sizes, in 32 bits (no wrap).
  std::uint32_t Stride() const;
  // The five part sizes are the fixed ones (word 8 is never compared).
  bool HasFixedPartSizes() const;
};
static_assert(sizeof(MasterFileHeader) == kMasterHeaderSize, "the master header is 48 bytes");

// The header of the built-in layout: version, record count, first record at
// 48, word 8 = 32, the fixed part sizes, every other word 0.
MasterFileHeader StandardMasterHeader(std::uint16_t version, std::uint16_t record_count);

// False (and a zero header) when the data is shorter than 48 bytes.
bool ReadMasterFileHeader(const std::uint8_t* data, std::uint64_t size, MasterFileHeader* out);
void WriteMasterFileHeader(const MasterFileHeader& header, std::vector<std::uint8_t>* out);

// ---- The 32-byte lens data header ---------------------------------------

inline constexpr std::uint32_t kLensDataHeaderSize = 32;

// The header's fields in their stored order. The two focal words are kept as
// they stand: the master data stores the tele end first (the wide end 0 for a
// lens of one focal length), a camera's lens block the wide end first; the
// readers take the larger as the tele end (FocalEndsOf).
struct LensDataHeaderFields {
  std::uint16_t lens_id;              // 0: low half of the lens id
  std::uint16_t data_version;         // 2
  std::uint16_t first_focal;          // 4
  std::uint16_t second_focal;         // 6
  std::uint16_t word4;                // 8: carried unchanged
  std::uint16_t word5;                // 10
  std::uint16_t lens_id_high;         // 12: high half (read by the '.AUM' view only)
  std::uint16_t word7;                // 14
  std::uint8_t byte16;                // 16: carried unchanged
  std::uint8_t byte17;                // 17: carried unchanged
  std::uint8_t correction_available;  // 18
  std::uint8_t correction_on;         // 19
  std::uint8_t extender_generation;   // 20: 1 = third-generation extender data
  std::uint8_t reserved[11];          // 21
};
static_assert(sizeof(LensDataHeaderFields) == kLensDataHeaderSize, "the lens data header is 32 bytes");
static_assert(offsetof(LensDataHeaderFields, lens_id_high) == 12, "lens id high half at 12");
static_assert(offsetof(LensDataHeaderFields, byte16) == 16, "header bytes from 16");
static_assert(offsetof(LensDataHeaderFields, extender_generation) == 20, "extender generation at 20");

// The byte order a record reader's selector stands for: 0x4949 and 0 (as
// stored, the library's own order) little-endian, any other value big-endian.
std::uint32_t SelectorByteOrder(std::uint32_t selector);

// The eight words in the reader's byte order, the sixteen bytes as stored.
// False (reader failed, fields zero) when fewer than 32 bytes remain.
bool ReadLensDataHeader(ByteReader* reader, LensDataHeaderFields* out);
void WriteLensDataHeader(ByteWriter* writer, const LensDataHeaderFields& header);

// Which focal word comes first in a stored header.
enum class FocalOrder { kTeleFirst, kWideFirst };

struct FocalEnds {
  std::uint16_t tele;
  std::uint16_t wide;
};
// The larger word is the tele end, the smaller the wide end; a wide end of 0
// (a lens of one focal length) becomes the tele end.
FocalEnds FocalEndsOf(const LensDataHeaderFields& header);
// Stores the ends in the order given (the wide end as given, 0 included).
void SetFocalEnds(LensDataHeaderFields* header, FocalEnds ends, FocalOrder order);

// ---- The correction parts -----------------------------------------------

inline constexpr std::uint32_t kIlluminationValues = 416;  // u16
inline constexpr std::uint32_t kOpenFNumberValues = 4;     // u32
inline constexpr std::uint32_t kDistortionValues = 112;    // u16
inline constexpr std::uint32_t kChromaticValues = 800;     // u16
inline constexpr std::uint32_t kColorBlurBytes = 48;       // bytes, never interpreted

// The parts in file order, as indexes of the part-size words.
enum MasterPart : std::size_t {
  kPartIllumination = 0,
  kPartOpenFNumber = 1,
  kPartDistortion = 2,
  kPartChromatic = 3,
  kPartColorBlur = 4,
  kMasterPartCount = 5,
};
inline constexpr std::uint16_t kMasterPartSizes[kMasterPartCount] = {832, 16, 224, 1600, 48};
// Where each part begins after the lens data header part (word 8).
inline constexpr std::uint32_t kMasterPartOffsets[kMasterPartCount] = {0, 832, 848, 1072, 2672};
inline constexpr std::uint32_t kMasterPartsSize = 2720;
inline constexpr std::uint32_t kStandardMasterStride = kLensDataHeaderSize + kMasterPartsSize;  // 2,752

// The five parts of one record, numbers in host order.
struct MasterTables {
  std::uint16_t illumination[kIlluminationValues];
  std::uint32_t open_fnumber[kOpenFNumberValues];
  std::uint16_t distortion[kDistortionValues];
  std::uint16_t chromatic[kChromaticValues];
  std::uint8_t color_blur[kColorBlurBytes];
};

// One part at the reader's position, numbers in its byte order; false (the
// part zero) when it does not fit.
bool ReadMasterPart(ByteReader* reader, MasterPart part, MasterTables* tables);
void WriteMasterPart(ByteWriter* writer, MasterPart part, const MasterTables& tables);

// ---- Records and their bounds -------------------------------------------

struct MasterRecordData {
  LensDataHeaderFields header;
  MasterTables tables;
};

// Where the records of an image lie. Offsets are 64-bit: word 1 x the stride
// reaches 65,535 x 393,210.
struct MasterRecordLayout {
  std::uint64_t first = 0;   // word 2
  std::uint64_t stride = 0;  // words 8 to 13 (the '.AUM' view takes it mod 65,536)
  // The bytes a reader touches from a record's start: the 32-byte header
  // whatever word 8 says, and each part whose size word is the fixed size,
  // at word 8 + its fixed offset. At least the stride, so a record also
  // covers its own declared bytes.
  std::uint64_t extent = 0;
  std::uint32_t count = 0;   // word 1
  std::uint16_t header_size = 0;  // word 8: where the parts begin in a record

  static MasterRecordLayout Of(const MasterFileHeader& header);
  std::uint64_t RecordOffset(std::uint32_t index) const { return first + std::uint64_t{index} * stride; }
  // Record index lies wholly inside data of the size given.
  bool Fits(std::uint32_t index, std::uint64_t size) const;
  // Every declared record fits: the check a reader that refuses short data makes.
  bool AllFit(std::uint64_t size) const { return count == 0 || Fits(count - 1, size); }
  // How many records, from the first, fit: where a reader that keeps the
  // whole records of short data stops.
  std::uint32_t FittingCount(std::uint64_t size) const;
};

// The record that starts at the reader's position: the 32-byte header, then
// the five parts from header_size on at their fixed offsets. Numbers in the
// reader's byte order. The reader ends past the last part; when the record
// runs past the end it fails, the answer is false and what did not fit is zero.
bool ReadMasterRecord(ByteReader* reader, std::uint16_t header_size, MasterRecordData* out);
// The same without the header: the five parts of the record that starts at
// the reader's position.
bool ReadMasterTables(ByteReader* reader, std::uint16_t header_size, MasterTables* out);

// ---- Whole images ---------------------------------------------------------

// Record index of an image (size bytes) of this layout, read big-endian:
// false when it is not among the declared records or does not fit whole.
bool ReadMasterImageRecord(const std::uint8_t* image, std::uint64_t size, const MasterRecordLayout& layout,
                           std::uint32_t index, MasterRecordData* out);

// A whole image, big-endian: the header as given (its record count need not
// match the records, for images that must disagree), then record i at
// word 2 + i x stride with its 32-byte header and, for each part whose size
// word is the fixed size, the part at word 8 + its fixed offset; the rest is
// zero. Records are laid in order, so where a small word 8 or stride makes
// them overlap, the later bytes win. The image ends after the last record's
// extent, or at word 2 + count x stride when that is further.
std::vector<std::uint8_t> WriteMasterImage(const MasterFileHeader& header, const std::vector<MasterRecordData>& records);
