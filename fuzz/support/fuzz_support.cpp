#include "fuzz/support/fuzz_support.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "lensdata/store_paths.h"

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

bool SameRecords(const LensRecordList& a, const LensRecordList& b) {
  static_assert(sizeof(LensDictionaryRecord) == kLensDictionaryRecordSize);
  return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof a[0]) == 0);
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
