// The shape of a reference kind's property table: one row per id with the
// type its size query answers, its size rule, its data and its set, so the
// size and the data answers cannot drift apart; and the one order in which
// a kind's size, data and set calls check what they are given. Each kind
// names its ids and lists its rows in its own <kind>_properties files; its
// parser's property operations answer through the three functions below.
#pragma once

#include <cstdint>

#include "framework/result_codes.h"

// Data types a size query answers, beside the framework's (text 2, u32 9).
inline constexpr std::uint32_t kPropertyTypeRawBlock = 0;
inline constexpr std::uint32_t kPropertyTypeU32Array = 36;

// Parser is the kind's parser the rules work on; Selector is what they take
// of the call's parameters.
template <typename Parser, typename Selector = std::uint32_t>
struct PropertyRow {
  std::uint32_t id;
  std::uint32_t type;
  // Runs what the size query runs and gives the bytes the data needs, or
  // answers a code (which the data query then answers too). None: 7.
  DaxResult (*size)(Parser& parser, Selector selector, std::uint32_t* bytes);
  // False: the size query writes the type only.
  bool reports_size;
  // Writes the data into out, which holds at least the bytes the size rule
  // gave (and is not null when they are more than 0). A rule whose data can
  // grow after its size rule ran (a file, a folder's listing) writes within
  // the caller's size and answers 96 where it would write to a null out. None: 7.
  DaxResult (*get)(Parser& parser, Selector selector, std::uint32_t size, void* out);
  // Takes size bytes of data, which may be null. None: 7.
  DaxResult (*set)(Parser& parser, Selector selector, std::uint32_t size, const void* data);
};

// Where a kind's size query looks at its two out-pointers: after the id (an
// id the kind does not serve answers 7 whatever they are) or before it (a
// null pointer answers 96 for every id). Each kind keeps the order it has
// always answered in.
enum class OutPointersChecked { kAfterTheId, kBeforeTheId };

// The size query: the id (row null, or without a size rule: 7) and the
// pointers (null: 96) in the kind's order, then the size rule's answer; the
// type, and the size where the row reports one, written only on success.
template <typename Parser, typename Selector>
DaxResult AnswerPropertySize(const PropertyRow<Parser, Selector>* row, OutPointersChecked order, Parser& parser,
                             Selector selector, std::uint32_t* type, std::uint32_t* size) {
  const bool pointers_missing = type == nullptr || size == nullptr;
  if (order == OutPointersChecked::kBeforeTheId && pointers_missing) return kErrInvalidParameter;
  if (row == nullptr || row->size == nullptr) return kErrNotSupported;
  if (pointers_missing) return kErrInvalidParameter;
  std::uint32_t bytes = 0;
  const DaxResult sized = row->size(parser, selector, &bytes);
  if (sized != kDaxOk) return sized;
  *type = row->type;
  if (row->reports_size) *size = bytes;
  return kDaxOk;
}

// The data call: the id, then the size rule's answer, then whether the row
// has data (7), then the caller's size (smaller than the rule's: 100), then
// the buffer: null answers 96 only where bytes would be written, so an
// answer of no bytes is 0 with a null buffer as with any other.
template <typename Parser, typename Selector>
DaxResult AnswerPropertyData(const PropertyRow<Parser, Selector>* row, Parser& parser, Selector selector,
                             std::uint32_t size, void* out) {
  if (row == nullptr || row->size == nullptr) return kErrNotSupported;
  std::uint32_t needed = 0;
  const DaxResult sized = row->size(parser, selector, &needed);
  if (sized != kDaxOk) return sized;
  if (row->get == nullptr) return kErrNotSupported;
  if (needed > size) return kErrBufferTooSmall;
  if (out == nullptr && needed != 0) return kErrInvalidParameter;
  return row->get(parser, selector, size, out);
}

// The set: an id the kind does not set answers 7; the row checks its data.
template <typename Parser, typename Selector>
DaxResult AnswerPropertySet(const PropertyRow<Parser, Selector>* row, Parser& parser, Selector selector,
                            std::uint32_t size, const void* data) {
  if (row == nullptr || row->set == nullptr) return kErrNotSupported;
  return row->set(parser, selector, size, data);
}
