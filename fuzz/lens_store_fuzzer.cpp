// Fuzz target: the dictionary store file (".000L.bin") decoded from memory,
// once as a read that delivered the whole file and once as one that
// delivered only part of it.
#include <cstring>

#include "framework/byte_order.h"
#include "fuzz/support/fuzz_support.h"
#include "lensdata/dictionary/lens_dictionary.h"
#include "lensdata/store/store_paths.h"
#include "lensdata/store/store_file.h"

namespace {

using quvax::fuzz::Seed;
using quvax::fuzz::SeedList;

void Decode(const std::uint8_t* data, std::size_t size, std::uint32_t delivered) {
  // An exact copy on the heap: a read past its end is caught.
  std::vector<std::uint8_t> file(data, data + size);
  LensRecordList records;
  const bool read = DecodeLensStore(&file, delivered, &records);
  QUVAX_FUZZ_CHECK(read == (size >= kLensStoreHeaderSize));
  const std::uint64_t reach = std::min<std::uint64_t>(delivered, size);
  const std::uint64_t body = reach > kLensStoreHeaderSize ? reach - kLensStoreHeaderSize : 0;
  QUVAX_FUZZ_CHECK(records.size() == body / kLensDictionaryRecordSize);
  for (const LensDictionaryRecord& r : records) QUVAX_FUZZ_CHECK(std::memchr(r.name, 0, sizeof r.name) != nullptr);
  if (records.empty()) return;
  // Written back as a store file and read again, the records come back unchanged.
  LensRecordList again;
  QUVAX_FUZZ_CHECK(quvax::store::ReadLensStore(quvax::store::MakeLensStore(records), &again));
  QUVAX_FUZZ_CHECK(quvax::fuzz::SameRecords(records, again));
}

// The header's first four bytes (which the reader skips) as the count a short read delivered.
std::vector<std::uint8_t> WithDelivered(std::vector<std::uint8_t> file, std::uint32_t delivered) {
  std::vector<std::uint8_t> count;
  ByteWriter(&count).U32(delivered);
  std::copy(count.begin(), count.end(), file.begin());
  return file;
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  using quvax::store::MakeLensStore;
  const std::vector<std::uint8_t> builtin = MakeLensStore(BuiltinRecords(6));
  // The records followed by a rest that is no whole record, scrambled with the body.
  std::vector<std::uint8_t> body(builtin.begin() + kLensStoreHeaderSize, builtin.end());
  quvax::store::ScrambleWhole(&body);
  body.insert(body.end(), 50, 0xEE);
  quvax::store::ScrambleWhole(&body);
  std::vector<std::uint8_t> with_rest(kLensStoreHeaderSize, 0);
  with_rest.insert(with_rest.end(), body.begin(), body.end());
  LensRecordList unterminated = BuiltinRecords(1);
  std::memset(unterminated[0].name, 'N', sizeof unterminated[0].name);
  return {
      {"header-only", std::vector<std::uint8_t>(kLensStoreHeaderSize, 0)},
      {"shorter-than-header", std::vector<std::uint8_t>(10, 0x41)},
      {"builtin-6", builtin},
      {"builtin-6-with-rest", with_rest},
      {"short-read", WithDelivered(builtin, kLensStoreHeaderSize + kLensDictionaryRecordSize + 100)},
      {"unterminated-name", MakeLensStore(unterminated)},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Decode(data, size, static_cast<std::uint32_t>(size));
  if (size >= 4) Decode(data, size, ByteReader(data, size).U32());
  return 0;
}
