// The lens dictionary: the process-wide LensDictionary the lens data
// objects name themselves from, filled from the built-in records, the store
// file ".000L.bin" (lensdata/store/store_file.h) and the text form
// "LensDictionary.txt" (lens_dictionary_text.h), each source that opens
// replacing what came before, and the helpers the lens lists share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lensdata/dictionary/lens_dictionary_record.h"

using LensRecordList = std::vector<LensDictionaryRecord>;

// The process-wide dictionary, addressed by index; records are never
// removed or reordered once it is filled. LensDictionary() is the way to
// change it (its fill, and tests): every call counts as a change, so that
// what was made of the records before (SharedDictionaryLookup) is made
// again; readers take LensDictionaryRecords().
LensRecordList& LensDictionary();
const LensRecordList& LensDictionaryRecords();
// Counts the dictionary's changes: equal counts, the same records.
std::uint64_t LensDictionaryGeneration();

// Fills the dictionary when it is empty; several threads may call it.
void EnsureLensDictionary();

// Appends the built-in records in table order: every one, or (all false)
// only those that carry a data code.
void CopyBuiltinLensTable(LensRecordList* records, bool all);

// The one fixed model name becomes the combined name of its pair of generations.
void FixDictionaryNames(LensRecordList* records);
