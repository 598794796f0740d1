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
    EXPECT_EQ(AnswerPropertySize(c.row, c.order, probe, 0u, c.type_given ? &type : nullptr,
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
    EXPECT_EQ(AnswerPropertyData(c.row, probe, 0x1234u, c.size, c.buffer ? &out : nullptr), c.answer);
    EXPECT_EQ(probe.ran, c.ran);
    EXPECT_EQ(out, c.answer == 0 && c.bytes != 0 ? 0x1234u : kUntouched);
  }
}

TEST(PropertyTable, SetOnlyWhereTheRowHasOne) {
  Probe probe;
  EXPECT_EQ(AnswerPropertySet(&kSetOnly, probe, 0u, 0, nullptr), 0u);
  EXPECT_EQ(AnswerPropertySet(&kTypeOnly, probe, 0u, 4, &probe), 7u);
  const Row* none = nullptr;
  EXPECT_EQ(AnswerPropertySet(none, probe, 0u, 4, &probe), 7u);
  EXPECT_EQ(probe.ran, std::vector<char>{'t'});
}

}  // namespace
