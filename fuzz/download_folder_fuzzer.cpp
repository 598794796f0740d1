// Fuzz target: "DOWNLOAD_FOLDER.TXT" read at initialisation. Whatever the
// file holds, the download folder is its text up to the first NUL, of the
// first 32768 bytes at most; a missing file gives the default and a new file.
//
// Input: the file's bytes; an input of the single byte 0xFF writes no file.
#include <algorithm>
#include <cstring>

#include "fuzz/support/fuzz_support.h"
#include "interface/maintenance/data_folder.h"
#include "lensdata/zta/download_folder.h"
#include "lensdata/store/store_paths.h"

namespace {

constexpr std::size_t kMaxText = 32768;
const std::string kPath = std::string(kDataFolder) + kDownloadFolderFile;

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  std::vector<std::uint8_t> long_text(kMaxText + 10, 'd');
  long_text[0] = 'C';
  long_text[1] = ':';
  return {
      {"missing", {0xFF}},
      {"empty", {}},
      {"default", Bytes(kDefaultDownloadFolder)},
      {"with-nul", Bytes(std::string("C:/dl\0rest", 10))},
      {"crlf", Bytes("D:\\Downloads\r\n")},
      {"longer-than-read", long_text},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quvax::testing::DataRoot& root = quvax::fuzz::FreshDataRoot();
  const bool missing = size == 1 && data[0] == 0xFF;
  if (!missing) root.Write(kPath, std::vector<std::uint8_t>(data, data + size));
  SetDownloadFolder("unset");
  LoadDownloadFolder();
  if (missing) {
    QUVAX_FUZZ_CHECK(GetDownloadFolder() == kDefaultDownloadFolder);
    QUVAX_FUZZ_CHECK(root.Read(kPath) == kDefaultDownloadFolder);
    return 0;
  }
  const std::size_t read = std::min(size, kMaxText);
  const auto* nul = static_cast<const std::uint8_t*>(std::memchr(data, 0, read));
  const std::size_t length = nul != nullptr ? static_cast<std::size_t>(nul - data) : read;
  QUVAX_FUZZ_CHECK(GetDownloadFolder() == std::string(reinterpret_cast<const char*>(data), length));
  // The file is read, never rewritten.
  QUVAX_FUZZ_CHECK(root.Read(kPath) == std::string(reinterpret_cast<const char*>(data), size));
  return 0;
}
