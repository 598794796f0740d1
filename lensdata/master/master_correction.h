// The '.AUM' kind's own copy of the lens master data: one plain record per
// master record (its lens data header and five correction blocks, big-endian
// in the image) plus the lens's dictionary record under its display name,
// sorted in the lens lists' order and marked where a name repeats. The
// '.AUM' parser fills and owns it; the '.LDT' kind reads the same images
// through its own classes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "framework/result_codes.h"
#include "lensdata/dictionary/lens_dictionary_record.h"

// A block of Count values of one width: the peripheral-illumination,
// open-F-number, distortion and chromatic tables. Read takes them in the
// byte order asked (0 as stored, 0x4949 little-endian, else big-endian);
// Get hands them out little-endian, the camera's order.
template <typename Value, std::size_t Count>
class DaxValueBlock {
 public:
  static constexpr std::uint32_t kSize = static_cast<std::uint32_t>(sizeof(Value) * Count);

  DaxValueBlock() = default;
  // Copied whole: records move by copying while they are sorted.
  DaxValueBlock(const DaxValueBlock& other) noexcept { std::memcpy(values, other.values, sizeof values); }
  DaxValueBlock& operator=(const DaxValueBlock& other) noexcept {
    std::memcpy(values, other.values, sizeof values);
    return *this;
  }

  // 0; a source shorter than the block leaves it zero and answers 167.
  virtual DaxResult Read(const void* source, std::uint32_t size, std::uint32_t order);
  // 0; 100 and nothing written for a destination smaller than the block.
  virtual DaxResult Get(void* destination, std::uint32_t size) const;
  virtual std::uint32_t GetSize() const { return kSize; }

  Value values[Count] = {};
};

class DaxPeripheralIllumination : public DaxValueBlock<std::uint16_t, 416> {};
class DaxOpenFNum : public DaxValueBlock<std::uint32_t, 4> {};
class DaxDistortion : public DaxValueBlock<std::uint16_t, 112> {};
class DaxChromatic : public DaxValueBlock<std::uint16_t, 800> {};

// The 48-byte header of a master image, 24 words.
class CTblFileContainerHeader {
 public:
  static constexpr std::uint32_t kSize = 48;
  virtual DaxResult Read(const void* source, std::uint32_t size, std::uint32_t order);

  std::uint16_t words[24] = {};
};

// A record's 32-byte lens data header: eight values, then 16 bytes as stored.
class DaxLensDataHeader {
 public:
  static constexpr std::uint32_t kSize = 32;
  virtual DaxResult Read(const void* source, std::uint32_t size, std::uint32_t order);

  std::uint16_t values[8] = {};
  std::uint8_t bytes[16] = {};
};

// The colour-blur block, kept and never interpreted: in the image 32 bytes
// as stored, then eight values; Get lays it out the same way.
class DaxColorBlur {
 public:
  static constexpr std::uint32_t kSize = 48;
  virtual DaxResult Read(const void* source, std::uint32_t size, std::uint32_t order);
  virtual DaxResult Get(void* destination, std::uint32_t size) const;
  virtual std::uint32_t GetSize() const { return kSize; }

  std::uint8_t bytes[32] = {};
  std::uint16_t values[8] = {};
};

// A text that takes one pointer while empty, as the CAMZTA file name of
// nearly every record of a large lens list is; otherwise it reads as the
// std::string it holds.
class CompactText {
 public:
  CompactText() = default;
  CompactText(const CompactText& other) { *this = other.str(); }
  CompactText(CompactText&&) noexcept = default;
  CompactText& operator=(const CompactText& other) { return *this = other.str(); }
  CompactText& operator=(CompactText&&) noexcept = default;
  CompactText& operator=(const std::string& text) {
    text_ = text.empty() ? nullptr : std::make_unique<std::string>(text);
    return *this;
  }
  const std::string& str() const { return text_ ? *text_ : Empty(); }
  operator const std::string&() const { return str(); }
  bool empty() const { return text_ == nullptr; }

 private:
  static const std::string& Empty() {
    static const std::string empty;
    return empty;
  }
  std::unique_ptr<std::string> text_;
};
inline bool operator==(const CompactText& a, const std::string& b) { return a.str() == b; }
inline bool operator==(const CompactText& a, const char* b) { return a.str() == b; }
inline std::ostream& operator<<(std::ostream& out, const CompactText& text) { return out << text.str(); }

// A record's five correction blocks.
struct DaxCorrectionTables {
  DaxPeripheralIllumination illumination;
  DaxOpenFNum open_fnumber;
  DaxDistortion distortion;
  DaxChromatic chromatic;
  DaxColorBlur color_blur;
};

class DaxLensCorrectionData {
 public:
  DaxLensCorrectionData() = default;
  DaxLensCorrectionData(const DaxLensCorrectionData& other);
  DaxLensCorrectionData(DaxLensCorrectionData&&) noexcept = default;
  DaxLensCorrectionData& operator=(const DaxLensCorrectionData& other);
  DaxLensCorrectionData& operator=(DaxLensCorrectionData&&) noexcept = default;
  virtual ~DaxLensCorrectionData() = default;
  // One record of a master image at p, available bytes on: the lens data
  // header, then each block whose declared size in the image header is its
  // own (a block declared otherwise stays zero, and the next one is still
  // found behind its fixed size). Always big-endian, whatever order says.
  virtual DaxResult Read(const CTblFileContainerHeader& header, const std::uint8_t* p, std::uint64_t available,
                         std::uint32_t stride, std::uint32_t order);

  // Lens id: header value 6 in the high, value 0 in the low half.
  std::uint32_t HeaderLensId() const { return std::uint32_t{header.values[6]} << 16 | header.values[0]; }
  std::uint16_t HeaderTele() const { return header.values[2]; }
  std::uint16_t HeaderWide() const { return header.values[3]; }  // 0 for a lens of one focal length
  std::uint16_t HeaderDataVersion() const { return header.values[1]; }
  // Header byte 20: not 0 for data of the third-generation extenders.
  std::uint8_t ExtenderGeneration() const { return header.bytes[4]; }
  // The display name, at most 63 bytes.
  std::string DisplayName() const;

  // The correction blocks. A record of a lens without master data has them
  // all zero and holds none of its own: a large lens list makes one such
  // record per coded lens, and their tables would outweigh everything else.
  const DaxCorrectionTables& Tables() const { return tables_ ? *tables_ : ZeroTables(); }
  // The record's own blocks, made (zero) when it has none.
  DaxCorrectionTables& MutableTables();
  static const DaxCorrectionTables& ZeroTables();

  DaxLensDataHeader header;
  LensDictionaryRecord dictionary{};  // its name field holds the display name
  CompactText camera_file_name;      // the CAMZTA file assigned to the record; empty when none
  std::uint32_t camera_status = 0;   // set from the camera's ZTA list
  std::uint8_t duplicate = 0;        // 1: the name repeats the previous record's, or a fixed lens

 private:
  std::unique_ptr<DaxCorrectionTables> tables_;  // none: all zero
};

// Bytes of one record: the lens data header and the five blocks at their fixed sizes.
inline constexpr std::uint32_t kMasterRecordFixedSize = DaxLensDataHeader::kSize + DaxPeripheralIllumination::kSize +
                                                        DaxOpenFNum::kSize + DaxDistortion::kSize +
                                                        DaxChromatic::kSize + DaxColorBlur::kSize;

class DaxAberrationCorrectionMaster {
 public:
  virtual ~DaxAberrationCorrectionMaster() = default;
  // Appends the records of a whole master image in file order. The image is
  // outside input: a header cut short reads as no records, and the records
  // stop at the first one that would reach past the data. Always 0.
  virtual DaxResult Read(const void* data, std::uint32_t size);
  // Sorts by LessLensCorrectionData, the newer mount's adapters (category
  // 0x80) last, and sets the duplicate flags. Whatever the comparisons
  // answer (the order has cycles on plausible data) the sort ends and stays
  // in bounds.
  void SortLensList();

  CTblFileContainerHeader header;
  std::vector<DaxLensCorrectionData> records;
};

// The lens lists' order over the records' dictionary entries.
bool LessLensCorrectionData(const DaxLensCorrectionData& a, const DaxLensCorrectionData& b);

// Whether a lens id is one of the three the master always marks as repeats.
bool IsAlwaysDuplicateLens(std::uint32_t lens_id);
