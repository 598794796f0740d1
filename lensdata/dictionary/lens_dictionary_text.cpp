/*
 * Turns the comma-separated text form of the lens dictionary into records and back.
 * ForEachTextLine cuts the input into fields and BuildTextRecord makes a record of them, for two
 * readers that differ in strictness: ParseLensDictionaryText skips lines it cannot use, while
 * ParseWrittenLensText takes nothing from the first bad line on and reports its number.
 * FormatLensText writes one line per record, in the field order both readers index by.
 */
#include "lensdata/dictionary/lens_dictionary_text.h"

#include <charconv>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "framework/log.h"
#include "framework/text_chars.h"

namespace {

using quvax::text::HexDigit;
using quvax::text::IsSpace;

// value is filled even when valid is false, because ParseNumberField returns it without looking at
// valid.
struct FieldNumber {
  std::uint32_t value = 0;
  bool valid = true;
};

// The number of one field; valid is false for "0x" without digits and for
// numbers that do not fit in 32 bits.
FieldNumber ReadNumberField(const std::string& raw) {
  std::string field;
  for (char c : raw) {
    const auto code = static_cast<unsigned char>(c);
    // Bytes 0x79 to 0x7F are dropped before the number is read; 'x' is 0x78 and so survives for
    // the "0x" test.
    if (code < 0x79 || code > 0x7F) field += c;
  }
  // Leading blanks are skipped before the "0x" test as well: the text form
  // keeps blanks in its fields, and " 0x4" must not read as decimal 0.
  std::size_t i = 0;
  while (i < field.size() && IsSpace(field[i])) ++i;
  FieldNumber result;
  if (field.size() - i >= 2 && field[i + 1] == 'x') {
    i += 2;
    while (i < field.size() && IsSpace(field[i])) ++i;
    std::uint64_t value = 0;
    int digits = 0;
    for (; i < field.size() && HexDigit(field[i]) >= 0; ++i, ++digits) {
      value = value * 16 + static_cast<std::uint64_t>(HexDigit(field[i]));
      // Clamped at each step, so a long run of digits cannot overflow the 64-bit value:
      // 0x100000000 gives 0xFFFFFFFF and is marked invalid.
      if (value > 0xFFFFFFFFull) {
        result.valid = false;
        value = 0xFFFFFFFFull;
      }
    }
    result.value = static_cast<std::uint32_t>(value);
    if (digits == 0) result.valid = false;
    return result;
  }
  bool negative = false;
  if (i < field.size() && (field[i] == '+' || field[i] == '-')) negative = field[i++] == '-';
  std::uint64_t value = 0;
  for (; i < field.size() && field[i] >= '0' && field[i] <= '9'; ++i) {
    value = value * 10 + static_cast<std::uint64_t>(field[i] - '0');
    if (value > 0xFFFFFFFFull) {
      result.valid = false;
      value = 0xFFFFFFFFull;
    }
  }
  // A minus sign wraps to 32 bits, so "-1" gives 0xFFFFFFFF and stays valid. Reading stops at the
  // first non-digit: "35mm" gives 35, and an empty field a valid 0.
  result.value = static_cast<std::uint32_t>(negative ? 0 - value : value);
  return result;
}

// The open F-number, as a decimal number whatever the host's locale.
bool ReadFNumber(const std::string& field, double* out) {
  std::size_t i = 0;
  while (i < field.size() && IsSpace(field[i])) ++i;
  // std::from_chars accepts neither leading blanks nor a plus sign, so both are stepped over
  // first. Text after the number is ignored.
  if (i < field.size() && field[i] == '+') ++i;
  const char* begin = field.data() + i;
  const char* end = field.data() + field.size();
  const auto parsed = std::from_chars(begin, end, *out);
  return parsed.ec == std::errc() && parsed.ptr != begin;
}

// Writes *record only on success. The local record starts zeroed, which pads the name with NULs
// and leaves data_version 0 for the caller to set.
bool BuildTextRecord(const std::vector<std::string>& fields, LensDictionaryRecord* record) {
  if (fields.size() < kLensTextFieldsRead) return false;
  for (std::size_t f = 0; f < kLensTextFieldsRead; ++f) {
    if (fields[f].find('\0') != std::string::npos) return false;
  }
  LensDictionaryRecord r{};
  const FieldNumber id = ReadNumberField(fields[kLensTextLensId]);
  const FieldNumber tele = ReadNumberField(fields[kLensTextTeleEnd]);
  const FieldNumber wide = ReadNumberField(fields[kLensTextWideEnd]);
  const FieldNumber flags = ReadNumberField(fields[kLensTextFlags]);
  const FieldNumber code = ReadNumberField(fields[kLensTextDataCode]);
  if (!id.valid || !tele.valid || !wide.valid || !flags.valid || !code.valid) return false;
  if (!ReadFNumber(fields[kLensTextOpenFNumber], &r.open_fnumber)) return false;
  const std::string& name = fields[kLensTextName];
  // A name of 63 characters is the longest accepted, leaving room for the NUL; a longer one fails
  // the line instead of being cut.
  if (name.size() >= sizeof r.name) return false;
  r.lens_id = id.value;
  r.tele_end = tele.value;
  r.wide_end = wide.value;
  r.flags = flags.value;
  std::memcpy(r.name, name.data(), name.size());
  r.data_code = code.value;
  *record = r;
  return true;
}

// A field printed whole: an F-number as stored may print with hundreds of digits.
std::string Printed(const char* format, ...) QUVAX_PRINTF_FORMAT(1, 2);
std::string Printed(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The first vsnprintf, which only measures, uses up args, so the printing pass needs its own
  // copy.
  va_copy(again, args);
  const int length = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string text;
  if (length > 0) {
    // vsnprintf also writes a NUL, so the string gets one character more and drops it afterwards.
    text.resize(static_cast<std::size_t>(length) + 1);
    std::vsnprintf(text.data(), text.size(), format, again);
    text.pop_back();
  }
  va_end(again);
  return text;
}

// Cuts the text into lines at each line feed and each line into its comma
// separated fields, tabs dropped; calls line(fields, number from 1) for
// every line, the last one also without a line feed.
template <typename Line>
void ForEachTextLine(const std::uint8_t* data, std::size_t size, Line line) {
  std::vector<std::string> fields;
  std::string current;
  std::size_t number = 1;
  auto end_line = [&] {
    fields.push_back(std::move(current));
    line(fields, number++);
    fields.clear();
    current.clear();
  };
  for (std::size_t i = 0; i < size; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\t') continue;
    if (c == ',') {
      fields.push_back(std::move(current));
      current.clear();
    } else if (c == '\n') {
      end_line();
    } else {
      current += c;
    }
  }
  // Text ending in a line feed gets no extra empty line, but empty input still yields one line
  // with a single empty field.
  if (size == 0 || data[size - 1] != '\n') end_line();
}

// ForEachTextLine hands over at least one field per line, so fields[0] exists. A blank before the
// slash makes it an ordinary line; a tab does not, as tabs are already gone.
bool IsCommentLine(const std::vector<std::string>& fields) { return !fields[0].empty() && fields[0][0] == '/'; }

bool IsBlank(const std::string& field) {
  for (char c : field) {
    if (!IsSpace(c)) return false;
  }
  return true;
}

// A number field holding one number and nothing else, blanks aside.
bool IsWholeNumber(const std::string& field) {
  std::size_t i = 0, end = field.size();
  while (i < end && IsSpace(field[i])) ++i;
  while (end > i && IsSpace(field[end - 1])) --end;
  // A bare "0x" is not taken as hex and then fails at the 'x' as a decimal digit. Signs and inner
  // blanks fail the same test.
  const bool hex = end - i > 2 && field[i] == '0' && field[i + 1] == 'x';
  if (hex) i += 2;
  if (i == end) return false;
  for (; i < end; ++i) {
    if (hex ? HexDigit(field[i]) < 0 : field[i] < '0' || field[i] > '9') return false;
  }
  // The digits alone do not prove the range: 4294967296 passes the loop and is refused here.
  return ReadNumberField(field).valid;
}

}  // namespace

std::uint32_t ParseNumberField(std::string field) { return ReadNumberField(field).value; }

void ParseLensDictionaryText(const std::uint8_t* data, std::size_t size, LensRecordList* out) {
  ForEachTextLine(data, size, [&](const std::vector<std::string>& fields, std::size_t) {
    // Fields beyond those BuildTextRecord reads are ignored, so a data version in the text is not
    // taken over and stays 0.
    LensDictionaryRecord record;
    if (fields.size() > 1 && !IsCommentLine(fields) && BuildTextRecord(fields, &record)) out->push_back(record);
  });
}

bool ParseWrittenLensText(const std::uint8_t* data, std::size_t size, LensRecordList* out, std::size_t* bad_line) {
  constexpr LensTextField kNumbers[] = {kLensTextLensId, kLensTextTeleEnd, kLensTextWideEnd, kLensTextFlags,
                                        kLensTextDataCode};
  *bad_line = 0;
  ForEachTextLine(data, size, [&](const std::vector<std::string>& fields, std::size_t number) {
    // *bad_line doubles as the stop flag, which works because lines count from 1. Records before
    // the bad line stay in *out.
    if (*bad_line != 0 || (fields.size() == 1 && IsBlank(fields[0])) || IsCommentLine(fields)) return;
    LensDictionaryRecord record;
    bool good = fields.size() <= kLensTextFieldsWritten && BuildTextRecord(fields, &record);
    // good has to be tested first: only a successful BuildTextRecord proves that the line has
    // these fields.
    for (LensTextField f : kNumbers) good = good && IsWholeNumber(fields[f]);
    if (good && fields.size() > kLensTextDataVersion) {
      good = IsWholeNumber(fields[kLensTextDataVersion]);
      record.data_version = ReadNumberField(fields[kLensTextDataVersion]).value;
    }
    if (good) {
      out->push_back(record);
    } else {
      *bad_line = number;
    }
  });
  return *bad_line == 0;
}

std::string FormatLensText(const LensRecordList& records) {
  std::string text;
  for (const LensDictionaryRecord& r : records) {
    std::string fields[kLensTextFieldsWritten];
    fields[kLensTextLensId] = Printed("0x%04X", r.lens_id);
    fields[kLensTextTeleEnd] = Printed("%u", r.tele_end);
    fields[kLensTextWideEnd] = Printed("%u", r.wide_end);
    fields[kLensTextFlags] = Printed("0x%08X", r.flags);
    // One decimal is kept, so 2.83 reads back as 2.8.
    fields[kLensTextOpenFNumber] = Printed("%.1f", r.open_fnumber);
    // Takes at most 63 characters, the longest name BuildTextRecord accepts, even if the stored
    // name has no NUL.
    fields[kLensTextName].assign(r.name, strnlen(r.name, sizeof r.name - 1));
    fields[kLensTextDataCode] = Printed("%u", r.data_code);
    fields[kLensTextDataVersion] = Printed("%u", r.data_version);
    for (std::size_t f = 0; f < kLensTextFieldsWritten; ++f) text.append(f == 0 ? "" : ",").append(fields[f]);
    text += '\n';
  }
  return text;
}
