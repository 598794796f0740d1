#include "fuzz/support/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>

#include "fuzz/support/guarded_buffer.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "tests/support/master_records.h"
#include "lensdata/zta/zta_source_file.h"

namespace quvax::fuzz {

void Fail(const char* rule, const char* file, int line) {
  std::fprintf(stderr, "==fuzz== rule broken: %s (%s:%d)\n", rule, file, line);
  std::fflush(stderr);
  std::abort();
}

const quvax::testing::DataRoot& FreshDataRoot() {
  static quvax::testing::DataRoot root;
  static const std::filesystem::path folder = root.Native(kDataFolder);
  // Only what is in it goes: the folder stays, as the data root made it.
  std::error_code ignored;
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) entries.push_back(entry.path());
  for (const auto& entry : entries) std::filesystem::remove_all(entry, ignored);
  return root;
}

std::vector<std::uint8_t> Bytes(const std::string& text) { return std::vector<std::uint8_t>(text.begin(), text.end()); }

LensRecordList BuiltinRecords(std::size_t count) {
  LensRecordList records;
  CopyBuiltinLensTable(&records, true);
  if (records.size() > count) records.resize(count);
  return records;
}

namespace {

struct SmallAumStore {
  std::vector<std::uint8_t> lens_list;
  std::vector<std::uint8_t> master;
};

SmallAumStore MakeSmallAumStore(std::size_t count) {
  const LensRecordList lenses = BuiltinRecords(count);
  std::vector<quvax::testing::MasterLens> records;
  for (const LensDictionaryRecord& lens : lenses) {
    const auto tele = static_cast<std::uint16_t>(lens.tele_end);
    records.push_back({static_cast<std::uint16_t>(lens.lens_id), tele,
                       static_cast<std::uint16_t>(lens.wide_end == lens.tele_end ? 0 : lens.wide_end)});
  }
  SmallAumStore store{quvax::store::MakeLensStore(lenses), quvax::testing::MakeMasterImage(records)};
  quvax::store::ScrambleWhole(&store.master);
  return store;
}

}  // namespace

void WriteSmallAumStore(const quvax::testing::DataRoot& root, std::size_t count) {
  // Made once per count: the same bytes every run, without making and
  // scrambling the master image anew each time.
  static std::map<std::size_t, SmallAumStore> made;
  auto found = made.find(count);
  if (found == made.end()) found = made.emplace(count, MakeSmallAumStore(count)).first;
  root.Write(kLensDictionaryStorePath, found->second.lens_list);
  root.Write(kLensMasterStorePath, found->second.master);
}

bool SameRecords(const LensRecordList& a, const LensRecordList& b) {
  static_assert(sizeof(LensDictionaryRecord) == kLensDictionaryRecordSize);
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
}

std::uint32_t PickSizeAround(ByteReader* in, std::uint32_t need) {
  switch (in->U8() % 10) {
    case 0: return 0;
    case 1: return 1;
    case 2: return need > 0 ? need - 1 : 0;
    case 3: return need;
    case 4: return need + 1;
    case 5: return 0xFFFFFFFF;
    case 6: return 0x80000000;
    case 7: return static_cast<std::uint32_t>(GuardedBuffer::kHeapLimit) + 1;
    case 8: return in->U8();
    default: return in->U16();
  }
}

std::vector<std::uint8_t> SmallZtaSource(std::uint32_t data_code) {
  quvax::zta::SourceShape shape;
  shape.grid_edge = 14;
  shape.plane_count = 1;
  shape.count_a = shape.count_b = shape.count_c = 1;
  shape.rows_b = shape.rows_c = 1;
  quvax::zta::SourceDescription source;
  if (!quvax::zta::MakeSourceForDataCode(data_code, shape, 3, &source)) return {};
  return quvax::zta::MakeSourceFile(source);
}

namespace {

// Writes the target's seeds into folder, one file each; false when one cannot be written.
bool WriteSeeds(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  bool ok = !error;
  for (const Seed& seed : Seeds()) {
    std::ofstream out(folder / seed.name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(seed.bytes.data()), static_cast<std::streamsize>(seed.bytes.size()));
    ok = ok && static_cast<bool>(out);
  }
  if (!ok) std::fprintf(stderr, "cannot write the seeds into %s\n", folder.string().c_str());
  return ok;
}

}  // namespace

}  // namespace quvax::fuzz

// libFuzzer calls this before it reads its own flags, so a target run with
// -write_seeds=DIR writes its seed corpus and stops there.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  static constexpr char kFlag[] = "-write_seeds=";
  for (int i = 1; i < *argc; ++i) {
    const char* arg = (*argv)[i];
    if (std::strncmp(arg, kFlag, sizeof kFlag - 1) == 0) {
      std::exit(quvax::fuzz::WriteSeeds(arg + sizeof kFlag - 1) ? 0 : 1);
    }
  }
  return 0;
}
