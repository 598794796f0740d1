// Making the data folder's store files, as whatever writes them outside the
// library does: shared by the quvax-store tool and the tests' fixtures.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "lensdata/dictionary/lens_dictionary.h"

namespace quvax::store {

// Scrambles (or unscrambles) a whole store file in place.
void ScrambleWhole(std::vector<std::uint8_t>* bytes);
// A dictionary store file (".000L.bin" layout): a 16-byte header, then the
// records scrambled as one body.
std::vector<std::uint8_t> MakeLensStore(const LensRecordList& records);
// The records of a dictionary store file; false when it is shorter than its header.
bool ReadLensStore(std::vector<std::uint8_t> file, LensRecordList* records);
// The records as lines of the text form ("LensDictionary.txt"), the data
// version appended as an eighth field that the reader ignores.
std::string FormatLensText(const LensRecordList& records);

// A lens master data image as text: its header, then one line per record
// that lies in the data (its lens data header and the first values of its
// tables). False, with no text, for data shorter than the header.
bool FormatMasterText(const std::uint8_t* image, std::uint64_t size, std::string* text);

}  // namespace quvax::store
