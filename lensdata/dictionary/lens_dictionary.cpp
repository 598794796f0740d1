#include "lensdata/dictionary/lens_dictionary.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <mutex>

#include "framework/byte_order.h"
#include "framework/text_chars.h"
#include "framework/whole_file.h"
#include "lensdata/builtin_tables.h"
#include "lensdata/store/scrambler.h"
#include "lensdata/store/store_paths.h"

namespace {

using quvax::text::HexDigit;
using quvax::text::IsSpace;

std::mutex g_fill_mutex;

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
  result.value = static_cast<std::uint32_t>(negative ? 0 - value : value);
  return result;
}

// The open F-number, as a decimal number whatever the host's locale.
bool ReadFNumber(const std::string& field, double* out) {
  std::size_t i = 0;
  while (i < field.size() && IsSpace(field[i])) ++i;
  if (i < field.size() && field[i] == '+') ++i;
  const char* begin = field.data() + i;
  const char* end = field.data() + field.size();
  const auto parsed = std::from_chars(begin, end, *out);
  return parsed.ec == std::errc() && parsed.ptr != begin;
}

bool BuildTextRecord(const std::vector<std::string>& fields, LensDictionaryRecord* record) {
  if (fields.size() < 7) return false;
  for (std::size_t f = 0; f < 7; ++f) {
    if (fields[f].find('\0') != std::string::npos) return false;
  }
  LensDictionaryRecord r{};
  const FieldNumber id = ReadNumberField(fields[0]);
  const FieldNumber tele = ReadNumberField(fields[1]);
  const FieldNumber wide = ReadNumberField(fields[2]);
  const FieldNumber flags = ReadNumberField(fields[3]);
  const FieldNumber code = ReadNumberField(fields[6]);
  if (!id.valid || !tele.valid || !wide.valid || !flags.valid || !code.valid) return false;
  if (!ReadFNumber(fields[4], &r.open_fnumber)) return false;
  if (fields[5].size() >= sizeof r.name) return false;
  r.lens_id = id.value;
  r.tele_end = tele.value;
  r.wide_end = wide.value;
  r.flags = flags.value;
  std::memcpy(r.name, fields[5].data(), fields[5].size());
  r.data_code = code.value;
  *record = r;
  return true;
}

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

std::uint32_t ParseNumberField(std::string field) { return ReadNumberField(field).value; }

bool DecodeLensStore(std::vector<std::uint8_t>* file, std::uint32_t delivered, LensRecordList* out) {
  if (file->size() < kLensStoreHeaderSize) return false;
  std::uint8_t* body = file->data() + kLensStoreHeaderSize;
  const std::size_t body_size = file->size() - kLensStoreHeaderSize;
  // The body is scrambled as one buffer of its full length, whatever the read delivered.
  CScrambler().Scramble(body, static_cast<std::int32_t>(body_size));
  const std::uint64_t usable =
      delivered > kLensStoreHeaderSize ? std::min<std::uint64_t>(delivered, file->size()) - kLensStoreHeaderSize : 0;
  ByteReader reader(body, usable);
  out->reserve(out->size() + static_cast<std::size_t>(usable / kLensDictionaryRecordSize));
  LensDictionaryRecord record;
  while (ReadLensDictionaryRecord(&reader, &record)) out->push_back(record);
  return true;
}

void ParseLensDictionaryText(const std::uint8_t* data, std::size_t size, LensRecordList* out) {
  std::vector<std::string> fields;
  std::string current;
  auto end_line = [&] {
    if (!fields.empty()) {
      fields.push_back(std::move(current));
      LensDictionaryRecord record;
      if (fields[0].empty() || fields[0][0] != '/') {
        if (BuildTextRecord(fields, &record)) out->push_back(record);
      }
    }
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
  end_line();
}
