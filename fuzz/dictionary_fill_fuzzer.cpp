// Fuzz target: the dictionary filled through its files, ".000L.bin" and
// "LensDictionary.txt", written under a temporary data root. Whatever the
// files hold, the dictionary is what the readers make of the same bytes in
// memory: the text form when it exists, else the store file, else the
// built-in records.
//
// Input: one byte of which files to write (bit 0 the store file, bit 1 the
// text form); with both, a 16-bit little-endian length of the store file's
// part follows; the rest is the files' bytes.
#include "framework/byte_order.h"
#include "fuzz/support/fuzz_support.h"
#include "lensdata/dictionary/lens_dictionary_text.h"
#include "lensdata/store/store_paths.h"
#include "lensdata/store/store_file.h"

namespace {

constexpr std::uint8_t kStore = 1;
constexpr std::uint8_t kText = 2;

using FileBytes = std::vector<std::uint8_t>;

FileBytes Input(std::uint8_t files, const FileBytes& store, const FileBytes& text) {
  FileBytes input{files};
  if ((files & 3) == (kStore | kText)) ByteWriter(&input).U16(static_cast<std::uint16_t>(store.size()));
  input.insert(input.end(), store.begin(), store.end());
  input.insert(input.end(), text.begin(), text.end());
  return input;
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  const LensRecordList records = BuiltinRecords(5);
  const FileBytes store = quvax::store::MakeLensStore(records);
  const FileBytes text = quvax::fuzz::Bytes(FormatLensText(records));
  return {
      {"builtin", {0}},
      {"store", Input(kStore, store, {})},
      {"text", Input(kText, {}, text)},
      {"store-and-text", Input(kStore | kText, store, text)},
      {"store-shorter-than-header", Input(kStore, FileBytes(10, 'x'), {})},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const quvax::testing::DataRoot& root = quvax::fuzz::FreshDataRoot();
  const std::uint8_t files = data[0] & 3;
  ByteReader in(data + 1, size - 1);
  std::uint64_t store_size = in.remaining();
  if (files == (kStore | kText)) store_size = std::min<std::uint64_t>(in.U16(), in.remaining());
  const std::uint8_t* rest = in.Here();
  const FileBytes store(rest, rest + (files & kStore ? store_size : 0));
  const FileBytes text(rest + store.size(), rest + (files & kText ? in.remaining() : store.size()));

  if (files & kStore) root.Write(kLensDictionaryStorePath, store);
  if (files & kText) root.Write(kLensDictionaryTextPath, text);
  LensDictionary().clear();
  EnsureLensDictionary();

  LensRecordList expected;
  if (files & kText) {
    ParseLensDictionaryText(text.data(), text.size(), &expected);
  } else if (files & kStore) {
    FileBytes copy = store;
    DecodeLensStore(&copy, static_cast<std::uint32_t>(copy.size()), &expected);
  } else {
    CopyBuiltinLensTable(&expected, true);
  }
  FixDictionaryNames(&expected);
  QUVAX_FUZZ_CHECK(quvax::fuzz::SameRecords(LensDictionary(), expected));
  LensDictionary().clear();
  return 0;
}
