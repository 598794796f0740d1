// The collect table: the process-wide rows that tell the camera ZTA data
// builder which values a camera expects for one entry of a per-lens source
// file. Loaded from ".000C.bin" (scrambled text) or the built-in rows; its
// text lines read and written here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "lensdata/zta/collect_record.h"

using CollectRecordList = std::vector<CollectRecord>;

CollectRecordList& CollectTable();

// Replaces the table: the file's rows (its first line is a heading), or the
// built-in rows when the file gives none. Without memory it throws
// std::bad_alloc and the table stays as it was.
void LoadCollectTable();

// The rows of an unscrambled ".000C.bin". A line that does not hold all 21
// fields is skipped; nothing is read beyond the data.
void ParseCollectText(const std::uint8_t* data, std::size_t size, CollectRecordList* out);

// One line's 21 fields, each a leading decimal integer (blanks and a sign
// allowed, nothing read past the line). False when the line has fewer than
// 21 fields.
bool ParseCollectLine(const char* line, std::size_t length, CollectRecord* row);

// A row as a text line: its 21 fields in decimal, separated by commas, no
// line end; ParseCollectLine reads it back.
std::string FormatCollectLine(const CollectRecord& row);

// What a lookup of one item matches against; a negative lens id or variant matches any row.
struct CollectQuery {
  std::int32_t lens_id;
  std::uint32_t source_id;  // only the low 16 bits count
  std::int32_t extender_code;
  std::int32_t second_entry;
  std::int32_t variant;
};

// The first row in table order that fits, or null.
const CollectRecord* FindCollectRecord(const CollectQuery& query);
