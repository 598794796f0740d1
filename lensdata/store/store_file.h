// The data folder's store files: the dictionary store's reader (the
// dictionary fill and the lens lists read ".000L.bin" and ".000LBK.bin"
// through it) beside its writer, and the makers of store files as whatever
// writes them outside the library does, shared by the quvax-store tool, the
// tests' fixtures, the benchmarks and fuzz targets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/result_codes.h"
#include "lensdata/dictionary/lens_dictionary.h"

// Appends the whole records of a dictionary store file's bytes (header, then
// the scrambled body, unscrambled here in place); delivered counts the bytes
// the read actually gave. False when the file is shorter than its header.
bool DecodeLensStore(std::vector<std::uint8_t>* file, std::uint32_t delivered, LensRecordList* out);

// The same records straight from the file at path, appended to out: read a
// piece at a time through one small buffer and unscrambled at each piece's
// place in the body, so that the records, reserved once, are the only memory
// the size of the file. They stop where the read stops. As ReadWholeFile:
// 0 when the file opened (no records when it is shorter than its header),
// else the open code, 3 when there is no memory for the records (out then
// stays as it was), or 167 for a file larger than kMaxWholeFileSize.
DaxResult ReadLensStoreFile(const char* path, LensRecordList* out);

namespace quvax::store {

// Scrambles (or unscrambles) a whole store file in place.
void ScrambleWhole(std::vector<std::uint8_t>* bytes);
// A dictionary store file (".000L.bin" layout): a 16-byte header, then the
// records scrambled as one body.
std::vector<std::uint8_t> MakeLensStore(const LensRecordList& records);
// The records of a dictionary store file; false when it is shorter than its header.
bool ReadLensStore(std::vector<std::uint8_t> file, LensRecordList* records);
// A lens master data image as text: its header, then one line per record
// that lies in the data (its lens data header and the first values of its
// tables). False, with no text, for data shorter than the header.
bool FormatMasterText(const std::uint8_t* image, std::uint64_t size, std::string* text);

}  // namespace quvax::store
