// FlatIndex: a table from 64-bit keys to values for a reader that indexes a
// known number of entries once (the lenses of a dictionary, the lenses of a
// master image): one allocation, open addressing, no rehash. A key may have
// several entries; a lookup offers them in insertion order to a predicate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

template <typename Value>
class FlatIndex {
 public:
  // Room for this many entries (never more are inserted).
  explicit FlatIndex(std::size_t entries) {
    std::size_t capacity = 16;
    while (capacity < 2 * entries) capacity *= 2;
    slots_.resize(capacity);
    mask_ = capacity - 1;
  }

  void Insert(std::uint64_t key, const Value& value) {
    std::size_t at = Start(key);
    while (slots_[at].used) at = (at + 1) & mask_;
    slots_[at] = Slot{key, value, true};
  }

  // The first entry of the key that accept(value) takes, or null.
  template <typename Accept>
  const Value* Find(std::uint64_t key, Accept accept) const {
    for (std::size_t at = Start(key); slots_[at].used; at = (at + 1) & mask_) {
      if (slots_[at].key == key && accept(slots_[at].value)) return &slots_[at].value;
    }
    return nullptr;
  }
  const Value* Find(std::uint64_t key) const {
    return Find(key, [](const Value&) { return true; });
  }

 private:
  struct Slot {
    std::uint64_t key = 0;
    Value value{};
    bool used = false;
  };
  std::size_t Start(std::uint64_t key) const {
    return static_cast<std::size_t>((key * 0x9E3779B97F4A7C15ull) >> 32) & mask_;
  }

  std::vector<Slot> slots_;
  std::size_t mask_ = 0;
};
