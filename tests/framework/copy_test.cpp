#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/callback_stream.h"
#include "framework/memory_stream.h"
#include "framework/stream.h"

namespace {

struct Releaser {
  void operator()(CDaxStream* stream) const { stream->InternalRelease(); }
};
using MemoryPtr = std::unique_ptr<CDaxMemoryStream, Releaser>;
using CallbackPtr = std::unique_ptr<CDaxIStream, Releaser>;

// Big enough for three chunks of the streams' copy size (0x1FE000 bytes).
constexpr std::uint32_t kSourceSize = 5000000;

std::vector<unsigned char> Pattern(std::uint32_t size) {
  std::vector<unsigned char> bytes(size);
  for (std::uint32_t i = 0; i < size; ++i) bytes[i] = static_cast<unsigned char>(i * 7 + i / 251);
  return bytes;
}

// An owned memory stream holding bytes, positioned at start.
MemoryPtr Source(const std::vector<unsigned char>& bytes, std::uint32_t start) {
  MemoryPtr source(new CDaxMemoryStream(static_cast<std::uint32_t>(bytes.size()), nullptr));
  EXPECT_EQ(source->Write(static_cast<std::uint32_t>(bytes.size()), bytes.data(), nullptr), kDaxOk);
  EXPECT_EQ(source->Seek(static_cast<std::int32_t>(start), kSeekBegin), kDaxOk);
  return source;
}

struct Progress {
  std::vector<std::uint32_t> reports;
  std::size_t cancel_at_report = 0;  // 1-based; 0 never
  DaxResult answer = kDaxOk;
};

DaxResult QUVAX_CALL Report(std::uint32_t percent, void* context, std::uint32_t* cancel) {
  auto* progress = static_cast<Progress*>(context);
  progress->reports.push_back(percent);
  if (progress->reports.size() == progress->cancel_at_report) *cancel = 1;
  return progress->answer;
}

struct CopyCase {
  const char* name;
  std::uint32_t source_start;
  std::uint32_t copy_size;
  std::uint32_t option;
  std::size_t cancel_at_report;
  std::vector<std::uint32_t> reports;
  std::uint32_t copied;
};

class CopyFrom : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyFrom, ChunksReportsAndCancels) {
  const CopyCase& c = GetParam();
  const auto bytes = Pattern(kSourceSize);
  MemoryPtr source = Source(bytes, c.source_start);
  MemoryPtr target(new CDaxMemoryStream(0, nullptr));
  Progress progress;
  progress.cancel_at_report = c.cancel_at_report;
  target->SetProgressCallback(Report, c.option, &progress);
  EXPECT_EQ(target->CopyFrom(c.copy_size, source.get()), kDaxOk);
  EXPECT_EQ(progress.reports, c.reports);
  std::uint32_t length = 0;
  target->GetLength(&length);
  ASSERT_EQ(length, c.copied);
  if (c.copied != 0) {
    EXPECT_EQ(std::memcmp(target->GetPointer(), bytes.data() + c.source_start, c.copied), 0);
  }
  EXPECT_EQ(target->IsCancelled(), c.cancel_at_report != 0 ? 1u : 0u);
  EXPECT_EQ(source->IsCancelled(), c.cancel_at_report != 0 ? 1u : 0u);
}

constexpr std::uint32_t kChunk = 0x1FE000;

INSTANTIATE_TEST_SUITE_P(
    Stream, CopyFrom,
    ::testing::Values(CopyCase{"EveryChunk", 0, kSourceSize, kReportEveryChunk, 0, {41, 83, 100}, kSourceSize},
                      CopyCase{"AtEndOnly", 0, 0xFFFFFFFF, kReportAtEnd, 0, {100}, kSourceSize},
                      CopyCase{"FromTheMiddle", 1000000, kSourceSize, kReportEveryChunk, 0, {61, 100}, 4000000},
                      CopyCase{"StopsBeforeEndNoReport", 0, 3000000, kReportAtEnd, 0, {}, 3000000},
                      CopyCase{"NoReports", 0, kSourceSize, 7, 0, {}, kSourceSize},
                      CopyCase{"CancelAfterFirstChunk", 0, kSourceSize, kReportEveryChunk, 1, {41}, kChunk},
                      CopyCase{"CancelAfterSecondChunk", 0, kSourceSize, kReportEveryChunk, 2, {41, 83}, 2 * kChunk},
                      CopyCase{"SourceAtItsEnd", kSourceSize, kSourceSize, kReportEveryChunk, 0, {}, 0}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST(Stream, EmptySourceCopiesNothing) {
  MemoryPtr source(new CDaxMemoryStream(0, nullptr));
  MemoryPtr target(new CDaxMemoryStream(0, nullptr));
  Progress progress;
  target->SetProgressCallback(Report, kReportEveryChunk, &progress);
  EXPECT_EQ(target->CopyFrom(100, source.get()), kDaxOk);
  EXPECT_TRUE(progress.reports.empty());
  std::uint32_t length = 1;
  target->GetLength(&length);
  EXPECT_EQ(length, 0u);
}

TEST(Stream, CallbackAnswerEndsTheCopy) {
  const auto bytes = Pattern(kSourceSize);
  MemoryPtr source = Source(bytes, 0);
  MemoryPtr target(new CDaxMemoryStream(0, nullptr));
  Progress progress;
  progress.answer = 55;
  target->SetProgressCallback(Report, kReportEveryChunk, &progress);
  EXPECT_EQ(target->CopyFrom(kSourceSize, source.get()), 55u);
  std::uint32_t length = 0;
  target->GetLength(&length);
  EXPECT_EQ(length, kChunk);
}

TEST(Stream, TargetThatIsFullEndsTheCopyWithItsCode) {
  const auto bytes = Pattern(kSourceSize);
  MemoryPtr source = Source(bytes, 0);
  std::vector<unsigned char> lent(3000000);
  MemoryPtr target(new CDaxMemoryStream(static_cast<std::uint32_t>(lent.size()), lent.data()));
  EXPECT_EQ(target->CopyFrom(kSourceSize, source.get()), kErrWriteFailed);
  std::uint32_t position = 0;
  target->GetPosition(&position);
  EXPECT_EQ(position, kChunk);
  EXPECT_EQ(std::memcmp(lent.data(), bytes.data(), kChunk), 0);
}

// A callback source that claims 25 bytes, stands at a given position and
// reads nothing.
struct StuckSource {
  std::uint32_t position = 0;
  int reads = 0;
};

DaxResult QUVAX_CALL StuckRead(void* context, std::uint32_t, void*, std::uint32_t* done) {
  ++static_cast<StuckSource*>(context)->reads;
  *done = 0;
  return kDaxOk;
}
DaxResult QUVAX_CALL StuckPosition(void* context, std::uint32_t* position) {
  *position = static_cast<StuckSource*>(context)->position;
  return kDaxOk;
}
DaxResult QUVAX_CALL StuckLength(void*, std::uint32_t* length) {
  *length = 25;
  return kDaxOk;
}

struct StuckCase {
  const char* name;
  std::uint32_t position;
  bool position_function;
  DaxResult answer;
  int reads;
};

TEST(Stream, SourcesThatCannotGoOn) {
  const StuckCase cases[] = {
      // A source that yields nothing while bytes remain would loop for ever.
      {"YieldsNothing", 0, true, kErrReadFailed, 1},
      // Past its end: nothing left, never a wrapped huge count.
      {"PastItsEnd", 50, true, kDaxOk, 0},
      {"NoPositionFunction", 0, false, kErrNoCallback, 0},
  };
  for (const StuckCase& c : cases) {
    StuckSource stuck;
    stuck.position = c.position;
    const DaxStreamCallbacks callbacks = {&stuck, StuckRead, nullptr, nullptr,
                                          c.position_function ? StuckPosition : nullptr, StuckLength};
    CallbackPtr source(new CDaxIStream(&callbacks));
    MemoryPtr target(new CDaxMemoryStream(0, nullptr));
    EXPECT_EQ(target->CopyFrom(100, source.get()), c.answer) << c.name;
    EXPECT_EQ(stuck.reads, c.reads) << c.name;
  }
}

TEST(Stream, CallbackSettingsRoundTrip) {
  MemoryPtr stream(new CDaxMemoryStream(0, nullptr));
  int context = 0;
  stream->SetProgressCallback(Report, 2, &context);
  DaxProgressCallback callback = nullptr;
  std::uint32_t option = 0;
  void* got = nullptr;
  stream->GetProgressCallback(&callback, &option, &got);
  EXPECT_EQ(callback, &Report);
  EXPECT_EQ(option, 2u);
  EXPECT_EQ(got, &context);
  stream->GetProgressCallback(nullptr, nullptr, nullptr);
  std::uint32_t chunk = 0;
  EXPECT_EQ(stream->GetCopyChunkSize(&chunk), kDaxOk);
  EXPECT_EQ(chunk, 0x1FE000u);
}

}  // namespace
