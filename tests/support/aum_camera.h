// A camera's images made from an '.AUM' reference's master records, for
// tests and benchmarks: the records a container entry can name, and a 3900
// camera's container listing some of them, each with a block of its own.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "interface/aum/lens_status_list.h"
#include "lensdata/camera/camera_block.h"
#include "lensdata/master/master_correction.h"
#include "tests/support/camera_containers.h"

namespace quvax::testing {

// Records of the master a camera container can name, each once by its
// name: lens data, no repeat, and no other record of its name.
inline std::vector<const DaxLensCorrectionData*> NameableRecords(const DaxAberrationCorrectionMaster& master) {
  std::map<std::string, int> named;
  for (const DaxLensCorrectionData& record : master.records) named[record.DisplayName()] += record.HeaderLensId() != 0;
  std::vector<const DaxLensCorrectionData*> records;
  for (const DaxLensCorrectionData& record : master.records) {
    if (record.HeaderLensId() != 0 && record.duplicate == 0 && named[record.DisplayName()] == 1) records.push_back(&record);
  }
  return records;
}

inline ContainerEntry EntryOf(const DaxLensCorrectionData& record, std::uint32_t block) {
  return {record.HeaderLensId(), static_cast<std::uint16_t>(MatchFocalLength(record)), MasterExtenderCode(record), block};
}

// Container of a 3900 camera listing count of these records from first on,
// each with a block of its own, then the extra entries (lenses the master
// may not know) on blocks of their own.
inline std::vector<std::uint8_t> ListingContainer(const std::vector<const DaxLensCorrectionData*>& records,
                                                  std::size_t first, std::size_t count,
                                                  const std::vector<ContainerEntry>& extra = {}) {
  const CameraGenerationLayout& layout = CameraLayoutOf(CameraGeneration::k3900);
  std::vector<ContainerEntry> entries;
  std::vector<ContainerBlock> blocks;
  for (std::size_t i = 0; i < count; ++i) {
    entries.push_back(EntryOf(*records[first + i], static_cast<std::uint32_t>(i)));
    blocks.push_back({records[first + i]->HeaderDataVersion(), static_cast<std::uint8_t>(i)});
  }
  for (ContainerEntry entry : extra) {
    entry.block = static_cast<std::uint32_t>(entries.size());
    entries.push_back(entry);
    blocks.push_back({7, static_cast<std::uint8_t>(0x80 + entries.size())});
  }
  return MakeContainer(MakeCameraBlockHeader(layout, 3900, 128), entries, blocks, layout.lens_block_capacity);
}

}  // namespace quvax::testing
