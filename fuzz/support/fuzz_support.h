// What every fuzz target shares: the seed list each target defines (written
// out by running the target with -write_seeds=DIR), the check that turns a
// broken rule into a crash libFuzzer keeps, and small makers of seed bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "framework/byte_order.h"
#include "lensdata/dictionary/lens_dictionary.h"
#include "tests/support/data_root.h"

namespace quvax::fuzz {

struct Seed {
  std::string name;
  std::vector<std::uint8_t> bytes;
};
using SeedList = std::vector<Seed>;

// Defined once by every target: the inputs its corpus starts from.
SeedList Seeds();

// Reports the broken rule and aborts, so libFuzzer keeps the input.
[[noreturn]] void Fail(const char* rule, const char* file, int line);

// The process's temporary data root (QUVAX_ROOT points at it) with its data
// folder emptied, so that every run starts from the same files whatever the
// last one wrote, and nothing reaches the data root of the user.
const quvax::testing::DataRoot& FreshDataRoot();

// The data root as set_up first left it: on the first call an empty data
// folder that set_up fills (and may initialise the library over), kept;
// on every later call the whole of drive C put back to what was kept, for
// a target whose library state outlives a run and was made over those files.
const quvax::testing::DataRoot& KeptDataRoot(void (*set_up)(const quvax::testing::DataRoot&));

std::vector<std::uint8_t> Bytes(const std::string& text);
// The first count built-in dictionary records, in table order.
LensRecordList BuiltinRecords(std::size_t count);
// The same records in the same order, byte for byte (the record has no padding).
bool SameRecords(const LensRecordList& a, const LensRecordList& b);

// A lens list and master data of the first count built-in lenses, as the
// store files of the data folder (written after an initialisation, whose
// check would take them for a damaged store): an '.AUM' reference reads and
// sorts its master at creation, and the built-in one would make each run a
// hundred times slower without reaching more code.
void WriteSmallAumStore(const quvax::testing::DataRoot& root, std::size_t count);

// A buffer size for a call, from the input: 0, 1, around the size the last
// size query answered (need), huge, or small raw values.
std::uint32_t PickSizeAround(ByteReader* in, std::uint32_t need);

// A small per-lens source file for a data code of the catalogue, as the
// download delivers it: the smallest grid the camera takes, one per entry.
// Empty when no collect row names the code.
std::vector<std::uint8_t> SmallZtaSource(std::uint32_t data_code);

}  // namespace quvax::fuzz

#define QUVAX_FUZZ_CHECK(rule) ((rule) ? static_cast<void>(0) : ::quvax::fuzz::Fail(#rule, __FILE__, __LINE__))
