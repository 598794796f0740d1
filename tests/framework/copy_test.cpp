#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/stream.h"

namespace {

// A stream over a string, with a small copy chunk so a copy takes several steps.
class TextStream : public CDaxStream {
 public:
  explicit TextStream(std::string text = {}, std::uint32_t chunk = 10)
      : CDaxStream(kTypeMemoryStream), text_(std::move(text)), chunk_(chunk) {}

  DaxResult Read(std::uint32_t size, void* buffer, std::uint32_t* done) override {
    const std::uint32_t n = position_ < text_.size() ? std::min<std::uint32_t>(size, text_.size() - position_) : 0;
    std::memcpy(buffer, text_.data() + position_, n);
    position_ += stall_ ? 0 : n;
    if (done != nullptr) *done = stall_ ? 0 : n;
    return kDaxOk;
  }
  DaxResult Write(std::uint32_t size, const void* buffer, std::uint32_t* done) override {
    text_.append(static_cast<const char*>(buffer), size);
    if (done != nullptr) *done = size;
    return kDaxOk;
  }
  DaxResult Seek(std::int32_t offset, std::uint32_t) override {
    position_ = static_cast<std::uint32_t>(offset);
    return kDaxOk;
  }
  DaxResult GetPosition(std::uint32_t* position) override {
    *position = position_;
    return kDaxOk;
  }
  DaxResult GetLength(std::uint32_t* length) override {
    *length = static_cast<std::uint32_t>(text_.size());
    return kDaxOk;
  }
  DaxResult GetCopyChunkSize(std::uint32_t* size) override {
    *size = chunk_;
    return kDaxOk;
  }

  const std::string& text() const { return text_; }
  void Stall() { stall_ = true; }

 private:
  std::string text_;
  std::uint32_t chunk_;
  std::uint32_t position_ = 0;
  bool stall_ = false;
};

struct Progress {
  std::vector<std::uint32_t> reports;
  std::uint32_t cancel_at_report = 0;  // 1-based; 0 never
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
  std::uint32_t source_size;
  std::uint32_t copy_size;
  std::uint32_t option;
  std::uint32_t cancel_at_report;
  std::vector<std::uint32_t> reports;
  std::uint32_t copied;
};

class CopyFrom : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CopyFrom, ReportsAndCopies) {
  const CopyCase& c = GetParam();
  TextStream source(std::string(c.source_size, 'q'));
  TextStream target;
  Progress progress;
  progress.cancel_at_report = c.cancel_at_report;
  target.SetProgressCallback(Report, c.option, &progress);
  EXPECT_EQ(target.CopyFrom(c.copy_size, &source), kDaxOk);
  EXPECT_EQ(progress.reports, c.reports);
  EXPECT_EQ(target.text().size(), c.copied);
  EXPECT_EQ(target.IsCancelled(), c.cancel_at_report != 0 ? 1u : 0u);
  EXPECT_EQ(source.IsCancelled(), c.cancel_at_report != 0 ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Stream, CopyFrom,
    ::testing::Values(CopyCase{"EveryChunk", 25, 100, kReportEveryChunk, 0, {40, 80, 100}, 25},
                      CopyCase{"AtEndOnly", 25, 100, kReportAtEnd, 0, {100}, 25},
                      CopyCase{"StopsBeforeEndNoReport", 25, 15, kReportAtEnd, 0, {}, 15},
                      CopyCase{"NoReports", 25, 100, 7, 0, {}, 25},
                      CopyCase{"CancelAfterFirstChunk", 25, 100, kReportEveryChunk, 1, {40}, 10},
                      CopyCase{"EmptySource", 0, 100, kReportEveryChunk, 0, {}, 0}),
    [](const ::testing::TestParamInfo<CopyCase>& info) { return std::string(info.param.name); });

TEST(Stream, CallbackAnswerEndsTheCopy) {
  TextStream source(std::string(25, 'q'));
  TextStream target;
  Progress progress;
  progress.answer = 55;
  target.SetProgressCallback(Report, kReportEveryChunk, &progress);
  EXPECT_EQ(target.CopyFrom(100, &source), 55u);
  EXPECT_EQ(target.text().size(), 10u);
}

TEST(Stream, SourceThatYieldsNothingEndsTheCopy) {
  TextStream source(std::string(25, 'q'));
  source.Stall();
  TextStream target;
  EXPECT_EQ(target.CopyFrom(100, &source), kErrReadFailed);
}

TEST(Stream, SourcePastItsEndCopiesNothing) {
  TextStream source(std::string(5, 'q'));
  source.Seek(50, kSeekBegin);
  TextStream target;
  EXPECT_EQ(target.CopyFrom(100, &source), kDaxOk);
  EXPECT_TRUE(target.text().empty());
}

TEST(Stream, CallbackSettingsRoundTrip) {
  TextStream stream;
  int context = 0;
  stream.SetProgressCallback(Report, 2, &context);
  DaxProgressCallback callback = nullptr;
  std::uint32_t option = 0;
  void* got = nullptr;
  stream.GetProgressCallback(&callback, &option, &got);
  EXPECT_EQ(callback, &Report);
  EXPECT_EQ(option, 2u);
  EXPECT_EQ(got, &context);
  stream.GetProgressCallback(nullptr, nullptr, nullptr);
  std::uint32_t chunk = 0;
  EXPECT_EQ(stream.CDaxStream::GetCopyChunkSize(&chunk), kDaxOk);
  EXPECT_EQ(chunk, 0x1FE000u);
}

}  // namespace
