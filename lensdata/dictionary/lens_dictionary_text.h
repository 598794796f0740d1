// "LensDictionary.txt", the text form of the lens dictionary: one record a
// line, its fields separated by commas in the one order below. Its reader
// (the dictionary fill) and its writer (the quvax-store tool, the tests and
// fuzz targets) side by side.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "lensdata/dictionary/lens_dictionary.h"

// The fields of a record line, in their order. The reader takes the first
// seven; the writer adds the data version, which the reader ignores.
enum LensTextField : std::size_t {
  kLensTextLensId,
  kLensTextTeleEnd,
  kLensTextWideEnd,
  kLensTextFlags,
  kLensTextOpenFNumber,
  kLensTextName,
  kLensTextDataCode,
  kLensTextFieldsRead,
  kLensTextDataVersion = kLensTextFieldsRead,
  kLensTextFieldsWritten,
};

// A number field of the text form: decimal, or hexadecimal after "0x".
std::uint32_t ParseNumberField(std::string field);

// The records of the text form. Lines that cannot make a record (fewer than
// seven fields, a name of 64 characters or more, a NUL byte, a number that
// does not read) are skipped; the rest are kept.
void ParseLensDictionaryText(const std::uint8_t* data, std::size_t size, LensRecordList* out);

// The records of a text in the form FormatLensText writes, read strictly for
// the tools: the data version taken where a line carries it (0 where not),
// comment lines ("/...") and blank lines passed over, and every other line
// a whole record. False at the first line that is not, its number (from 1)
// in bad_line; the records before it are kept.
bool ParseWrittenLensText(const std::uint8_t* data, std::size_t size, LensRecordList* out, std::size_t* bad_line);

// The records as lines of the text form, the data version appended.
std::string FormatLensText(const LensRecordList& records);
