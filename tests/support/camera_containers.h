// Camera container images (LC containers and ZTA lists) for tests, written
// with the camera block codec: a header, entries in the form the header
// chooses, and lens blocks whose header carries a data version and whose
// tables are a fill byte, so blocks tell apart.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/byte_order.h"
#include "lensdata/camera/camera_block.h"
#include "lensdata/camera/zta_list.h"
#include "lensdata/master/master_file.h"

namespace quvax::testing {

struct ContainerEntry {
  std::uint32_t lens_id;
  std::uint16_t focal_length = 0;
  std::uint16_t extender_code = 0xFF;  // none
  std::uint32_t block = 0;             // the lens block's index in the data area
  std::uint16_t flag80 = 0;
  std::uint32_t raw_offset = 0xFFFFFFFF;  // when set, the entry's offset as stored (block is not used)
};

struct ContainerBlock {
  std::uint16_t data_version = 10;
  std::uint8_t fill = 0;  // every byte behind the lens data header
};

// A small header of the 3900 form: capacity entries, blocks of a lens data
// header, the open F-number block and the distortion table (272 bytes).
inline CameraBlockHeader SmallHeader3900(std::uint16_t capacity) {
  CameraBlockHeader header{};
  header.version = kCameraFormatVersion3900;
  header.entry_table_offset = kCameraEntryTableOffset;
  header.entry_capacity = capacity;
  header.part_sizes[kCameraPartLensHeader] = kCameraLensHeaderSize;
  header.part_sizes[kCameraPartOpenFNumber] = kCameraOpenFNumberSize;
  header.part_sizes[kCameraPartDistortion] = kCameraDistortionSize;
  return header;
}

// The image: header, entries (entries_in_use as the header says, or their
// number when it says 0), then sets lens blocks, the given ones first.
inline std::vector<std::uint8_t> MakeContainer(CameraBlockHeader header, const std::vector<ContainerEntry>& entries,
                                               const std::vector<ContainerBlock>& blocks, std::uint32_t sets) {
  if (header.entries_in_use == 0) header.entries_in_use = static_cast<std::uint16_t>(entries.size());
  const std::uint64_t entry_size = CameraEntrySizeOf(header);
  const std::uint64_t block_size = CameraLensBlockSizeOf(header);
  const std::uint64_t area = header.entry_table_offset + header.entry_capacity * entry_size;
  std::vector<std::uint8_t> image(static_cast<std::size_t>(area + sets * block_size));
  SpanWriter out(image.data(), image.size());
  WriteCameraBlockHeader(header, &out);
  out.Seek(header.entry_table_offset);
  for (const ContainerEntry& e : entries) {
    const std::uint32_t offset =
        e.raw_offset != 0xFFFFFFFF ? e.raw_offset : static_cast<std::uint32_t>(e.block * block_size);
    if (entry_size == kCameraEntrySize3900) {
      WriteCameraEntry(CameraEntry3900{static_cast<std::uint16_t>(e.lens_id), e.focal_length, e.extender_code,
                                       e.flag80, static_cast<std::uint16_t>(e.lens_id >> 16), 0, offset},
                       &out);
    } else {
      WriteCameraEntry(CameraEntry3500{static_cast<std::uint16_t>(e.lens_id), e.focal_length, offset}, &out);
    }
  }
  for (std::size_t k = 0; k < blocks.size() && k < sets; ++k) {
    const std::uint64_t at = area + k * block_size;
    for (std::uint64_t i = kCameraLensHeaderSize; i < block_size; ++i) image[at + i] = blocks[k].fill;
    LensDataHeaderFields fields{};
    fields.data_version = blocks[k].data_version;
    std::vector<std::uint8_t> head;
    ByteWriter writer(&head, kLittleEndian);
    WriteLensDataHeader(&writer, fields);
    for (std::size_t i = 0; i < head.size() && i < block_size; ++i) image[at + i] = head[i];
  }
  return image;
}

// An item of the camera's ZTA list, the arguments in the order tests use most.
inline ZtaListItem ZtaItem(std::uint32_t lens_id, std::uint16_t focal_length, std::uint16_t version,
                           std::uint16_t extender_code = 0) {
  return MakeZtaListItem(lens_id, focal_length, extender_code, version);
}

}  // namespace quvax::testing
