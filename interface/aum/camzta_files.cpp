#include "interface/aum/camzta_files.h"

#include <algorithm>
#include <cstdio>
#include <unordered_map>

#include "framework/byte_order.h"
#include "framework/win_file_stream.h"
#include "interface/aum/aum_parser.h"
#include "interface/maintenance/data_folder.h"
#include "interface/tov/tov_parser.h"
#include "lensdata/zta/download_folder.h"
#include "resources/catalogue.h"

namespace {

constexpr std::uint32_t kVersionedHeadSize = 16;
constexpr std::uint32_t kVersionOffset = 6;
constexpr std::size_t kPrefixLength = 2;
constexpr std::size_t kKindPosition = 6;
constexpr std::uint32_t kTele70 = 70;

std::string CamZtaFolder() { return DataFolderPath(kCamZtaFolder); }

// No memory to open a file says nothing of it: it throws, rather than pass
// for a file without a version or a length.
WinFileStreamPtr OpenCamZtaFile(const std::string& name, DaxResult* code) {
  return OpenWinFileStreamOrThrow((CamZtaFolder() + "/" + name).c_str(), kAccessRead, kOpenExisting, code);
}

// The stream's whole length; a file of 4 GiB or more is never smaller than a u32 buffer.
std::uint64_t LengthOf(CWinFileStream* stream) {
  std::uint64_t length = 0;
  return stream->GetLength64(&length) ? length : 0;
}

// A file name stands for a data code only when it begins with a positive
// number: one without digits would read as 0, the code of lenses that
// have no correction data, and name the wrong lens.
bool DataCodeOf(const std::string& text, std::uint32_t* code) {
  const std::int32_t number = DataCodeOfFileName(text);
  if (number <= 0) return false;
  *code = static_cast<std::uint32_t>(number);
  return true;
}

}  // namespace

CamZtaName ParseCamZtaName(const std::string& name) {
  CamZtaName parsed;
  if (name.size() > kPrefixLength) parsed.data_code = DataCodeOfFileName(name.substr(kPrefixLength));
  if (name.size() > kKindPosition) {
    switch (name[kKindPosition]) {
      case '.': parsed.kind = CamZtaKind::kPlain; break;
      case 'E': case 'e': parsed.kind = CamZtaKind::kExtender; break;
      case 'L': case 'l': parsed.kind = CamZtaKind::kTele70; break;
      default: break;
    }
  }
  return parsed;
}

std::vector<std::string> ListCamZtaFiles() {
  std::vector<std::string> names;
  ListFiles(CamZtaFolder(), "*.bin", &names);
  return names;
}

DaxResult ReadZtaFile(const std::string& name, std::uint32_t size, void* buffer) {
  if (name.empty()) return kErrNotReady;
  DaxResult code = kDaxOk;
  WinFileStreamPtr stream = OpenCamZtaFile(name, &code);
  if (!stream) return code;
  const std::uint64_t length = LengthOf(stream.get());
  // A buffer that cannot hold the file gets nothing: a part of the file
  // answered as success would go into the camera as if it were whole.
  if (length > size) return kErrBufferTooSmall;
  if (length == 0) return kDaxOk;
  if (buffer == nullptr) return kErrInvalidParameter;
  // The length found at opening: a file that grows meanwhile is still read
  // only within the caller's bytes.
  return stream->Read(static_cast<std::uint32_t>(length), buffer, nullptr);
}

std::uint32_t GetZtaFileSize(const std::string& name) {
  if (name.empty()) return 0;
  DaxResult code = kDaxOk;
  WinFileStreamPtr stream = OpenCamZtaFile(name, &code);
  if (!stream) return 0;
  const std::uint64_t length = LengthOf(stream.get());
  return length > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<std::uint32_t>(length);
}

std::uint32_t GetZtaFileVersion(const std::string& name) {
  if (name.empty()) return 0;
  DaxResult code = kDaxOk;
  WinFileStreamPtr stream = OpenCamZtaFile(name, &code);
  if (!stream || LengthOf(stream.get()) <= kVersionedHeadSize) return 0;
  std::uint8_t head[kVersionedHeadSize];
  std::uint32_t got = 0;
  // A head that cannot be read has no version, rather than whatever the buffer held.
  if (stream->Read(sizeof head, head, &got) != kDaxOk || got != sizeof head) return 0;
  ByteReader reader(head, sizeof head, kLittleEndian);
  reader.Skip(kVersionOffset);
  return reader.U16();
}

std::vector<std::uint8_t> MakeCamZtaFile(std::uint16_t version, std::uint32_t size, std::uint8_t fill) {
  std::vector<std::uint8_t> bytes(std::max<std::uint32_t>(size, kVersionedHeadSize + 1), fill);
  SpanWriter writer(bytes.data(), bytes.size(), kLittleEndian);
  writer.Seek(kVersionOffset);
  writer.U16(version);
  return bytes;
}

std::string CamZtaFileName(const char prefix[2], std::uint32_t data_code, CamZtaKind kind) {
  if (data_code == 0 || data_code > 9999) return {};
  char name[16];
  const char* letter = nullptr;
  switch (kind) {
    case CamZtaKind::kPlain: letter = ""; break;
    case CamZtaKind::kExtender: letter = "E"; break;
    case CamZtaKind::kTele70: letter = "L"; break;
    case CamZtaKind::kNone: return {};
  }
  std::snprintf(name, sizeof name, "%c%c%04u%s.bin", prefix[0], prefix[1], static_cast<unsigned>(data_code), letter);
  return name;
}

void DaxAsymmetryUMParser::DetectLensesFromDownloadFolder() {
  std::vector<std::string> files;
  ListFiles(GetDownloadFolder(), "*.bin", &files);
  if (files.empty()) return;
  // The first record of each data code, in master order (repeats included).
  std::unordered_map<std::uint32_t, const DaxLensCorrectionData*> first_of_code;
  for (const DaxLensCorrectionData& record : master_.records) first_of_code.emplace(record.dictionary.data_code, &record);
  for (const std::string& file : files) {
    std::uint32_t code = 0;
    if (!DataCodeOf(file, &code)) continue;
    if (code == quvax::catalogue::kDataCodeAliasFrom) code = quvax::catalogue::kDataCodeAliasTo;
    const auto found = first_of_code.find(code);
    // A name the list could not hold is passed over like a listed one.
    if (found != first_of_code.end()) AddPossessionLens(found->second->DisplayName());
  }
}

void DaxAsymmetryUMParser::AssignCamZtaFiles() {
  const std::vector<std::string> files = ListCamZtaFiles();
  if (files.empty()) return;
  std::unordered_map<std::uint32_t, std::vector<DaxLensCorrectionData*>> records_of_code;
  for (DaxLensCorrectionData& record : master_.records) records_of_code[record.dictionary.data_code].push_back(&record);
  for (const std::string& file : files) {
    const CamZtaName parsed = ParseCamZtaName(file);
    if (parsed.kind == CamZtaKind::kNone || parsed.data_code <= 0) continue;
    const auto found = records_of_code.find(static_cast<std::uint32_t>(parsed.data_code));
    if (found == records_of_code.end()) continue;
    for (DaxLensCorrectionData* record : found->second) {
      bool takes = false;
      switch (parsed.kind) {
        case CamZtaKind::kPlain: takes = record->ExtenderGeneration() == 0; break;
        case CamZtaKind::kExtender: takes = record->ExtenderGeneration() != 0; break;
        case CamZtaKind::kTele70: takes = record->dictionary.tele_end == kTele70; break;
        case CamZtaKind::kNone: break;
      }
      // A later file replaces an earlier one; a name is never cleared.
      if (takes) record->camera_file_name = file;
    }
  }
}
