/*
 * Converts the camera's ZTA list between raw bytes and structures: a header followed by fixed-size
 * items. The field helpers walk the stored order, so each read and write pair must keep the same
 * sequence. ReadZtaListFromFirstWord appends to a caller's vector as it goes, while
 * DaxAsymmetryUMCamera checks the whole length first and replaces its own list only after every
 * item has been built.
 */
#include "lensdata/camera/zta_list.h"

#include <new>

#include "framework/byte_order.h"
#include "lensdata/camera/extender_codes.h"

bool ReadZtaListHeader(ByteReader* in, ZtaListHeader* header) {
  header->first_word = in->U16();
  header->item_count = in->U16();
  // These bytes are carried along uninterpreted, so a header that is read and written again keeps
  // them.
  in->Bytes(header->unread, sizeof header->unread);
  return in->ok();
}

void WriteZtaListHeader(const ZtaListHeader& header, SpanWriter* out) {
  out->U16(header.first_word);
  out->U16(header.item_count);
  out->Bytes(header.unread, sizeof header.unread);
}

bool ReadZtaListItem(ByteReader* in, ZtaListItem* item) {
  item->lens_id_low = in->U16();
  item->focal_length = in->U16();
  item->extender_code = in->U16();
  item->version = in->U16();
  item->file_id = in->U16();
  // The high half of the lens id is stored apart from the low half, after the file id; moving this
  // read would shift the fields around it.
  item->lens_id_high = in->U16();
  in->Bytes(item->unread, sizeof item->unread);
  return in->ok();
}

void WriteZtaListItem(const ZtaListItem& item, SpanWriter* out) {
  out->U16(item.lens_id_low);
  out->U16(item.focal_length);
  out->U16(item.extender_code);
  out->U16(item.version);
  out->U16(item.file_id);
  out->U16(item.lens_id_high);
  out->Bytes(item.unread, sizeof item.unread);
}

ZtaListItem MakeZtaListItem(std::uint32_t lens_id, std::uint16_t focal_length, std::uint16_t extender_code,
                            std::uint16_t version, std::uint16_t file_id) {
  // Zeroes the unread bytes, which no parameter supplies. The id is then split: 0x00012345 becomes
  // low 0x2345 and high 0x0001.
  ZtaListItem item{};
  item.lens_id_low = static_cast<std::uint16_t>(lens_id);
  item.lens_id_high = static_cast<std::uint16_t>(lens_id >> 16);
  item.focal_length = focal_length;
  item.extender_code = extender_code;
  item.version = version;
  item.file_id = file_id;
  return item;
}

std::vector<std::uint8_t> MakeZtaListImage(const std::vector<ZtaListItem>& items) {
  std::vector<std::uint8_t> image(kZtaListHeaderSize + items.size() * kZtaListItemSize);
  SpanWriter out(image.data(), image.size());
  ZtaListHeader header{};
  // Both words carry the count, so a reader that goes by either one finds the same number of
  // items. They are 16 bits wide, which makes the count exact up to 65535 items.
  header.first_word = header.item_count = static_cast<std::uint16_t>(items.size());
  WriteZtaListHeader(header, &out);
  for (const ZtaListItem& item : items) WriteZtaListItem(item, &out);
  return image;
}

DaxResult ReadZtaListFromFirstWord(const void* data, std::uint32_t size, std::vector<ZtaListItem>* items) {
  if (data == nullptr) return kErrInvalidParameter;
  ByteReader in(data, size);
  const std::uint16_t count = in.U16();
  if (!in.ok()) return kErrInvalidParameter;
  in.Seek(kZtaListHeaderSize);  // fails, with the first item, on a shorter list
  // A count of 0 skips the loop, so input holding little more than a zero first word is accepted
  // as an empty list.
  for (std::uint32_t i = 0; i < count; ++i) {
    ZtaListItem item;
    if (!ReadZtaListItem(&in, &item)) return kErrInvalidParameter;
    // Appends behind whatever the vector already holds; items read before a failure stay in it.
    items->push_back(item);
  }
  return kDaxOk;
}

DaxResult CCameraAsymmetryUMListHeader::Read(const void* source, std::uint32_t size) {
  if (source == nullptr) return kErrInvalidParameter;
  if (size < kZtaListHeaderSize) return kErrBufferTooSmall;
  ByteReader in(source, kZtaListHeaderSize);
  ReadZtaListHeader(&in, &header_);
  return kDaxOk;
}

std::uint16_t CCameraAsymmetryUMListItem::GetExtenderCode() const {
  // Converted only on the way out: item_ keeps the stored ZTA code, and Write puts that one back.
  return CameraExtenderCodeFromZta(item_.extender_code);
}

DaxResult CCameraAsymmetryUMListItem::Read(const void* source, std::uint32_t size) {
  if (source == nullptr) return kErrInvalidParameter;
  if (size < kZtaListItemSize) return kErrBufferTooSmall;
  ByteReader in(source, kZtaListItemSize);
  ReadZtaListItem(&in, &item_);
  return kDaxOk;
}

DaxResult CCameraAsymmetryUMListItem::Write(void* destination, std::uint32_t size) const {
  if (destination == nullptr) return kErrInvalidParameter;
  if (size < kZtaListItemSize) return kErrBufferTooSmall;
  SpanWriter out(destination, kZtaListItemSize);
  WriteZtaListItem(item_, &out);
  return kDaxOk;
}

DaxResult DaxAsymmetryUMCamera::Read(const void* data, std::uint32_t size) {
  if (data == nullptr) return kErrInvalidParameter;
  CCameraAsymmetryUMListHeader header;
  if (header.Read(data, size) != kDaxOk) return kErrBufferTooSmall;
  const std::uint64_t count = header.GetItemCount();
  // The 64-bit count keeps this sum from wrapping. Once it passes, each item read below lies
  // inside data; bytes after the last item are ignored.
  if (kZtaListHeaderSize + count * kZtaListItemSize > size) return kErrBufferTooSmall;
  // Built in a local vector, so running out of memory halfway leaves the previous list untouched.
  std::vector<std::unique_ptr<CCameraAsymmetryUMListItem>> items;
  try {
    items.reserve(count);
    const auto* p = static_cast<const std::uint8_t*>(data) + kZtaListHeaderSize;
    for (std::uint64_t i = 0; i < count; ++i, p += kZtaListItemSize) {
      std::unique_ptr<CCameraAsymmetryUMListItem> item(new CCameraAsymmetryUMListItem);
      item->Read(p, kZtaListItemSize);
      items.push_back(std::move(item));
    }
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  // Nothing below can refuse the list any more, so header and items change together.
  header_ = header;
  items_ = std::move(items);
  return kDaxOk;
}
