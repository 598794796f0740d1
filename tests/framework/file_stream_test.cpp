#include "framework/win_file_stream.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "tests/support/temp_dir.h"

namespace {

using quvax::testing::TempDir;

using StreamPtr = WinFileStreamPtr;

StreamPtr MakeStream(const std::string& path, std::uint32_t access, std::uint32_t disposition) {
  return StreamPtr(new CWinFileStream(path.c_str(), access, disposition));
}

struct OpenCase {
  std::uint32_t disposition;
  std::uint32_t access;
  bool file_exists;
  DaxResult expected;
  bool exists_after;
};

class OpenCodes : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenCodes, DispositionDecidesTheAnswer) {
  const OpenCase& c = GetParam();
  TempDir dir;
  const std::string path = dir.File("file.bin");
  if (c.file_exists) dir.Write("file.bin", "content");
  auto stream = MakeStream(path, c.access, c.disposition);
  EXPECT_EQ(stream->Open(), c.expected);
  EXPECT_EQ(stream->IsOpen(), c.expected == kDaxOk);
  EXPECT_EQ(std::filesystem::exists(path), c.exists_after);
}

INSTANTIATE_TEST_SUITE_P(
    FileStream, OpenCodes,
    ::testing::Values(OpenCase{kCreateNew, kAccessWrite, false, kDaxOk, true},
                      OpenCase{kCreateNew, kAccessWrite, true, kErrFileExists, true},
                      OpenCase{kCreateAlways, kAccessWrite, false, kDaxOk, true},
                      OpenCase{kCreateAlways, kAccessWrite, true, kDaxOk, true},
                      OpenCase{kOpenExisting, kAccessRead, false, kErrFileNotFound, false},
                      OpenCase{kOpenExisting, kAccessRead, true, kDaxOk, true},
                      OpenCase{kOpenAlways, kAccessReadWrite, false, kDaxOk, true},
                      OpenCase{kOpenAlways, kAccessRead, true, kDaxOk, true},
                      OpenCase{kTruncateExisting, kAccessWrite, false, kErrFileNotFound, false},
                      OpenCase{kTruncateExisting, kAccessWrite, true, kDaxOk, true},
                      // Truncating needs write access; refused, and the file is left alone.
                      OpenCase{kTruncateExisting, kAccessRead, true, kErrFileNotFound, true},
                      OpenCase{5, kAccessRead, false, kErrBadOpenCode, false},
                      OpenCase{5, kAccessWrite, true, kErrBadOpenCode, true},
                      OpenCase{kOpenExisting, 3, true, kErrBadOpenCode, true},
                      OpenCase{kCreateAlways, 3, false, kErrBadOpenCode, false}));

TEST(FileStream, ReadOnlyTruncateLeavesContent) {
  TempDir dir;
  const std::string path = dir.Write("keep.bin", "content");
  EXPECT_EQ(MakeStream(path, kAccessRead, kTruncateExisting)->Open(), kErrFileNotFound);
  EXPECT_EQ(dir.Read("keep.bin"), "content");
}

TEST(FileStream, CreateAlwaysTruncatesBeforeTheFirstWrite) {
  TempDir dir;
  const std::string path = dir.Write("old.bin", std::string(100, 'x'));
  auto stream = MakeStream(path, kAccessWrite, kCreateAlways);
  ASSERT_EQ(stream->Open(), kDaxOk);
  std::uint32_t length = 99;
  EXPECT_EQ(stream->GetLength(&length), kDaxOk);
  EXPECT_EQ(length, 0u);
  std::uint32_t done = 0;
  EXPECT_EQ(stream->Write(3, "abc", &done), kDaxOk);
  EXPECT_EQ(done, 3u);
  stream.reset();
  EXPECT_EQ(dir.Read("old.bin"), "abc");
}

TEST(FileStream, NotOpenAnswers161ButLengthZero) {
  TempDir dir;
  auto stream = MakeStream(dir.File("never.bin"), kAccessRead, kOpenExisting);
  std::uint32_t value = 77;
  char byte = 0;
  EXPECT_EQ(stream->GetLength(&value), kDaxOk);
  EXPECT_EQ(value, 0u);
  value = 77;
  EXPECT_EQ(stream->GetPosition(&value), kErrStreamNotOpen);
  EXPECT_EQ(value, 77u);
  EXPECT_EQ(stream->Read(1, &byte, &value), kErrStreamNotOpen);
  EXPECT_EQ(value, 77u);
  EXPECT_EQ(stream->Write(1, &byte, nullptr), kErrStreamNotOpen);
  EXPECT_EQ(stream->Seek(0, kSeekBegin), kErrStreamNotOpen);
}

TEST(FileStream, ShortReadAtTheEnd) {
  TempDir dir;
  const std::string path = dir.Write("hundred.bin", std::string(100, 'h'));
  auto stream = MakeStream(path, kAccessRead, kOpenExisting);
  ASSERT_EQ(stream->Open(), kDaxOk);
  char buffer[200];
  std::uint32_t done = 0;
  EXPECT_EQ(stream->Read(sizeof buffer, buffer, &done), kDaxOk);
  EXPECT_EQ(done, 100u);
  EXPECT_EQ(stream->Read(sizeof buffer, buffer, &done), kDaxOk);
  EXPECT_EQ(done, 0u);
}

struct SeekStep {
  std::int32_t offset;
  std::uint32_t origin;
  DaxResult expected;
  std::uint32_t position_after;
};

TEST(FileStream, SeekTableOnAHundredByteFile) {
  TempDir dir;
  const std::string path = dir.Write("hundred.bin", std::string(100, 's'));
  auto stream = MakeStream(path, kAccessRead, kOpenExisting);
  ASSERT_EQ(stream->Open(), kDaxOk);
  const SeekStep steps[] = {
      {99, kSeekBegin, kDaxOk, 99},
      {100, kSeekBegin, kErrSeekBeyondEnd, 99},
      {50, kSeekBegin, kDaxOk, 50},
      {49, kSeekCurrent, kDaxOk, 99},
      {-49, kSeekCurrent, kDaxOk, 50},
      {50, kSeekCurrent, kErrSeekBeyondEnd, 50},
      {1, kSeekEnd, kErrSeekBeyondEnd, 50},
      {0, kSeekEnd, kDaxOk, 100},
      {-10, kSeekEnd, kDaxOk, 90},
      {-1, kSeekBegin, kErrSeekFailed, 90},
      {1, 3, kErrSeekFailed, 90},
      {0, 3, kErrSeekFailed, 90},
      {0x7FFFFFFF, kSeekCurrent, kErrSeekBeyondEnd, 90},
  };
  for (const SeekStep& step : steps) {
    EXPECT_EQ(stream->Seek(step.offset, step.origin), step.expected) << step.offset << " from " << step.origin;
    std::uint32_t position = 0;
    EXPECT_EQ(stream->GetPosition(&position), kDaxOk);
    EXPECT_EQ(position, step.position_after) << step.offset << " from " << step.origin;
  }
}

TEST(FileStream, LongPathIsNotKept) {
  TempDir dir;
  const std::string long_name = dir.File(std::string(300, 'n'));
  auto stream = MakeStream(long_name, kAccessWrite, kCreateAlways);
  EXPECT_STREQ(stream->GetPath(), "");
  EXPECT_EQ(stream->Open(), kErrOpenFailed);
  auto reader = MakeStream(long_name, kAccessRead, kOpenExisting);
  EXPECT_EQ(reader->Open(), kErrFileNotFound);
}

TEST(FileStream, FolderIsNotAFile) {
  TempDir dir;
  auto stream = MakeStream(dir.path().string(), kAccessRead, kOpenExisting);
  EXPECT_EQ(stream->Open(), kErrFileNotFound);
}

TEST(FileStream, WidePathOpensTheSameFile) {
  TempDir dir;
  const std::string path = dir.Write("wide.bin", "wide");
  const std::u16string wide16 = quvax::testing::ToUtf16(path);
  const std::basic_string<DaxWideChar> wide(wide16.begin(), wide16.end());
  StreamPtr stream(new CWinFileStream(wide.c_str(), kAccessRead, kOpenExisting));
  EXPECT_STREQ(stream->GetPath(), "");
  EXPECT_EQ(std::basic_string<DaxWideChar>(stream->GetWidePath()), wide);
  ASSERT_EQ(stream->Open(), kDaxOk);
  std::uint32_t length = 0;
  stream->GetLength(&length);
  EXPECT_EQ(length, 4u);
  EXPECT_EQ(stream->GetAuxValue(), 0u);
  EXPECT_EQ(stream->GetType(), kTypeFileStream);
}

TEST(FileStream, OpenClearsTheCancelFlag) {
  TempDir dir;
  const std::string path = dir.Write("c.bin", "c");
  auto stream = MakeStream(path, kAccessRead, kOpenExisting);
  stream->Cancel(0);
  EXPECT_EQ(stream->IsCancelled(), 1u);
  ASSERT_EQ(stream->Open(), kDaxOk);
  EXPECT_EQ(stream->IsCancelled(), 0u);
}

}  // namespace
