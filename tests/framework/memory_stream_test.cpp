/*
 * Checks two kinds of stream behind the common CDaxStream interface: one over memory that is lent
 * by the caller or owned by the stream, and one that hands its operations to functions the caller
 * supplies. Tables of cases drive the memory writes and seeks, and after each call the answer code
 * and position are compared, for writes the length and bytes too, so a refused call is shown to
 * change nothing. The callback tests pass a record through the context pointer and compare what
 * the functions saw with what was asked of the stream.
 */
#include "framework/memory_stream.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/callback_stream.h"

namespace {

// Makes unique_ptr give a stream up through InternalRelease instead of delete, also when a failed
// ASSERT leaves the test early.
struct Releaser {
  void operator()(CDaxStream* stream) const { stream->InternalRelease(); }
};
using MemoryPtr = std::unique_ptr<CDaxMemoryStream, Releaser>;
using CallbackPtr = std::unique_ptr<CDaxIStream, Releaser>;

// Starts from 0xDEAD so that a GetPosition which answers kDaxOk but stores nothing shows up as a
// wrong position in the caller's comparison.
std::uint32_t Position(CDaxStream& stream) {
  std::uint32_t position = 0xDEAD;
  EXPECT_EQ(stream.GetPosition(&position), kDaxOk);
  return position;
}

std::uint32_t Length(CDaxStream& stream) {
  std::uint32_t length = 0xDEAD;
  EXPECT_EQ(stream.GetLength(&length), kDaxOk);
  return length;
}

// One write into a stream at a position: over a lent 10-byte buffer, or
// over an owned buffer of the same bytes.
struct WriteCase {
  // Becomes part of the generated test's name, so it must be unique within its table and hold only
  // letters, digits and underscores.
  const char* name;
  bool lent;
  // Must lie within the ten starting bytes, because the seek to it is asserted to succeed.
  std::uint32_t at;
  std::uint32_t size;
  DaxResult answer;
  // For a refused write this and the position keep the values they had before the call.
  std::uint32_t length_after;
  std::uint32_t position_after;
};

class MemoryWrites : public ::testing::TestWithParam<WriteCase> {};

TEST_P(MemoryWrites, StayInsideALentBufferAndGrowAnOwnedOne) {
  const WriteCase& c = GetParam();
  const std::string before = "0123456789";
  std::string lent = before;
  MemoryPtr stream(c.lent ? new CDaxMemoryStream(10, lent.data()) : new CDaxMemoryStream(10, nullptr));
  // The lent buffer already holds the ten digits, while an owned one gets them by a write. That
  // write moves the position to 10, so the seek below is needed before either kind is tested.
  if (!c.lent) {
    ASSERT_EQ(stream->Write(10, before.data(), nullptr), kDaxOk);
  }
  ASSERT_EQ(stream->Seek(static_cast<std::int32_t>(c.at), kSeekBegin), kDaxOk);
  // Long enough for the accepted cases, which write at most 4 bytes.
  const std::string data(16, 'w');
  std::uint32_t done = 0xDEAD;
  // The size may be far larger than the bytes behind the pointer: a refused
  // write must not touch them.
  EXPECT_EQ(stream->Write(c.size, data.data(), &done), c.answer);
  // A refused write must still store 0 in the count, not leave the caller's old value there.
  EXPECT_EQ(done, c.answer == kDaxOk ? c.size : 0u);
  EXPECT_EQ(Length(*stream), c.length_after);
  EXPECT_EQ(Position(*stream), c.position_after);
  const auto* bytes = static_cast<const char*>(stream->GetPointer());
  // Builds the bytes from up to three pieces. Writing 3 at 2 gives "01" + "www" + "56789"; writing
  // 4 at 8 gives "01234567" + "wwww" with no tail, since 12 lies past the old ten. The sum at +
  // size is formed only for accepted writes, so the wrapping sizes never reach it.
  std::string expected = before.substr(0, c.at);
  if (c.answer == kDaxOk) {
    expected += data.substr(0, c.size);
    if (c.at + c.size < before.size()) expected += before.substr(c.at + c.size);
  } else {
    expected = before;
  }
  EXPECT_EQ(std::string(bytes, c.length_after), expected);
  // A lent stream has to work in the caller's own memory; the same bytes in a private copy would
  // not do.
  if (c.lent) {
    EXPECT_EQ(bytes, lent.data());
  }
}

// In 32 bits 8 + 0xFFFFFFF9 wraps to 1 and 10 + 0xFFFFFFFF wraps to 9. Both look as if they fit in
// ten bytes, so a limit checked on the wrapped sum would let the copy run. The answer depends on
// the owner of the buffer: a lent one cannot grow and gives kErrWriteFailed, an owned one fails to
// grow and gives kErrNoMemory.
INSTANTIATE_TEST_SUITE_P(
    MemoryStream, MemoryWrites,
    ::testing::Values(WriteCase{"LentPastTheEndIsRefused", true, 8, 4, kErrWriteFailed, 10, 8},
                      WriteCase{"LentUpToTheEnd", true, 8, 2, kDaxOk, 10, 10},
                      WriteCase{"LentInside", true, 2, 3, kDaxOk, 10, 5},
                      WriteCase{"LentWrappingSizeIsRefused", true, 8, 0xFFFFFFF9u, kErrWriteFailed, 10, 8},
                      WriteCase{"OwnedGrows", false, 8, 4, kDaxOk, 12, 12},
                      WriteCase{"OwnedInsideKeepsItsLength", false, 2, 3, kDaxOk, 10, 5},
                      // position + size wraps in 32 bits to 1: refused, not copied past the buffer.
                      WriteCase{"OwnedWrappingSizeIsRefused", false, 8, 0xFFFFFFF9u, kErrNoMemory, 10, 8},
                      WriteCase{"OwnedBeyondFourGigabytesIsRefused", false, 10, 0xFFFFFFFFu, kErrNoMemory, 10, 10}),
    [](const ::testing::TestParamInfo<WriteCase>& info) { return std::string(info.param.name); });

TEST(MemoryStream, EmptyOwnedStreamGrowsByEveryWrite) {
  MemoryPtr stream(new CDaxMemoryStream(0, nullptr));
  EXPECT_EQ(stream->GetType(), kTypeMemoryStream);
  EXPECT_EQ(Length(*stream), 0u);
  char out[4];
  EXPECT_EQ(stream->Read(sizeof out, out, nullptr), kErrReadFailed);  // nothing to read from yet
  EXPECT_EQ(stream->Write(5, "abcde", nullptr), kDaxOk);
  EXPECT_EQ(stream->Write(3, "fgh", nullptr), kDaxOk);
  EXPECT_EQ(Length(*stream), 8u);
  EXPECT_EQ(Position(*stream), 8u);
  EXPECT_EQ(std::string(static_cast<const char*>(stream->GetPointer()), 8), "abcdefgh");
  // A null source with a size above zero is refused before the stream grows, so the length stays
  // 8.
  EXPECT_EQ(stream->Write(4, nullptr, nullptr), kErrWriteFailed);
  EXPECT_EQ(Length(*stream), 8u);
}

struct SeekCase {
  const char* name;
  // Reached by a first seek that must succeed, so it lies between 0 and the length of 8. A refused
  // second seek has to leave the stream here.
  std::uint32_t from;
  std::int32_t offset;
  std::uint32_t origin;
  DaxResult answer;
  std::uint32_t position_after;
};

class MemorySeeks : public ::testing::TestWithParam<SeekCase> {};

// With 8 bytes written, the valid positions are 0 to 8 inclusive; 8 is the place where the next
// write would append.
TEST_P(MemorySeeks, KeepThePositionWithinTheLength) {
  const SeekCase& c = GetParam();
  MemoryPtr stream(new CDaxMemoryStream(0, nullptr));
  ASSERT_EQ(stream->Write(8, "01234567", nullptr), kDaxOk);
  ASSERT_EQ(stream->Seek(static_cast<std::int32_t>(c.from), kSeekBegin), kDaxOk);
  EXPECT_EQ(stream->Seek(c.offset, c.origin), c.answer);
  EXPECT_EQ(Position(*stream), c.position_after);
}

// From the end, -8 gives 0 and is accepted, while -9 gives -1 and is refused. An origin outside
// the three known ones, here 7, is no error: it answers kDaxOk, ignores the offset of 4 and goes
// to 0. For the largest offset 8 + 2147483647 does not fit in a signed 32-bit value and would turn
// negative there.
INSTANTIATE_TEST_SUITE_P(
    MemoryStream, MemorySeeks,
    ::testing::Values(SeekCase{"EndIsAValidPosition", 3, 0, kSeekEnd, kDaxOk, 8},
                      SeekCase{"PastTheEnd", 3, 1, kSeekEnd, kErrSeekFailed, 3},
                      SeekCase{"BeforeTheStartFromTheEnd", 3, -9, kSeekEnd, kErrSeekFailed, 3},
                      SeekCase{"BackFromTheEnd", 3, -8, kSeekEnd, kDaxOk, 0},
                      SeekCase{"UnknownOriginRewinds", 5, 4, 7, kDaxOk, 0},
                      SeekCase{"FromTheStart", 0, 8, kSeekBegin, kDaxOk, 8},
                      SeekCase{"FromTheStartPastTheEnd", 0, 9, kSeekBegin, kErrSeekFailed, 0},
                      SeekCase{"NegativeFromTheStart", 4, -1, kSeekBegin, kErrSeekFailed, 4},
                      SeekCase{"Forward", 5, 3, kSeekCurrent, kDaxOk, 8},
                      SeekCase{"ForwardPastTheEnd", 5, 4, kSeekCurrent, kErrSeekFailed, 5},
                      SeekCase{"Back", 5, -5, kSeekCurrent, kDaxOk, 0},
                      // Sums that overflow 32-bit signed arithmetic are still refused.
                      SeekCase{"SmallestOffset", 5, INT32_MIN, kSeekCurrent, kErrSeekFailed, 5},
                      SeekCase{"LargestOffset", 5, INT32_MAX, kSeekEnd, kErrSeekFailed, 5}),
    [](const ::testing::TestParamInfo<SeekCase>& info) { return std::string(info.param.name); });

TEST(MemoryStream, ReadStopsAtTheEnd) {
  char lent[8] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h'};
  // The stream is declared after the buffer and so is destroyed before it; a lent buffer has to
  // outlive its stream.
  MemoryPtr stream(new CDaxMemoryStream(sizeof lent, lent));
  ASSERT_EQ(stream->Seek(6, kSeekBegin), kDaxOk);
  char out[10] = {};
  std::uint32_t done = 0;
  // Asking for more than is left is a success with a smaller count: 8 - 6 = 2 of the 10 bytes. At
  // the end the count is 0 and the answer still kDaxOk, so callers must look at the count to
  // notice the end.
  EXPECT_EQ(stream->Read(sizeof out, out, &done), kDaxOk);
  EXPECT_EQ(done, 2u);
  EXPECT_EQ(std::string(out, 2), "gh");
  EXPECT_EQ(Position(*stream), 8u);
  EXPECT_EQ(stream->Read(sizeof out, out, &done), kDaxOk);
  EXPECT_EQ(done, 0u);
  // Destroying the stream leaves the lent buffer alone (the sanitizers would
  // report a free of the caller's stack).
}

// A record of what the callbacks saw; each answers the code it is told to.
struct Calls {
  std::vector<std::string> seen;
  DaxResult answer = kDaxOk;
};

// The context comes back as an untyped pointer, so the table must have been given a Calls object.
Calls* Of(void* context) { return static_cast<Calls*>(context); }

// Stores the count whatever the answer is, and needs a non-null done pointer. The fill is harmless
// only if the buffer really has size bytes.
DaxResult QUVAX_CALL ReadCall(void* context, std::uint32_t size, void* buffer, std::uint32_t* done) {
  Of(context)->seen.push_back("read " + std::to_string(size));
  std::memset(buffer, 'r', size);
  *done = size;
  return Of(context)->answer;
}
DaxResult QUVAX_CALL WriteCall(void* context, std::uint32_t size, const void* buffer, std::uint32_t* done) {
  Of(context)->seen.push_back("write " + std::string(static_cast<const char*>(buffer), size));
  *done = size;
  return Of(context)->answer;
}
DaxResult QUVAX_CALL SeekCall(void* context, std::int32_t offset, std::uint32_t origin) {
  Of(context)->seen.push_back("seek " + std::to_string(offset) + " " + std::to_string(origin));
  return Of(context)->answer;
}
// Its 17 differs from the 99 of LengthCall, so a stream that mixed up the two functions would be
// caught.
DaxResult QUVAX_CALL PositionCall(void* context, std::uint32_t* position) {
  Of(context)->seen.push_back("position");
  *position = 17;
  return Of(context)->answer;
}
DaxResult QUVAX_CALL LengthCall(void* context, std::uint32_t* length) {
  Of(context)->seen.push_back("length");
  *length = 99;
  return Of(context)->answer;
}

TEST(CallbackStream, ForwardsEveryOperationWithItsContext) {
  Calls calls;
  // An arbitrary code that is neither kDaxOk nor kErrNoCallback shows that the function's own
  // answer is passed on unchanged.
  calls.answer = 1234;
  const DaxStreamCallbacks callbacks = {&calls, ReadCall, WriteCall, SeekCall, PositionCall, LengthCall};
  CallbackPtr stream(new CDaxIStream(&callbacks));
  EXPECT_EQ(stream->GetType(), kTypeCallbackStream);
  // Opening answers kDaxOk rather than 1234 and leaves no entry in the record, so none of the
  // functions is asked.
  EXPECT_EQ(stream->Open(), kDaxOk);
  char buffer[3];
  std::uint32_t done = 0;
  std::uint32_t value = 0;
  EXPECT_EQ(stream->Read(3, buffer, &done), 1234u);
  EXPECT_EQ(done, 3u);
  EXPECT_EQ(stream->Write(2, "ok", &done), 1234u);
  EXPECT_EQ(stream->Seek(-4, kSeekEnd), 1234u);
  EXPECT_EQ(stream->GetPosition(&value), 1234u);
  EXPECT_EQ(value, 17u);
  EXPECT_EQ(stream->GetLength(&value), 1234u);
  EXPECT_EQ(value, 99u);
  // Comparing the whole list also proves that each operation made exactly one call, in the order
  // issued.
  EXPECT_EQ(calls.seen, (std::vector<std::string>{"read 3", "write ok", "seek -4 2", "position", "length"}));
}

// A missing function is judged one by one: with only the read function set, reading works and the
// rest fail. A null table counts as having none at all.
TEST(CallbackStream, MissingFunctionsAnswer101) {
  Calls calls;
  const DaxStreamCallbacks only_reads = {&calls, ReadCall, nullptr, nullptr, nullptr, nullptr};
  CallbackPtr stream(new CDaxIStream(&only_reads));
  CallbackPtr bare(new CDaxIStream(nullptr));
  char buffer[4];
  std::uint32_t value = 0;
  EXPECT_EQ(stream->Read(4, buffer, &value), kDaxOk);
  EXPECT_EQ(stream->Write(4, buffer, &value), kErrNoCallback);
  EXPECT_EQ(stream->Seek(0, kSeekBegin), kErrNoCallback);
  EXPECT_EQ(stream->GetPosition(&value), kErrNoCallback);
  EXPECT_EQ(stream->GetLength(&value), kErrNoCallback);
  EXPECT_EQ(bare->Read(4, buffer, &value), kErrNoCallback);
  EXPECT_EQ(bare->GetLength(&value), kErrNoCallback);
}

}  // namespace
