#include "interface/aum/camera_image_builder.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <optional>

#include "framework/byte_order.h"
#include "interface/aum/aum_parser.h"
#include "interface/aum/lens_status_list.h"

namespace {

template <typename Table>
DaxResult CopyTable(const Table& table, std::uint32_t declared, std::uint8_t* slot) {
  if (declared == Table::kSize) return table.Get(slot, declared);
  // A size other than the table's: as much of it as the slot takes, the rest zero.
  std::uint8_t whole[Table::kSize];
  table.Get(whole, sizeof whole);
  const std::uint32_t copied = std::min(declared, Table::kSize);
  std::memcpy(slot, whole, copied);
  std::memset(slot + copied, 0, declared - copied);
  return kErrBufferTooSmall;
}

std::uint32_t DeclaredTablesSize(const CameraBlockHeader& header) {
  return std::uint32_t{header.part_sizes[kCameraPartIllumination]} + header.part_sizes[kCameraPartOpenFNumber] +
         header.part_sizes[kCameraPartDistortion] + header.part_sizes[kCameraPartChromatic];
}

}  // namespace

bool LensBlocksHoldTables(const CameraBlockHeader& header) {
  return kCameraLensHeaderSize + DeclaredTablesSize(header) <= CameraLensBlockSizeOf(header);
}

DaxResult MakeMasterLensBlock(const DaxLensCorrectionData& record, const CameraBlockHeader& header,
                              std::uint8_t* block) {
  // Blocks of 8-byte entries carry no lens id: their entries do.
  const bool ids_in_block = CameraEntrySizeOf(header) == kCameraEntrySize3900;
  const std::uint16_t* values = record.header.values;
  const std::uint8_t* bytes = record.header.bytes;  // header bytes 16 to 31
  LensDataHeaderFields fields{};
  fields.lens_id = ids_in_block ? values[0] : 0;
  fields.data_version = values[1];
  SetFocalEnds(&fields, FocalEnds{values[2], values[3] != 0 ? values[3] : values[2]}, FocalOrder::kWideFirst);
  fields.word4 = values[4];
  fields.lens_id_high = ids_in_block ? values[6] : 0;
  // The camera's two words of 16 and 17 stay 0; the masks and the
  // extender generation are the master's.
  fields.correction_available = bytes[2];
  fields.correction_on = bytes[3];
  fields.extender_generation = bytes[4];
  std::vector<std::uint8_t> head;
  head.reserve(kCameraLensHeaderSize);
  ByteWriter head_writer(&head, kLittleEndian);
  WriteLensDataHeader(&head_writer, fields);
  std::memcpy(block, head.data(), kCameraLensHeaderSize);

  DaxResult result = kDaxOk;
  std::uint32_t at = kCameraLensHeaderSize;
  const auto put = [&](auto& table, std::size_t part) {
    const std::uint32_t declared = header.part_sizes[part];
    if (declared == 0) return;
    if (CopyTable(table, declared, block + at) != kDaxOk) result = kErrBufferTooSmall;
    at += declared;
  };
  put(record.Tables().illumination, kCameraPartIllumination);
  put(record.Tables().open_fnumber, kCameraPartOpenFNumber);
  put(record.Tables().distortion, kCameraPartDistortion);
  put(record.Tables().chromatic, kCameraPartChromatic);
  std::memset(block + at, 0, CameraLensBlockSizeOf(header) - at);
  return result;
}

DaxResult DaxAsymmetryUMParser::SetCameraContainerB(const void* data, std::uint32_t size) {
  auto container = std::make_unique<DaxAberrationCorrectionCamera>();
  const DaxResult read = container->Read(data, size);
  // No memory to read the image is no verdict on it: the host hears so, and
  // the container B given before stays, as for every failure for memory.
  if (read == kErrNoMemory) return read;
  std::vector<std::uint32_t> carried;
  if (read == kDaxOk) {
    for (std::size_t i = 0; i < UsableEntryCount(*container); ++i) {
      if (EntryLensBlock(*container, i) == nullptr) continue;
      if (FindMasterRecordOf(container->GetItem(i)) == nullptr) carried.push_back(static_cast<std::uint32_t>(i));
    }
  } else {
    // An image the reader refuses leaves no container B at all.
    container.reset();
  }
  container_b_ = std::move(container);
  carried_over_ = std::move(carried);
  // The image is built on demand (BuildCameraCorrectionImage): no property
  // hands it to the host.
  return kDaxOk;
}

void DaxAsymmetryUMParser::CollectWriteIndices(std::vector<std::uint32_t>* indices) {
  indices->clear();
  const auto add_named = [&](const std::string& name) {
    const std::vector<std::uint32_t>& named = WithLensIdNamed(name);
    indices->insert(indices->end(), named.begin(), named.end());
  };
  if (container_b_ != nullptr) {
    for (std::size_t i = 0; i < UsableEntryCount(*container_b_); ++i) {
      if (EntryLensBlock(*container_b_, i) == nullptr) continue;
      if (const DaxLensCorrectionData* record = FindMasterRecordOf(container_b_->GetItem(i))) {
        add_named(record->DisplayName());
      }
    }
  }
  for (const std::uint32_t row : a_current_rows_) {
    const LensStatusRecord& status = lens_status_[row];
    add_named(std::string(status.name, strnlen(status.name, sizeof status.name)));
  }
  std::sort(indices->begin(), indices->end());
  indices->erase(std::unique(indices->begin(), indices->end()), indices->end());
}

DaxResult DaxAsymmetryUMParser::BuildCameraCorrectionImage(std::vector<std::uint8_t>* image) {
  const DaxAberrationCorrectionCamera* b = container_b_.get();
  if (b == nullptr) return kErrNoContainer;
  const CameraBlockHeader& source = b->GetHeader().Fields();
  const std::uint64_t image_size = b->GetImageSize();
  std::vector<std::uint8_t> out;
  std::vector<std::uint32_t> write;
  try {
    if (image_size > out.max_size()) return kErrNoMemory;
    out.assign(static_cast<std::size_t>(image_size), 0);
    CollectWriteIndices(&write);
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }

  const bool blocks_hold = LensBlocksHoldTables(source);
  const std::size_t master_entries = blocks_hold ? write.size() : 0;
  const std::size_t capacity = source.entry_capacity;
  CCameraLCContainerHeader header = b->GetHeader();
  header.Fields().entries_in_use = static_cast<std::uint16_t>(std::min(carried_over_.size() + master_entries, capacity));
  // The entries follow the header, as the image is laid out here, whatever B's header said.
  header.Fields().entry_table_offset = kCameraEntryTableOffset;
  header.Write(out.data(), static_cast<std::uint32_t>(out.size()));

  const std::size_t entry_size = CameraEntrySizeOf(source);
  const std::size_t data_start = kCameraBlockHeaderSize + capacity * entry_size;
  const std::size_t block_size = b->GetLensBlockSize();
  std::size_t entry_at = kCameraBlockHeaderSize;
  std::size_t data_at = data_start;
  std::size_t entries = 0;
  const auto room_for_block = [&] { return block_size <= out.size() - data_at; };
  const auto put_entry = [&](CCameraCollectListItem& entry, std::size_t block_at) {
    entry.SetOffset(static_cast<std::uint32_t>(block_at - data_start));
    entry.Write(out.data() + entry_at, static_cast<std::uint32_t>(entry_size));
    entry_at += entry_size;
    ++entries;
  };
  const auto finish = [&](DaxResult code) {
    *image = std::move(out);
    return code;
  };

  for (const std::uint32_t index : carried_over_) {
    // Entries never reach into the data area, nor blocks past the image.
    if (entries == capacity || !room_for_block()) return finish(kErrNoMemory);
    std::memcpy(out.data() + data_at, b->GetDataPointer(index), block_size);
    const std::unique_ptr<CCameraCollectListItem> entry = CreateCollectListItem(header);
    if (entry == nullptr) return finish(kErrNoMemory);
    std::uint8_t raw[kCameraEntrySize3900];
    b->GetItem(index).Write(raw, sizeof raw);
    entry->Read(raw, sizeof raw);
    put_entry(*entry, data_at);
    data_at += block_size;
  }
  if (write.empty()) return finish(kDaxOk);
  if (!blocks_hold) return finish(kErrBufferTooSmall);

  DaxResult result = kDaxOk;
  // Each block is made where it would be written; one equal to the block
  // before is shared instead, and its bytes go back to zero unless the next
  // block covers them. Only where no room is left is a block made aside.
  std::vector<std::uint8_t> aside;
  std::optional<std::size_t> last_block;
  bool stale = false;
  const auto done = [&](DaxResult code) {
    if (stale) std::memset(out.data() + data_at, 0, block_size);
    return finish(code);
  };
  for (const std::uint32_t index : write) {
    if (entries == capacity) return done(kErrNoMemory);
    const DaxLensCorrectionData& record = master_.records[index];
    const bool room = room_for_block();
    if (!room && aside.empty()) {
      try {
        aside.resize(block_size);
      } catch (const std::bad_alloc&) {
        return done(kErrNoMemory);
      }
    }
    std::uint8_t* const block = room ? out.data() + data_at : aside.data();
    if (MakeMasterLensBlock(record, source, block) != kDaxOk) result = kErrBufferTooSmall;
    std::size_t block_at = 0;
    // Shared only with the block written just before, when they differ in the lens id low half at most.
    if (last_block && std::memcmp(block + 2, out.data() + *last_block + 2, block_size - 2) == 0) {
      block_at = *last_block;
      stale = room;
    } else {
      if (!room) return done(kErrNoMemory);
      block_at = data_at;
      last_block = data_at;
      data_at += block_size;
      stale = false;
    }
    const std::unique_ptr<CCameraCollectListItem> entry = CreateCollectListItem(header);
    if (entry == nullptr) return done(kErrNoMemory);
    entry->SetLensId(record.dictionary.lens_id);
    entry->SetFocalLength(static_cast<std::uint16_t>(MatchFocalLength(record)));
    entry->SetExtenderCode(MasterExtenderCode(record));
    entry->SetFlag80(static_cast<std::uint16_t>((record.dictionary.flags >> 7) & 1));
    put_entry(*entry, block_at);
  }
  return done(result);
}
