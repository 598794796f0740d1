#include "lensdata/dictionary/lens_dictionary.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "framework/whole_file.h"
#include "lensdata/builtin_tables.h"
#include "lensdata/dictionary/lens_dictionary_text.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"

namespace {

std::mutex g_fill_mutex;
std::atomic<std::uint64_t> g_generation{0};

LensRecordList& Records() {
  static LensRecordList dictionary;
  return dictionary;
}

// Filled beside the dictionary and handed over whole: a fill that runs out
// of memory leaves the dictionary as it was (empty, so the next one tries
// again) and throws, rather than passing the built-in records, or part of
// a file, off as the dictionary.
void FillLensDictionary(LensRecordList* dictionary) {
  LensRecordList filled;
  CopyBuiltinLensTable(&filled, true);
  {
    WholeFile store;
    if (ReadWholeFileOrThrow(kLensDictionaryStorePath, &store) == kDaxOk) {
      filled.clear();
      DecodeLensStore(&store.bytes, store.delivered, &filled);
    }
  }
  {
    WholeFile text;
    if (ReadWholeFileOrThrow(kLensDictionaryTextPath, &text) == kDaxOk) {
      filled.clear();
      ParseLensDictionaryText(text.bytes.data(), text.delivered, &filled);
    }
  }
  FixDictionaryNames(&filled);
  dictionary->swap(filled);
}

}  // namespace

LensRecordList& LensDictionary() {
  ++g_generation;
  return Records();
}

const LensRecordList& LensDictionaryRecords() { return Records(); }

std::uint64_t LensDictionaryGeneration() { return g_generation.load(); }

void EnsureLensDictionary() {
  std::lock_guard<std::mutex> lock(g_fill_mutex);
  if (Records().empty()) {
    FillLensDictionary(&Records());
    ++g_generation;
  }
}

void CopyBuiltinLensTable(LensRecordList* records, bool all) {
  for (const LensDictionaryRecord& record : quvax::catalogue::kBuiltinLensRecords) {
    if (all || record.data_code != 0) records->push_back(record);
  }
}

void FixDictionaryNames(LensRecordList* records) {
  namespace names = quvax::catalogue;
  static_assert(sizeof(names::kCombinedModelName) <= sizeof(LensDictionaryRecord::name));
  for (LensDictionaryRecord& record : *records) {
    if (std::strncmp(record.name, names::kDictionaryFixedName, sizeof record.name) == 0) {
      std::memset(record.name, 0, sizeof record.name);
      std::memcpy(record.name, names::kCombinedModelName, sizeof names::kCombinedModelName);
    }
  }
}
