// Fuzz target: the update logs. A fuzzed dictionary store ".000L.bin" and
// its backup ".000LBK.bin" (padded to the 30000 bytes below which the
// maintenance wipes the store) are compared at initialisation; then each log
// is read once through ReadAndDeleteLog with a fuzzed size into a guarded
// buffer of exactly that size. A read that succeeds hands out the log's text
// with its terminator and deletes it; one that finds too little room leaves it.
//
// Input: a mode byte (bit 0: the files' bytes are plain records, scrambled
// here as the outside writer does; else raw files), the two files' lengths
// (16 bits each), their bytes, then one size choice per log.
#include <algorithm>
#include <cstring>

#include "framework/byte_order.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/guarded_buffer.h"
#include "lensdata/dictionary/lens_list_store.h"
#include "interface/quvax.h"
#include "interface/maintenance/update_logs.h"
#include "lensdata/store/store_paths.h"
#include "lensdata/store/store_file.h"

namespace {

using quvax::fuzz::GuardedBuffer;
using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kStoreMinimum = 30000;
constexpr std::uint8_t kPlainRecords = 1;
constexpr std::uint8_t kNullBuffer = 0x80;

Bytes StoreFile(const std::uint8_t* data, std::size_t size, bool plain) {
  Bytes file;
  if (plain) {
    // Whole records, then zero records (no data code) up to the minimum.
    Bytes body(data, data + size);
    const std::size_t wanted = std::max<std::size_t>(kStoreMinimum - kLensStoreHeaderSize, body.size());
    body.resize((wanted + kLensDictionaryRecordSize - 1) / kLensDictionaryRecordSize * kLensDictionaryRecordSize, 0);
    quvax::store::ScrambleWhole(&body);
    file.assign(kLensStoreHeaderSize, 0);
    file.insert(file.end(), body.begin(), body.end());
  } else {
    file.assign(data, data + size);
    if (file.size() < kStoreMinimum) file.resize(kStoreMinimum, 0);
  }
  return file;
}

std::uint32_t PickSize(std::uint8_t choice, std::uint32_t need) {
  switch (choice % 8) {
    case 0: return 0;
    case 1: return 1;
    case 2: return need - 1;  // need is at least 1
    case 3: return need;
    case 4: return need + 1;
    case 5: return 0xFFFFFFFF;
    case 6: return static_cast<std::uint32_t>(GuardedBuffer::kHeapLimit) + 1;
    default: return choice;
  }
}

Bytes Input(std::uint8_t mode, const Bytes& store, const Bytes& backup, const Bytes& sizes) {
  Bytes input{mode};
  ByteWriter writer(&input);
  writer.U16(static_cast<std::uint16_t>(store.size()));
  writer.U16(static_cast<std::uint16_t>(backup.size()));
  input.insert(input.end(), store.begin(), store.end());
  input.insert(input.end(), backup.begin(), backup.end());
  input.insert(input.end(), sizes.begin(), sizes.end());
  return input;
}

Bytes PlainRecords(const LensRecordList& records) {
  const auto* p = reinterpret_cast<const std::uint8_t*>(records.data());
  return Bytes(p, p + records.size() * sizeof records[0]);
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  const LensRecordList now = BuiltinRecords(8);
  LensRecordList before(now.begin(), now.begin() + 5);
  if (!before.empty()) before[0].data_version = 0;  // an update
  return {
      {"added-and-updated", Input(kPlainRecords, PlainRecords(now), PlainRecords(before), {3, 3, 3})},
      {"too-small-then-exact", Input(kPlainRecords, PlainRecords(now), PlainRecords(before), {2, 4, 0x83})},
      {"no-backup-records", Input(kPlainRecords, PlainRecords(now), {}, {3, 1, 0})},
      {"raw-files", Input(0, quvax::store::MakeLensStore(now), quvax::store::MakeLensStore(before), {5, 6, 7})},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quvax::testing::DataRoot& root = quvax::fuzz::FreshDataRoot();
  ByteReader in(data, size);
  const bool plain = (in.U8() & kPlainRecords) != 0;
  const std::size_t store_wanted = in.U16();
  const std::size_t backup_wanted = in.U16();
  const std::size_t store_size = std::min<std::uint64_t>(store_wanted, in.remaining());
  const std::uint8_t* store = in.Here();
  in.Skip(store_size);
  const std::size_t backup_size = std::min<std::uint64_t>(backup_wanted, in.remaining());
  const std::uint8_t* backup = in.Here();
  in.Skip(backup_size);

  root.Write(kLensDictionaryStorePath, StoreFile(store, store_size, plain));
  root.Write(kLensDictionaryBackupPath, StoreFile(backup, backup_size, plain));
  LensRecordList old_list;
  LoadLensListFile(kLensDictionaryBackupPath, &old_list, true);

  QUVAX_FUZZ_CHECK(QuvaxInitialize() == QUVAX_OK);
  const char* logs[] = {kAddTovLog, kUpdateTovLog, kAddJolLog};
  if (!old_list.empty()) {
    QUVAX_FUZZ_CHECK(!root.Exists(kLensDictionaryBackupPath));
    for (const char* log : logs) QUVAX_FUZZ_CHECK(root.Exists(UpdateLogPath(log)));
  }
  for (const char* log : logs) {
    const std::string path = UpdateLogPath(log);
    const bool existed = root.Exists(path);
    const std::string text = existed ? root.Read(path) : std::string();
    QUVAX_FUZZ_CHECK(GetLogSize(path.c_str()) == text.size() + 1);
    const std::uint8_t choice = in.U8();
    const std::uint32_t buffer_size = PickSize(choice, static_cast<std::uint32_t>(text.size() + 1));
    const bool null = (choice & kNullBuffer) != 0;
    GuardedBuffer out(null ? 0 : buffer_size);
    const DaxResult result = ReadAndDeleteLog(path.c_str(), buffer_size, null ? nullptr : out.data());
    if (result == kDaxOk) {
      QUVAX_FUZZ_CHECK(existed && !null && buffer_size > text.size());
      QUVAX_FUZZ_CHECK(std::memcmp(out.data(), text.data(), text.size()) == 0 && out.data()[text.size()] == 0);
      QUVAX_FUZZ_CHECK(!root.Exists(path));
    } else {
      if (buffer_size <= text.size()) QUVAX_FUZZ_CHECK(result == kErrBufferTooSmall);
      QUVAX_FUZZ_CHECK(root.Exists(path) == existed);
    }
  }
  QUVAX_FUZZ_CHECK(QuvaxTerminate() == QUVAX_OK);
  return 0;
}
