// Fuzz target: the download and version status of an '.LDT' lens
// information block, from a download folder of fuzzed file names and heads.
// Whatever the folder holds, the status is one of its six values, a file
// counts exactly when a "*.bin" name begins with the block's data code (and,
// for a code of a partner pair, another with the partner's), a block not in
// the camera's ZTA list gets 0 or 2 and one in it 1, 3, 4 or 5.
//
// Input: u16 data code (0xFFFF: the first partner pair's code), u8 in the
// ZTA list (low bit), u16 camera version, u16 dictionary version; then
// files, each a u8 name length, the name, a u8 content length, the content.
#include <string>
#include <vector>

#include "fuzz/support/fuzz_support.h"
#include "interface/ldt/download_status.h"
#include "interface/maintenance/data_folder.h"
#include "interface/tov/tov_parser.h"
#include "lensdata/dictionary/lens_dictionary.h"
#include "lensdata/zta/download_folder.h"
#include "lensdata/zta/zta_source_file.h"
#include "lensdata/store/store_paths.h"
#include "resources/catalogue.h"
#include "tests/support/lens_records.h"

namespace {

const std::string kDownloads = std::string(kDataFolder) + "dl";
constexpr char kNameChars[] = "0123456789abcdefghijklmnopqrstuvwxyzABIN.-_";

// A name the file system takes as it is: letters, digits, '.', '-', '_',
// not "." or "..".
std::string FileName(const std::uint8_t* bytes, std::size_t size) {
  std::string name;
  for (std::size_t i = 0; i < size; ++i) name += kNameChars[bytes[i] % (sizeof kNameChars - 1)];
  if (name.empty() || name == "." || name == "..") name = "x";
  return name;
}

bool NamesCode(const std::string& name, std::uint32_t code) {
  return code != 0 && MatchesFilePattern(name.c_str(), "*.bin") &&
         DataCodeOfFileName(name) == static_cast<std::int32_t>(code);
}

std::vector<std::uint8_t> Input(std::uint16_t code, bool listed, std::uint16_t camera, std::uint16_t known,
                                const std::vector<std::pair<std::string, std::vector<std::uint8_t>>>& files) {
  std::vector<std::uint8_t> bytes;
  ByteWriter out(&bytes);
  out.U16(code);
  out.U8(listed ? 1 : 0);
  out.U16(camera);
  out.U16(known);
  for (const auto& [name, content] : files) {
    out.U8(static_cast<std::uint8_t>(name.size()));
    for (const char c : name) out.U8(static_cast<std::uint8_t>(std::string(kNameChars).find(c)));
    out.U8(static_cast<std::uint8_t>(content.size()));
    out.Bytes(content.data(), content.size());
  }
  return bytes;
}

std::vector<std::uint8_t> Head(std::uint32_t code, std::uint32_t version) {
  quvax::zta::SourceDescription source;
  source.data_file_id = code;
  source.version = version;
  std::vector<std::uint8_t> head = quvax::zta::MakeSourceFile(source);
  head.resize(head.size() < 16 ? head.size() : 16);
  return head;
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  return {
      {"nothing", Input(34, false, 0, 0, {})},
      {"downloaded", Input(34, false, 0, 10, {{"0034.bin", Head(34, 12)}})},
      {"in-list-newer-file", Input(34, true, 10, 15, {{"34.bin", Head(34, 15)}, {"35.bin", Head(35, 1)}})},
      {"in-list-newer-data", Input(34, true, 10, 15, {{"abc.bin", {}}, {"34.txt", Head(34, 1)}})},
      {"partner-missing", Input(0xFFFF, true, 0, 0, {{"5913.bin", Head(5913, 12)}})},
      {"short-head", Input(34, true, 5, 20, {{"34.BIN", {1, 2, 3}}})},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quvax::testing::DataRoot& root = quvax::fuzz::FreshDataRoot();
  ByteReader in(data, size);
  std::uint32_t code = in.U16();
  const bool listed = (in.U8() & 1) != 0;
  const std::uint32_t camera = in.U16();
  const std::uint32_t known = in.U16();
  if (!in.ok()) return 0;
  if (code == 0xFFFF) code = quvax::catalogue::kDownloadPartners[0].data_code;
  const std::uint32_t partner = DownloadPartnerOf(code);

  bool present = false, partner_present = false;
  root.Write(kDownloads + "/keep", std::string());
  for (int files = 0; files < 16 && in.remaining() > 0; ++files) {
    const std::uint8_t name_size = in.U8();
    std::vector<std::uint8_t> name_bytes(name_size);
    in.Bytes(name_bytes.data(), name_bytes.size());
    const std::uint8_t content_size = in.U8();
    std::vector<std::uint8_t> content(content_size);
    in.Bytes(content.data(), content.size());
    if (!in.ok()) break;
    const std::string name = FileName(name_bytes.data(), name_bytes.size() > 24 ? 24 : name_bytes.size());
    root.Write(kDownloads + "/" + name, content);
    present |= NamesCode(name, code);
    partner_present |= NamesCode(name, partner);
  }

  LensDictionary() = {quvax::testing::MakeLens(0x1234, 50, 50, "Lens", 0x1, code, known)};
  SetDownloadFolder(kDownloads);
  LensInfoRecord block{};
  block.lens_id_data_code = 0x1234u << 16 | code;
  block.status = listed ? kLensStatusInCamera : kLensStatusNone;
  CompleteDownloadAndVersionStatus(&block, camera);
  SetDownloadFolder("");
  LensDictionary().clear();

  const bool counts = present && (partner == 0 || partner_present);
  QUVAX_FUZZ_CHECK(block.status <= kLensStatusNewerData);
  if (!listed) {
    QUVAX_FUZZ_CHECK(block.status == (counts ? kLensStatusDownloaded : kLensStatusNone));
  } else if (!counts) {
    // Code 0 names no data, so no version either.
    const bool newer = code != 0 && known > camera && static_cast<std::int32_t>(known) > kLensVersionThreshold;
    QUVAX_FUZZ_CHECK(block.status == (newer ? kLensStatusNewerData : kLensStatusInCamera));
  } else {
    QUVAX_FUZZ_CHECK(block.status >= kLensStatusInCameraAndFile);
  }
  return 0;
}
