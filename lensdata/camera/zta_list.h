// The camera's ZTA list (the asymmetry UM list of the '.AUM' view): a
// 16-byte header and 16-byte items naming the lens data files the camera
// holds, with their versions; little-endian. This pair owns the layout, the
// '.AUM' reader's objects (count at byte 2) and the reading of the 3900 Ex
// adjust data (count at byte 0): the two take their counts from different
// words, and both are kept as they are.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "framework/result_codes.h"

class ByteReader;
class SpanWriter;

inline constexpr std::uint32_t kZtaListHeaderSize = 16;
inline constexpr std::uint32_t kZtaListItemSize = 16;

struct ZtaListHeader {
  std::uint16_t first_word;  // the item count as the 3900 Ex adjust data reads it
  std::uint16_t item_count;  // the item count as the '.AUM' reader reads it
  std::uint8_t unread[12];
};
static_assert(sizeof(ZtaListHeader) == kZtaListHeaderSize, "the list header is 16 bytes");
static_assert(offsetof(ZtaListHeader, item_count) == 2);

struct ZtaListItem {
  std::uint16_t lens_id_low;
  std::uint16_t focal_length;  // a prime lens's, in mm; 0 for a zoom
  std::uint16_t extender_code;  // ZtaExtenderCode
  std::uint16_t version;       // of the lens's ZTA data in the camera
  std::uint16_t file_id;
  std::uint16_t lens_id_high;
  std::uint8_t unread[4];
};
static_assert(sizeof(ZtaListItem) == kZtaListItemSize, "a list item is 16 bytes");
static_assert(offsetof(ZtaListItem, version) == 6);
static_assert(offsetof(ZtaListItem, lens_id_high) == 10);
static_assert(offsetof(ZtaListItem, unread) == 12);

bool ReadZtaListHeader(ByteReader* in, ZtaListHeader* header);
void WriteZtaListHeader(const ZtaListHeader& header, SpanWriter* out);
bool ReadZtaListItem(ByteReader* in, ZtaListItem* item);
void WriteZtaListItem(const ZtaListItem& item, SpanWriter* out);

// An item naming a lens, its lens id split into the two halves.
ZtaListItem MakeZtaListItem(std::uint32_t lens_id, std::uint16_t focal_length, std::uint16_t extender_code,
                            std::uint16_t version, std::uint16_t file_id = 0);

// A list image of the items, its header's two count words both set to
// their number (so both readers agree on it).
std::vector<std::uint8_t> MakeZtaListImage(const std::vector<ZtaListItem>& items);

// The 3900 Ex adjust data's reading: the count is the u16 at byte 0, the
// items follow the header. Null data answers 96 with nothing read. The
// items are appended in order; one that does not lie wholly inside the
// data answers 96, the items before it kept.
DaxResult ReadZtaListFromFirstWord(const void* data, std::uint32_t size, std::vector<ZtaListItem>* items);

// The '.AUM' view: the list's header, held whole.
class CCameraAsymmetryUMListHeader {
 public:
  CCameraAsymmetryUMListHeader() : header_{} {}
  virtual ~CCameraAsymmetryUMListHeader() = default;
  // Copies 16 bytes in; fewer answer 100 and copy nothing.
  virtual DaxResult Read(const void* source, std::uint32_t size);
  virtual std::uint32_t GetSize() const { return kZtaListHeaderSize; }

  std::uint16_t GetItemCount() const { return header_.item_count; }
  const ZtaListHeader& Fields() const { return header_; }

 private:
  ZtaListHeader header_;
};

// One item of the list, held whole.
class CCameraAsymmetryUMListItem {
 public:
  CCameraAsymmetryUMListItem() : item_{} {}
  virtual ~CCameraAsymmetryUMListItem() = default;
  virtual std::uint32_t GetLensId() const { return (std::uint32_t{item_.lens_id_high} << 16) | item_.lens_id_low; }
  virtual std::uint16_t GetFocalLength() const { return item_.focal_length; }
  // The ZtaExtenderCode as the CameraExtenderCode of a block's entries.
  virtual std::uint16_t GetExtenderCode() const;
  virtual std::uint16_t GetVersion() const { return item_.version; }
  virtual std::uint16_t GetFileId() const { return item_.file_id; }
  // Copy 16 bytes in or out; fewer answer 100 and copy nothing.
  virtual DaxResult Read(const void* source, std::uint32_t size);
  virtual DaxResult Write(void* destination, std::uint32_t size) const;

  const ZtaListItem& Fields() const { return item_; }

 private:
  ZtaListItem item_;
};

// One list image as the '.AUM' reference reads it.
class DaxAsymmetryUMCamera {
 public:
  DaxAsymmetryUMCamera() = default;
  DaxAsymmetryUMCamera(const DaxAsymmetryUMCamera&) = delete;
  DaxAsymmetryUMCamera& operator=(const DaxAsymmetryUMCamera&) = delete;
  virtual ~DaxAsymmetryUMCamera() = default;

  // 100 when the data is shorter than the header or than 16 + 16 x its
  // count (the object unchanged); null data 96; without memory 3 (the
  // object unchanged). Otherwise the header and items are replaced; 0.
  virtual DaxResult Read(const void* data, std::uint32_t size);

  const CCameraAsymmetryUMListHeader& GetHeader() const { return header_; }
  std::size_t GetItemCount() const { return items_.size(); }
  const CCameraAsymmetryUMListItem& GetItem(std::size_t index) const { return *items_[index]; }

 private:
  CCameraAsymmetryUMListHeader header_;
  std::vector<std::unique_ptr<CCameraAsymmetryUMListItem>> items_;
};
