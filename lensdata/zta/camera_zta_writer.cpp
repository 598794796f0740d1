#include "lensdata/zta/camera_zta_writer.h"

#include <new>

#include "framework/byte_order.h"
#include "framework/whole_file.h"

namespace {

void WriteZtaHeader(const ZtaTargetHeader& h, ByteWriter* out) {
  for (std::uint16_t word : {h.camera_lens_id, h.version, h.lens_id, h.prime_focal_length, h.extender_code, h.item_count}) {
    out->U16(word);
  }
  out->U32(h.total_size);
  out->U32(h.header_size);
  out->Zeros(sizeof h.reserved);
}

void WriteZtaItemHeader(const ZtaTargetItem& item, ByteWriter* out) {
  for (std::uint16_t word : {item.item_code, item.tele_end, item.wide_end, item.value_8, item.value_9, item.value_10}) {
    out->U16(word);
  }
  out->U32(item.header_size);
  out->U32(item.table_size);
  out->U32(item.grid_size);
  for (std::uint16_t word : {item.word_24, item.grid_parameter, item.grid_edge, item.plane_count, item.count_a,
                             item.count_b, item.rows_b, item.count_c, item.rows_c, item.second_entry}) {
    out->U16(word);
  }
  for (std::uint16_t value : item.values) out->U16(value);
  out->Zeros(sizeof item.reserved);
}

void WriteZtaTables(const ZtaTargetSlot& slot, ByteWriter* out) {
  for (const auto* table : {&slot.table_a, &slot.table_b, &slot.table_c}) out->U32s(table->data(), table->size());
}

void WriteZtaGridData(const ZtaTargetSlot& slot, ByteWriter* out) {
  out->U16s(slot.grid.data(), slot.grid.size());
}

void WriteZtaTrailer(const ZtaTargetImage& target, ByteWriter* out) { out->U32(target.end_mark); }

}  // namespace

void SerializeZtaTarget(const ZtaTargetImage& target, std::vector<std::uint8_t>* out) {
  out->clear();
  out->reserve(target.header.total_size);
  ByteWriter big(out, kBigEndian);
  ByteWriter little(out, kLittleEndian);
  WriteZtaHeader(target.header, &big);
  for (std::uint32_t k = 0; k < target.header.item_count && k < target.slots.size(); ++k) {
    const ZtaTargetSlot& slot = target.slots[k];
    WriteZtaItemHeader(slot.item, &big);
    WriteZtaTables(slot, &big);
    WriteZtaGridData(slot, &little);
  }
  WriteZtaTrailer(target, &big);
}

DaxResult WriteZtaTarget(const char* path, const ZtaTargetImage& target) {
  if (path == nullptr) return kErrInvalidParameter;
  std::vector<std::uint8_t> bytes;
  try {
    SerializeZtaTarget(target, &bytes);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  return WriteWholeFile(path, bytes.data(), bytes.size());
}
