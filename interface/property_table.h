// The shape of a reference kind's property table: one row per id with the
// type its size query answers, its size rule, its data and its set, so the
// size and the data answers cannot drift apart; and the one order in which
// a kind's size, data and set calls check what they are given, with the few
// choices in which the kinds have always differed. Each kind names its ids,
// lists its rows and states its order in its own <kind>_properties files; its
// parser's property operations answer through the three functions below.
#pragma once

#include <cstdint>

#include "framework/result_codes.h"
#include "interface/quvax.h"

// Data types a size query answers, beside the framework's (text 2, u32 9).
inline constexpr std::uint32_t kPropertyTypeRawBlock = QUVAX_TYPE_RAW_BLOCK;
inline constexpr std::uint32_t kPropertyTypeU32Array = QUVAX_TYPE_U32_ARRAY;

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
// null pointer answers 96 for every id).
enum class OutPointersChecked { kAfterTheId, kBeforeTheId };

// What a size query writes into its two out-pointers: the row's type (and
// the size where the row reports one) only on success; or both cleared once
// the pointers are checked, the row's type written before its size rule runs, so a refusal still
// leaves them defined and names the type the id would have.
enum class SizeOutputs { kWrittenOnSuccess, kClearedFirst };

// Where a data call refuses a null buffer: only where bytes would be
// written (an answer of no bytes is 0 with a null buffer as with any other),
// or before the id, whatever the answer needs.
enum class NullBuffer { kWhereBytesAreWritten, kRefusedFirst };

// How a kind answers around its rows; each kind keeps the order it has
// always answered in. Where its table has no answer for a call (no row for
// the id, or a row without that call) the call goes elsewhere: to what the
// kind keeps behind its table, or, for a kind with nothing there, 7. The
// selector then carries whatever of the call that needs (the id with it).
template <typename Parser, typename Selector = std::uint32_t>
struct PropertyOrder {
  OutPointersChecked pointers;
  SizeOutputs outputs = SizeOutputs::kWrittenOnSuccess;
  NullBuffer null_buffer = NullBuffer::kWhereBytesAreWritten;
  DaxResult (*size_elsewhere)(Parser& parser, Selector selector, std::uint32_t* type, std::uint32_t* size) = nullptr;
  DaxResult (*data_elsewhere)(Parser& parser, Selector selector, std::uint32_t size, void* out) = nullptr;
  DaxResult (*set_elsewhere)(Parser& parser, Selector selector, std::uint32_t size, const void* data) = nullptr;
};

// The size query: the id and the pointers (null: 96) in the kind's order,
// then the size rule's answer, the outputs written as the kind writes them.
template <typename Parser, typename Selector>
DaxResult AnswerPropertySize(const PropertyRow<Parser, Selector>* row, const PropertyOrder<Parser, Selector>& order,
                             Parser& parser, Selector selector, std::uint32_t* type, std::uint32_t* size) {
  const bool pointers_missing = type == nullptr || size == nullptr;
  if (order.pointers == OutPointersChecked::kBeforeTheId && pointers_missing) return kErrInvalidParameter;
  const bool answered_here = row != nullptr && row->size != nullptr;
  if (!answered_here && order.size_elsewhere == nullptr) return kErrNotSupported;
  if (pointers_missing) return kErrInvalidParameter;
  const bool cleared_first = order.outputs == SizeOutputs::kClearedFirst;
  if (cleared_first) {
    *type = answered_here ? row->type : 0;
    *size = 0;
  }
  if (!answered_here) return order.size_elsewhere(parser, selector, type, size);
  std::uint32_t bytes = 0;
  const DaxResult sized = row->size(parser, selector, &bytes);
  if (sized != kDaxOk) return sized;
  *type = row->type;
  if (row->reports_size) *size = bytes;
  return kDaxOk;
}

// The data call: the id, then the size rule's answer, then whether the row
// has data, then the caller's size (smaller than the rule's: 100), then the
// buffer, refused where the kind refuses a null one.
template <typename Parser, typename Selector>
DaxResult AnswerPropertyData(const PropertyRow<Parser, Selector>* row, const PropertyOrder<Parser, Selector>& order,
                             Parser& parser, Selector selector, std::uint32_t size, void* out) {
  if (order.null_buffer == NullBuffer::kRefusedFirst && out == nullptr) return kErrInvalidParameter;
  const auto elsewhere = [&] {
    return order.data_elsewhere != nullptr ? order.data_elsewhere(parser, selector, size, out) : kErrNotSupported;
  };
  if (row == nullptr || row->size == nullptr) return elsewhere();
  std::uint32_t needed = 0;
  const DaxResult sized = row->size(parser, selector, &needed);
  if (sized != kDaxOk) return sized;
  if (row->get == nullptr) return elsewhere();
  if (needed > size) return kErrBufferTooSmall;
  if (out == nullptr && needed != 0) return kErrInvalidParameter;
  return row->get(parser, selector, size, out);
}

// The set: an id the table does not set goes elsewhere; the row checks its data.
template <typename Parser, typename Selector>
DaxResult AnswerPropertySet(const PropertyRow<Parser, Selector>* row, const PropertyOrder<Parser, Selector>& order,
                            Parser& parser, Selector selector, std::uint32_t size, const void* data) {
  if (row == nullptr || row->set == nullptr) {
    return order.set_elsewhere != nullptr ? order.set_elsewhere(parser, selector, size, data) : kErrNotSupported;
  }
  return row->set(parser, selector, size, data);
}
