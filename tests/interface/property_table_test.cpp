// The one order of checks of the property tables, on a table of its own:
// every kind that answers through it answers in this order.
#include "interface/property_table.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

// Records what the rules were asked, and answers what a case wants.
struct Probe {
  std::vector<char> ran;  // 's' size rule, 'g' data, 't' set
  DaxResult size_answer = kDaxOk;
  std::uint32_t bytes = 4;
};

DaxResult Size(Probe& probe, std::uint32_t, std::uint32_t* bytes) {
  probe.ran.push_back('s');
  if (probe.size_answer == kDaxOk) *bytes = probe.bytes;
  return probe.size_answer;
}
DaxResult Get(Probe& probe, std::uint32_t param, std::uint32_t, void* out) {
  probe.ran.push_back('g');
  if (probe.bytes != 0) std::memcpy(out, &param, 4);
  return kDaxOk;
}
DaxResult Set(Probe& probe, std::uint32_t, std::uint32_t, const void*) {
  probe.ran.push_back('t');
  return kDaxOk;
}

using Row = PropertyRow<Probe>;
constexpr Row kFull{1, 9, Size, true, Get, Set};
constexpr Row kTypeOnly{2, 38, Size, false, nullptr, nullptr};
constexpr Row kSetOnly{3, 0, nullptr, true, nullptr, Set};

constexpr std::uint32_t kUntouched = 0xEEEEEEEE;

// A kind with nothing behind its table.
constexpr PropertyOrder<Probe> kNothingBehind{OutPointersChecked::kAfterTheId};

// A kind that routes what its table does not answer (param = the routed
// call's answer), clears a size query's outputs first and refuses a null
// buffer before the id.
DaxResult SizeElsewhere(Probe& probe, std::uint32_t param, std::uint32_t* type, std::uint32_t* size) {
  probe.ran.push_back('S');
  if (param == 0) {
    *type = 5;
    *size = 8;
  }
  return param;
}
DaxResult DataElsewhere(Probe& probe, std::uint32_t param, std::uint32_t, void*) {
  probe.ran.push_back('G');
  return param;
}
DaxResult SetElsewhere(Probe& probe, std::uint32_t param, std::uint32_t, const void*) {
  probe.ran.push_back('T');
  return param;
}
constexpr PropertyOrder<Probe> kRouting{OutPointersChecked::kBeforeTheId, SizeOutputs::kClearedFirst,
                                        NullBuffer::kRefusedFirst,        SizeElsewhere,
                                        DataElsewhere,                    SetElsewhere};

TEST(PropertyTable, SizeQueryInEitherOrderOfPointers) {
  struct Case {
    const Row* row;
    OutPointersChecked order;
    bool type_given, size_given;
    DaxResult size_answer;
    DaxResult answer;
    std::uint32_t type, size;
    bool rule_ran;
  };
  const auto after = OutPointersChecked::kAfterTheId;
  const auto before = OutPointersChecked::kBeforeTheId;
  const Case cases[] = {
      {&kFull, after, true, true, kDaxOk, 0, 9, 4, true},
      {&kFull, before, true, true, kDaxOk, 0, 9, 4, true},
      {&kTypeOnly, after, true, true, kDaxOk, 0, 38, kUntouched, true},  // the type alone
      {&kFull, after, true, true, 34, 34, kUntouched, kUntouched, true},  // the rule's answer, nothing written
      {nullptr, after, false, false, kDaxOk, 7, kUntouched, kUntouched, false},
      {&kSetOnly, after, false, true, kDaxOk, 7, kUntouched, kUntouched, false},
      {nullptr, before, false, true, kDaxOk, 96, kUntouched, kUntouched, false},
      {&kSetOnly, before, true, false, kDaxOk, 96, kUntouched, kUntouched, false},
      {nullptr, before, true, true, kDaxOk, 7, kUntouched, kUntouched, false},
      {&kFull, after, true, false, kDaxOk, 96, kUntouched, kUntouched, false},
      {&kFull, before, false, true, kDaxOk, 96, kUntouched, kUntouched, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    Probe probe;
    probe.size_answer = c.size_answer;
    std::uint32_t type = kUntouched, size = kUntouched;
    EXPECT_EQ(AnswerPropertySize(c.row, PropertyOrder<Probe>{c.order}, probe, 0u, c.type_given ? &type : nullptr,
                                 c.size_given ? &size : nullptr),
              c.answer);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(!probe.ran.empty(), c.rule_ran);
  }
}

TEST(PropertyTable, DataCallChecksInItsOrder) {
  struct Case {
    const Row* row;
    DaxResult size_answer;
    std::uint32_t bytes;  // what the size rule asks for
    std::uint32_t size;   // the caller's
    bool buffer;
    DaxResult answer;
    std::vector<char> ran;
  };
  const Case cases[] = {
      {&kFull, kDaxOk, 4, 4, true, 0, {'s', 'g'}},
      {nullptr, kDaxOk, 4, 4, true, 7, {}},
      {&kSetOnly, kDaxOk, 4, 4, true, 7, {}},
      {&kFull, 34, 4, 0, false, 34, {'s'}},  // the size rule first
      {&kTypeOnly, kDaxOk, 0, 0, true, 7, {'s'}},  // its rule runs, then no data: 7
      {&kFull, kDaxOk, 4, 3, false, 100, {'s'}},  // the caller's size before the buffer
      {&kFull, kDaxOk, 4, 4, false, 96, {'s'}},
      {&kFull, kDaxOk, 0, 0, false, 0, {'s', 'g'}},  // no bytes to write: null will do
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(&c - cases);
    Probe probe;
    probe.size_answer = c.size_answer;
    probe.bytes = c.bytes;
    std::uint32_t out = kUntouched;
    EXPECT_EQ(AnswerPropertyData(c.row, kNothingBehind, probe, 0x1234u, c.size, c.buffer ? &out : nullptr), c.answer);
    EXPECT_EQ(probe.ran, c.ran);
    EXPECT_EQ(out, c.answer == 0 && c.bytes != 0 ? 0x1234u : kUntouched);
  }
}

TEST(PropertyTable, SetOnlyWhereTheRowHasOne) {
  Probe probe;
  EXPECT_EQ(AnswerPropertySet(&kSetOnly, kNothingBehind, probe, 0u, 0, nullptr), 0u);
  EXPECT_EQ(AnswerPropertySet(&kTypeOnly, kNothingBehind, probe, 0u, 4, &probe), 7u);
  const Row* none = nullptr;
  EXPECT_EQ(AnswerPropertySet(none, kNothingBehind, probe, 0u, 4, &probe), 7u);
  EXPECT_EQ(probe.ran, std::vector<char>{'t'});
}

TEST(PropertyTable, WhatTheTableDoesNotAnswerGoesElsewhere) {
  struct SizeCase {
    const Row* row;
    bool pointers;
    DaxResult size_answer;  // the row's rule
    std::uint32_t param;    // the routed answer
    DaxResult answer;
    std::uint32_t type, size;
    std::vector<char> ran;
  };
  const SizeCase sizes[] = {
      {nullptr, false, kDaxOk, 0, 96, kUntouched, kUntouched, {}},  // the pointers before the id
      {&kFull, false, kDaxOk, 0, 96, kUntouched, kUntouched, {}},
      {nullptr, true, kDaxOk, 0, 0, 5, 8, {'S'}},
      {nullptr, true, kDaxOk, 80, 80, 0, 0, {'S'}},  // cleared before it was asked
      {&kSetOnly, true, kDaxOk, 2, 2, 0, 0, {'S'}},  // a row without a size rule
      {&kFull, true, kDaxOk, 0, 0, 9, 4, {'s'}},
      {&kFull, true, 34, 0, 34, 9, 0, {'s'}},        // refused: the row's type, no size
      {&kTypeOnly, true, kDaxOk, 0, 0, 38, 0, {'s'}},
  };
  for (const SizeCase& c : sizes) {
    SCOPED_TRACE(&c - sizes);
    Probe probe;
    probe.size_answer = c.size_answer;
    std::uint32_t type = kUntouched, size = kUntouched;
    EXPECT_EQ(AnswerPropertySize(c.row, kRouting, probe, c.param, c.pointers ? &type : nullptr, &size), c.answer);
    EXPECT_EQ(type, c.type);
    EXPECT_EQ(size, c.size);
    EXPECT_EQ(probe.ran, c.ran);
  }

  struct DataCase {
    const Row* row;
    bool buffer;
    std::uint32_t size;    // the caller's
    std::uint32_t param;   // the routed answer
    DaxResult answer;
    std::vector<char> ran;
  };
  const DataCase data[] = {
      {nullptr, false, 0, 0, 96, {}},  // the buffer before the id, whatever is needed
      {&kFull, false, 0, 0, 96, {}},
      {nullptr, true, 4, 80, 80, {'G'}},
      {&kSetOnly, true, 4, 0, 0, {'G'}},
      {&kTypeOnly, true, 0, 2, 2, {'s', 'G'}},  // the row sizes, the data comes from elsewhere
      {&kFull, true, 3, 0, 100, {'s'}},
      {&kFull, true, 4, 0, 0, {'s', 'g'}},
  };
  for (const DataCase& c : data) {
    SCOPED_TRACE(&c - data);
    Probe probe;
    std::uint32_t out = kUntouched;
    EXPECT_EQ(AnswerPropertyData(c.row, kRouting, probe, c.param, c.size, c.buffer ? &out : nullptr), c.answer);
    EXPECT_EQ(probe.ran, c.ran);
  }

  Probe probe;
  EXPECT_EQ(AnswerPropertySet(&kSetOnly, kRouting, probe, 0u, 0, nullptr), 0u);
  EXPECT_EQ(AnswerPropertySet(&kFull, kRouting, probe, 0u, 0, nullptr), 0u);
  EXPECT_EQ(AnswerPropertySet(&kTypeOnly, kRouting, probe, 80u, 4, &probe), 80u);
  const Row* none = nullptr;
  EXPECT_EQ(AnswerPropertySet(none, kRouting, probe, 2u, 4, &probe), 2u);
  EXPECT_EQ(probe.ran, (std::vector<char>{'t', 't', 'T', 'T'}));
}

}  // namespace
