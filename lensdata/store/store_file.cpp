#include "lensdata/store/store_file.h"

#include <cstdio>

#include "lensdata/store/scrambler.h"
#include "lensdata/store/store_paths.h"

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

std::string FormatLensText(const LensRecordList& records) {
  std::string text;
  for (const LensDictionaryRecord& r : records) {
    // Measured first: a stored F-number may print with hundreds of digits.
    auto print = [&r](char* out, std::size_t size) {
      return std::snprintf(out, size, "0x%04X,%u,%u,0x%08X,%.1f,%.63s,%u,%u\n", r.lens_id, r.tele_end, r.wide_end,
                           r.flags, r.open_fnumber, r.name, r.data_code, r.data_version);
    };
    const int length = print(nullptr, 0);
    if (length <= 0) continue;
    std::string line(static_cast<std::size_t>(length) + 1, '\0');
    print(line.data(), line.size());
    line.pop_back();
    text += line;
  }
  return text;
}

}  // namespace quvax::store
