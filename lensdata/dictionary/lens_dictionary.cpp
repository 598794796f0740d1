#include "lensdata/dictionary/lens_dictionary.h"

#include <cstring>
#include <mutex>

#include "framework/whole_file.h"
#include "lensdata/builtin_tables.h"
#include "lensdata/dictionary/lens_dictionary_text.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"

namespace {

std::mutex g_fill_mutex;

void FillLensDictionary(LensRecordList* dictionary) {
  CopyBuiltinLensTable(dictionary, true);

  WholeFile store;
  if (ReadWholeFile(kLensDictionaryStorePath, &store) == kDaxOk) {
    dictionary->clear();
    DecodeLensStore(&store.bytes, store.delivered, dictionary);
  }

  WholeFile text;
  if (ReadWholeFile(kLensDictionaryTextPath, &text) == kDaxOk) {
    dictionary->clear();
    ParseLensDictionaryText(text.bytes.data(), text.delivered, dictionary);
  }

  FixDictionaryNames(dictionary);
}

}  // namespace

LensRecordList& LensDictionary() {
  static LensRecordList dictionary;
  return dictionary;
}

void EnsureLensDictionary() {
  std::lock_guard<std::mutex> lock(g_fill_mutex);
  if (LensDictionary().empty()) FillLensDictionary(&LensDictionary());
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
