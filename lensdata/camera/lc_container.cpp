/*
 * Turns a camera correction-data block into a header, one item per entry in use and a matching
 * lens-block pointer, and copies single headers and entries back out. Read derives the entry and
 * set sizes from the header, checks the block's shape against the image size, and then fills items
 * and pointers in step, so one index serves both. The pointers lead into the object's own image
 * copy and last only until its next Read or its destruction.
 */
#include "lensdata/camera/lc_container.h"

#include <cstring>
#include <limits>
#include <new>

#include "framework/byte_order.h"

namespace {

// The reader is bounded by the entry's own size, not by size, so surplus bytes are ignored. Null
// is tested first: a null source with size 0 answers 96, not 100.
template <typename Entry>
DaxResult ReadEntry(const void* source, std::uint32_t size, Entry* entry) {
  if (source == nullptr) return kErrInvalidParameter;
  if (size < sizeof(Entry)) return kErrBufferTooSmall;
  ByteReader in(source, sizeof(Entry));
  ReadCameraEntry(&in, entry);
  return kDaxOk;
}

template <typename Entry>
DaxResult WriteEntry(const Entry& entry, void* destination, std::uint32_t size) {
  if (destination == nullptr) return kErrInvalidParameter;
  if (size < sizeof(Entry)) return kErrBufferTooSmall;
  SpanWriter out(destination, sizeof(Entry));
  WriteCameraEntry(entry, &out);
  return kDaxOk;
}

DaxResult CopyOut(const void* bytes, std::uint32_t count, void* destination, std::uint32_t size) {
  if (destination == nullptr) return kErrInvalidParameter;
  if (size < count) return kErrBufferTooSmall;
  std::memcpy(destination, bytes, count);
  return kDaxOk;
}

}  // namespace

DaxResult CCameraLCContainerHeader::Read(const void* source, std::uint32_t size) {
  if (source == nullptr) return kErrInvalidParameter;
  if (size < kCameraBlockHeaderSize) return kErrBufferTooSmall;
  ByteReader in(source, kCameraBlockHeaderSize);
  ReadCameraBlockHeader(&in, &header_);
  return kDaxOk;
}

DaxResult CCameraLCContainerHeader::Write(void* destination, std::uint32_t size) const {
  if (destination == nullptr) return kErrInvalidParameter;
  if (size < kCameraBlockHeaderSize) return kErrBufferTooSmall;
  SpanWriter out(destination, kCameraBlockHeaderSize);
  WriteCameraBlockHeader(header_, &out);
  return kDaxOk;
}

DaxResult CCameraCollectListItem3500::Read(const void* source, std::uint32_t size) {
  return ReadEntry(source, size, &entry_);
}
DaxResult CCameraCollectListItem3500::Write(void* destination, std::uint32_t size) const {
  return WriteEntry(entry_, destination, size);
}
DaxResult CCameraCollectListItem3900::Read(const void* source, std::uint32_t size) {
  return ReadEntry(source, size, &entry_);
}
DaxResult CCameraCollectListItem3900::Write(void* destination, std::uint32_t size) const {
  return WriteEntry(entry_, destination, size);
}

std::unique_ptr<CCameraCollectListItem> CreateCollectListItem(const CCameraLCContainerHeader& container) {
  if (CameraEntrySizeOf(container.Fields()) == kCameraEntrySize3900) {
    return std::unique_ptr<CCameraCollectListItem>(new (std::nothrow) CCameraCollectListItem3900);
  }
  return std::unique_ptr<CCameraCollectListItem>(new (std::nothrow) CCameraCollectListItem3500);
}

// Widened before multiplying, so the product is not cut to 32 bits. Unused slots count too:
// capacity 100 with 8-byte entries gives 800 even when three are in use.
std::uint64_t GetCollectListSize(const CCameraLCContainerHeader& container) {
  return std::uint64_t{container.Fields().entry_capacity} * CameraEntrySizeOf(container.Fields());
}

// HasImage looks only at image_, so emptying it is what makes the object report no container; the
// pointers into it must go at the same time.
void DaxAberrationCorrectionCamera::Clear() {
  image_.clear();
  image_.shrink_to_fit();
  header_ = CCameraLCContainerHeader();
  items_.clear();
  data_pointers_.clear();
  data_set_count_ = 0;
  lens_block_size_ = 0;
}

DaxResult DaxAberrationCorrectionCamera::Read(const void* data, std::uint32_t size) {
  // Clearing first means a refused read also drops the previous image. For the same reason data
  // must not point into this object's own image.
  Clear();
  if (data == nullptr || size < kCameraBlockHeaderSize) return kErrInvalidParameter;
  CCameraLCContainerHeader header;
  header.Read(data, size);
  const std::uint32_t entry_size = CameraEntrySizeOf(header.Fields());
  const std::uint32_t set_size = CameraLensBlockSizeOf(header.Fields());
  const CameraBlockShape shape = CameraBlockShapeOf(header.Fields(), entry_size, set_size);
  // Sets of size 0 cannot be counted; entries or a lens area beyond the
  // image would be read from outside the copy.
  if (set_size == 0 || !CameraEntriesInside(shape, size) || shape.lens_area_start > size) {
    return kErrInvalidParameter;
  }
  try {
    // The copy is complete before any pointer into it is taken, and image_ is not resized
    // afterwards, which keeps those pointers valid.
    image_.assign(static_cast<const std::uint8_t*>(data), static_cast<const std::uint8_t*>(data) + size);
    items_.reserve(shape.entries_in_use);
    data_pointers_.reserve(shape.entries_in_use);
    for (std::uint64_t i = 0; i < shape.entries_in_use; ++i) {
      std::unique_ptr<CCameraCollectListItem> item = CreateCollectListItem(header);
      // A null from the nothrow factory is turned into the exception the vectors raise, so both
      // kinds of memory failure end in the one cleanup below.
      if (item == nullptr) throw std::bad_alloc();
      item->Read(image_.data() + shape.entry_table_offset + i * entry_size, entry_size);
      std::uint64_t start = 0;
      // One pointer per entry, null for a block outside the image, so a
      // later entry never meets an earlier entry's block.
      data_pointers_.push_back(LocateCameraLensBlock(shape, item->GetOffset(), size, &start) ? image_.data() + start
                                                                                              : nullptr);
      items_.push_back(std::move(item));
    }
  } catch (const std::bad_alloc&) {
    Clear();
    return kErrNoMemory;
  }
  header_ = header;
  lens_block_size_ = set_size;
  // Cannot wrap below zero, because a lens area starting past size was refused above.
  const std::uint64_t area = size - shape.lens_area_start;
  // Rounds up, so a partly present last block counts: an area of 2000 bytes with sets of 880 gives
  // 2 and a remainder of 240, hence 3.
  const std::uint64_t sets = area / set_size + (area % set_size != 0 ? 1 : 0);
  // The clamp matters only for tiny sets: with a set size of 1, a 32-bit area can exceed the
  // signed maximum of 2147483647.
  data_set_count_ = static_cast<std::int32_t>(
      sets < static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max()) ? sets
                                                                                    : std::numeric_limits<std::int32_t>::max());
  return kDaxOk;
}

DaxResult DaxAberrationCorrectionCamera::Write(void*, std::uint32_t) { return kDaxOk; }

std::uint64_t DaxAberrationCorrectionCamera::GetImageSize() const {
  if (!HasImage()) return 0;
  // Computed from the capacity and the rounded-up set count, so it can differ from the length of
  // the copy held: capacity 10 with 8-byte entries and 3 sets of 880 give 48 + 80 + 2640 = 2768.
  return kCameraBlockHeaderSize + GetCollectListSize(header_) +
         static_cast<std::uint64_t>(data_set_count_) * lens_block_size_;
}

DaxResult CCameraLensDataHeader::Write(void* destination, std::uint32_t size) const {
  return CopyOut(bytes_, sizeof bytes_, destination, size);
}
