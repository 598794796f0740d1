#include "tools/store/store_file.h"

#include "lensdata/scrambler.h"
#include "lensdata/store_paths.h"

namespace quvax::store {

void ScrambleWhole(std::vector<std::uint8_t>* bytes) {
  CScrambler().Scramble(bytes->data(), static_cast<std::int32_t>(bytes->size()));
}

std::vector<std::uint8_t> MakeLensStore(const LensRecordList& records) {
  std::vector<std::uint8_t> file(kLensStoreHeaderSize, 0);
  for (const LensDictionaryRecord& record : records) WriteLensDictionaryRecord(record, &file);
  CScrambler().Scramble(file.data() + kLensStoreHeaderSize,
                        static_cast<std::int32_t>(file.size() - kLensStoreHeaderSize));
  return file;
}

bool ReadLensStore(std::vector<std::uint8_t> file, LensRecordList* records) {
  const auto size = static_cast<std::uint32_t>(file.size());
  return DecodeLensStore(&file, size, records);
}

}  // namespace quvax::store
