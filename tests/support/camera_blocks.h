// Camera correction-data blocks for tests, written with the block codec:
// a header and entries at their places, the rest zero (or a fill byte).
#pragma once

#include <cstdint>
#include <vector>

#include "framework/byte_order.h"
#include "lensdata/camera/camera_block.h"

namespace quvax::testing {

// An image of size bytes (fill elsewhere) with the header at 0 and the
// entries from its entry-table offset on.
template <typename Entry>
std::vector<std::uint8_t> MakeBlockImage(const CameraBlockHeader& header, const std::vector<Entry>& entries,
                                         std::uint64_t size, std::uint8_t fill = 0) {
  std::vector<std::uint8_t> image(static_cast<std::size_t>(size), fill);
  SpanWriter out(image.data(), image.size());
  WriteCameraBlockHeader(header, &out);
  out.Seek(header.entry_table_offset);
  for (const Entry& entry : entries) WriteCameraEntry(entry, &out);
  return image;
}

// The header a generation's writer starts from, with entries in use.
inline CameraBlockHeader GenerationHeader(CameraGeneration generation, std::uint16_t version,
                                          std::uint16_t in_use = 0) {
  const CameraGenerationLayout& layout = CameraLayoutOf(generation);
  CameraBlockHeader header =
      MakeCameraBlockHeader(layout, version, static_cast<std::uint16_t>(layout.entry_capacity));
  header.entries_in_use = in_use;
  return header;
}

// The header and the entry at index of a block image.
inline CameraBlockHeader HeaderOf(const std::vector<std::uint8_t>& block) {
  ByteReader in(block.data(), block.size());
  CameraBlockHeader header{};
  ReadCameraBlockHeader(&in, &header);
  return header;
}

template <typename Entry>
Entry EntryAt(const std::vector<std::uint8_t>& block, std::size_t index) {
  ByteReader in(block.data(), block.size());
  in.Seek(kCameraEntryTableOffset + index * sizeof(Entry));
  Entry entry{};
  ReadCameraEntry(&in, &entry);
  return entry;
}

}  // namespace quvax::testing
