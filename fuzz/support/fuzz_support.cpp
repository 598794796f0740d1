#include "fuzz/support/fuzz_support.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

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

namespace {

const quvax::testing::DataRoot& ProcessDataRoot() {
  static quvax::testing::DataRoot root;
  return root;
}

}  // namespace

const quvax::testing::DataRoot& FreshDataRoot() {
  const quvax::testing::DataRoot& root = ProcessDataRoot();
  static const std::filesystem::path folder = root.Native(kDataFolder);
  // Only what is in it goes: the folder stays, as the data root made it.
  std::error_code ignored;
  std::vector<std::filesystem::path> entries;
  for (const auto& entry : std::filesystem::directory_iterator(folder, ignored)) entries.push_back(entry.path());
  for (const auto& entry : entries) std::filesystem::remove_all(entry, ignored);
  return root;
}

namespace {

// The folders and files under drive C of the data root, by their path
// there ("a/b.bin"); a folder has no bytes.
struct RootEntry {
  bool folder = false;
  std::vector<std::uint8_t> bytes;
};
using RootFiles = std::map<std::string, RootEntry>;

bool SameFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  // One byte more than wanted: a longer file reads it.
  std::ifstream in(file, std::ios::binary);
  std::vector<std::uint8_t> read(bytes.size() + 1);
  in.read(reinterpret_cast<char*>(read.data()), static_cast<std::streamsize>(read.size()));
  return in.gcount() == static_cast<std::streamsize>(bytes.size()) &&
         std::equal(bytes.begin(), bytes.end(), read.begin());
}

void WriteFile(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  QUVAX_FUZZ_CHECK(static_cast<bool>(out));
}

// Every entry under base, folders before what they hold; a link or a
// special file is an entry that is neither folder nor readable file.
template <typename Visit>
void WalkTree(const std::filesystem::path& base, Visit visit) {
  std::error_code error;
  std::filesystem::recursive_directory_iterator it(base, error), end;
  for (; !error && it != end; it.increment(error)) {
    const bool link = it->is_symlink(error);
    const bool folder = !link && it->is_directory(error);
    const bool file = !link && it->is_regular_file(error);
    // false: the entry goes whole, so nothing below it is visited.
    if (!visit(it->path(), it->path().lexically_relative(base).generic_string(), folder, file) && folder) {
      it.disable_recursion_pending();
    }
  }
}

// What drive C of the data root holds now.
RootFiles ReadRootFiles(const quvax::testing::DataRoot& root) {
  RootFiles files;
  const std::filesystem::path base = root.Native("C:/");
  WalkTree(base, [&](const std::filesystem::path& native, const std::string& path, bool folder, bool file) {
    QUVAX_FUZZ_CHECK(folder || file);
    RootEntry& entry = files[path];
    entry.folder = folder;
    if (file) {
      std::ifstream in(native, std::ios::binary);
      entry.bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    return true;
  });
  return files;
}

// Makes drive C hold exactly these: whatever else is there goes, and a file
// that is missing or differs is written again.
void RestoreRootFiles(const quvax::testing::DataRoot& root, const RootFiles& files) {
  const std::filesystem::path base = root.Native("C:/");
  // Listed whole before anything changes.
  std::vector<std::filesystem::path> unwanted;
  std::set<std::string> kept;
  WalkTree(base, [&](const std::filesystem::path& native, const std::string& path, bool folder, bool file) {
    const auto found = files.find(path);
    const bool wanted = found != files.end() && (found->second.folder ? folder : file);
    if (!wanted) {
      unwanted.push_back(native);
    } else if (folder || SameFile(native, found->second.bytes)) {
      kept.insert(path);
    }
    return wanted;
  });
  std::error_code ignored;
  for (const std::filesystem::path& path : unwanted) std::filesystem::remove_all(path, ignored);
  for (const auto& [path, entry] : files) {
    if (kept.count(path) != 0) continue;
    const std::filesystem::path native = base / path;
    std::filesystem::create_directories(entry.folder ? native : native.parent_path(), ignored);
    if (!entry.folder) WriteFile(native, entry.bytes);
  }
}

}  // namespace

const quvax::testing::DataRoot& KeptDataRoot(void (*set_up)(const quvax::testing::DataRoot&)) {
  static const RootFiles* kept = nullptr;
  const quvax::testing::DataRoot& root = ProcessDataRoot();
  if (kept == nullptr) {
    set_up(FreshDataRoot());
    kept = new RootFiles(ReadRootFiles(root));
  }
  RestoreRootFiles(root, *kept);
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
