// The lens dictionary: the process-wide LensDictionary the lens data
// objects name themselves from, filled from the built-in records, the store
// file ".000L.bin" and the text form "LensDictionary.txt" (each source that
// opens replaces what came before), and the helpers the lens lists share.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lensdata/dictionary/lens_dictionary_record.h"

using LensRecordList = std::vector<LensDictionaryRecord>;

// The process-wide dictionary, addressed by index; records are never
// removed or reordered once it is filled.
LensRecordList& LensDictionary();

// Fills the dictionary when it is empty; several threads may call it.
void EnsureLensDictionary();

// Appends the built-in records in table order: every one, or (all false)
// only those that carry a data code.
void CopyBuiltinLensTable(LensRecordList* records, bool all);

// The one fixed model name becomes the combined name of its pair of generations.
void FixDictionaryNames(LensRecordList* records);

// A number field of the text form: decimal, or hexadecimal after "0x".
std::uint32_t ParseNumberField(std::string field);

// Appends the whole records of a dictionary store file's bytes (header, then
// the scrambled body, unscrambled here in place); delivered counts the bytes
// the read actually gave. False when the file is shorter than its header.
bool DecodeLensStore(std::vector<std::uint8_t>* file, std::uint32_t delivered, LensRecordList* out);

// The records of the text form. Lines that cannot make a record (fewer than
// seven fields, a name of 64 characters or more, a NUL byte, a number that
// does not read) are skipped; the rest are kept.
void ParseLensDictionaryText(const std::uint8_t* data, std::size_t size, LensRecordList* out);
