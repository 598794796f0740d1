// Fuzz target: the camera's ZTA list, read both ways. The '.AUM' reader
// takes its count from byte 2 and accepts the whole list or changes
// nothing; the 3900 Ex reading takes it from byte 0 and keeps the items
// before a short one. Every item kept equals its 16 bytes of the input.
#include <cstring>

#include "fuzz/support/fuzz_support.h"
#include "lensdata/camera/zta_list.h"

namespace {

ZtaListItem Item(std::uint16_t id, std::uint16_t code, std::uint16_t version) {
  ZtaListItem item{};
  item.lens_id_low = id;
  item.extender_code = code;
  item.version = version;
  item.file_id = static_cast<std::uint16_t>(id + 1);
  return item;
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  std::vector<std::uint8_t> shorter = MakeZtaListImage({Item(1, 0, 1), Item(2, 4, 9)});
  shorter.pop_back();
  return {
      {"three-items", MakeZtaListImage({Item(0x1234, 1, 7), Item(0x0456, 0, 3), Item(0x0789, 4, 15)})},
      {"empty", MakeZtaListImage({})},
      {"one-byte-short", shorter},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size > 0xFFFFFFFFu) return 0;
  const std::vector<std::uint8_t> list(data, data + size);
  const auto length = static_cast<std::uint32_t>(size);

  DaxAsymmetryUMCamera um;
  const std::vector<std::uint8_t> before = MakeZtaListImage({Item(7, 3, 1)});
  QUVAX_FUZZ_CHECK(um.Read(before.data(), static_cast<std::uint32_t>(before.size())) == 0);
  const DaxResult result = um.Read(list.data(), length);
  const std::uint64_t count = size >= 4 ? (data[2] | data[3] << 8) : 0;
  if (result == 0) {
    QUVAX_FUZZ_CHECK(16 + 16 * count <= size && um.GetItemCount() == count);
  } else {
    // An empty input comes without a buffer at all.
    QUVAX_FUZZ_CHECK(list.data() == nullptr ? result == 96 : result == 100 && (size < 16 || 16 + 16 * count > size));
    QUVAX_FUZZ_CHECK(um.GetItemCount() == 1 && um.GetItem(0).GetLensId() == 7);
  }
  for (std::size_t i = 0; result == 0 && i < um.GetItemCount(); ++i) {
    std::uint8_t raw[16];
    QUVAX_FUZZ_CHECK(um.GetItem(i).Write(raw, sizeof raw) == 0);
    QUVAX_FUZZ_CHECK(std::memcmp(raw, data + 16 + 16 * i, 16) == 0);
  }

  std::vector<ZtaListItem> items;
  const DaxResult first = ReadZtaListFromFirstWord(list.data(), length, &items);
  const std::uint64_t declared = size >= 2 ? (data[0] | data[1] << 8) : 0;
  const std::uint64_t whole = size >= 16 ? (size - 16) / 16 : 0;
  QUVAX_FUZZ_CHECK(items.size() == (declared < whole ? declared : whole));
  QUVAX_FUZZ_CHECK((first == 0) == (size >= 2 && declared <= whole));
  for (std::size_t i = 0; i < items.size(); ++i) {
    std::vector<std::uint8_t> one = MakeZtaListImage({items[i]});
    QUVAX_FUZZ_CHECK(std::memcmp(one.data() + 16, data + 16 + 16 * i, 16) == 0);
  }
  return 0;
}
