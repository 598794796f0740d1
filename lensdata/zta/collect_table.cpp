#include "lensdata/zta/collect_table.h"

#include <cstring>

#include "framework/whole_file.h"
#include "lensdata/builtin_tables.h"
#include "lensdata/store/scrambler.h"
#include "lensdata/store/store_paths.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

// A leading decimal integer of text[0, length): blanks and a sign allowed,
// no digits gives 0. Values beyond 32 bits keep their low 32 bits.
std::int32_t LeadingInteger(const char* text, std::size_t length) {
  std::size_t i = 0;
  while (i < length && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < length && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::uint32_t value = 0;
  for (; i < length && text[i] >= '0' && text[i] <= '9'; ++i) value = value * 10 + static_cast<std::uint32_t>(text[i] - '0');
  return static_cast<std::int32_t>(negative ? 0u - value : value);
}

}  // namespace

CollectRecordList& CollectTable() {
  static CollectRecordList table;
  return table;
}

bool ParseCollectLine(const char* line, std::size_t length, CollectRecord* row) {
  CollectRecord parsed{};
  std::size_t start = 0;
  for (int field = 0; field < kCollectFieldCount; ++field) {
    if (field > 0) {
      const void* comma = start < length ? std::memchr(line + start, ',', length - start) : nullptr;
      if (comma == nullptr) return false;
      start = static_cast<std::size_t>(static_cast<const char*>(comma) - line) + 1;
    }
    parsed.fields[field] = LeadingInteger(line + start, length - start);
  }
  *row = parsed;
  return true;
}

void ParseCollectText(const std::uint8_t* data, std::size_t size, CollectRecordList* out) {
  // An empty file reads as no bytes at all (a null pointer), which memchr may not be given.
  if (data == nullptr || size == 0) return;
  const char* text = reinterpret_cast<const char*>(data);
  const void* first_end = std::memchr(text, '\n', size);
  if (first_end == nullptr) return;
  std::size_t start = static_cast<std::size_t>(static_cast<const char*>(first_end) - text) + 1;
  while (start < size) {
    const void* end = std::memchr(text + start, '\n', size - start);
    const std::size_t stop = end != nullptr ? static_cast<std::size_t>(static_cast<const char*>(end) - text) : size;
    CollectRecord row;
    if (ParseCollectLine(text + start, stop - start, &row)) out->push_back(row);
    start = stop + 1;
  }
}

void LoadCollectTable() {
  CollectRecordList table;
  {
    WholeFile file;
    // Without memory for the file the built-in rows must not stand in for a
    // store file that is there: that throws.
    if (ReadWholeFileOrThrow(kCollectStorePath, &file) == kDaxOk) {
      CScrambler().Scramble(file.bytes.data(), static_cast<std::int32_t>(file.bytes.size()));
      ParseCollectText(file.bytes.data(), file.delivered, &table);
    }
  }
  if (table.empty()) {
    for (const CollectRecord* row = quvax::catalogue::kBuiltinCollectRows; row->fields[kCollectLensId] != -1; ++row) {
      table.push_back(*row);
    }
  }
  CollectTable().swap(table);
}

const CollectRecord* FindCollectRecord(const CollectQuery& query) {
  for (const CollectRecord& row : CollectTable()) {
    const std::int32_t* f = row.fields;
    if (query.lens_id >= 0 && f[kCollectLensId] != query.lens_id) continue;
    if (f[kCollectSourceId] != static_cast<std::int32_t>(query.source_id & 0xFFFF)) continue;
    if (f[kCollectExtenderCode] != query.extender_code) continue;
    if (f[kCollectSecondEntry] != query.second_entry) continue;
    if (query.variant >= 0 && f[kCollectVariant] != query.variant) continue;
    return &row;
  }
  return nullptr;
}

std::string FormatCollectLine(const CollectRecord& row) {
  std::string line;
  for (int f = 0; f < kCollectFieldCount; ++f) line.append(f == 0 ? "" : ",").append(std::to_string(row.fields[f]));
  return line;
}
