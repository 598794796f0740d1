#include "interface/aum/possession_list.h"

#include <algorithm>
#include <cstring>

#include "framework/text_chars.h"
#include "framework/whole_file.h"
#include "interface/aum/aum_parser.h"
#include "interface/maintenance/data_folder.h"

namespace {

constexpr std::string_view kCameraSwitch = "[DetectLensFromCamera=";
constexpr std::string_view kDownloadSwitch = "[DetectLensFromDownload=";

// The number after a switch's prefix: blanks skipped, a sign, then digits up
// to the first other character; no digits give 0, and a long run saturates.
std::int32_t SwitchValue(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && quvax::text::IsSpace(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
  std::int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    value = std::min<std::int64_t>(value * 10 + (text[i] - '0'), std::int64_t{INT32_MAX} + 1);
  }
  if (negative) return static_cast<std::int32_t>(-value);
  return static_cast<std::int32_t>(std::min<std::int64_t>(value, INT32_MAX));
}

bool StartsWith(std::string_view text, std::string_view prefix) { return text.substr(0, prefix.size()) == prefix; }

std::string PossessionFilePath() { return DataFolderPath(kPossessionFile); }

}  // namespace

void ParsePossessionText(const std::uint8_t* data, std::size_t size, PossessionFileContent* content) {
  const std::string_view text(reinterpret_cast<const char*>(data), data != nullptr ? size : 0);
  std::size_t start = 0;
  while (start < text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(start, end - start);
    start = end + 1;
    if (line.empty()) continue;
    if (line.front() == '[') {
      if (StartsWith(line, kCameraSwitch)) {
        content->detect_from_camera = SwitchValue(line.substr(kCameraSwitch.size()));
      } else if (StartsWith(line, kDownloadSwitch)) {
        content->detect_from_download = SwitchValue(line.substr(kDownloadSwitch.size()));
      }
      continue;
    }
    // Names travel as NUL-terminated texts: a NUL ends one.
    line = line.substr(0, std::min(line.size(), line.find('\0')));
    if (!line.empty()) content->names.emplace_back(line);
  }
}

std::string FormatPossessionText(const PossessionFileContent& content) {
  std::string text;
  text.append(kCameraSwitch).append(std::to_string(content.detect_from_camera)).append("]\n");
  text.append(kDownloadSwitch).append(std::to_string(content.detect_from_download)).append("]\n");
  // Written whole: a line buffer of fixed size would cut a long name, and
  // the reader takes lines of any length.
  for (const std::string& name : content.names) text.append(name).append("\n");
  return text;
}

bool PossessionList::AddFront(const std::string& name) {
  if (listed_.count(name) != 0) return false;
  names_.push_front(name);
  try {
    listed_.insert(names_.front());
  } catch (...) {
    names_.pop_front();
    throw;
  }
  return true;
}

void PossessionList::Assign(std::vector<std::string> names) {
  listed_.clear();
  names_.clear();
  names_.shrink_to_fit();
  for (std::string& name : names) names_.push_back(std::move(name));
  listed_.reserve(names_.size());
  for (const std::string& name : names_) listed_.insert(name);
}

bool IsStorablePossessionName(std::string_view name) {
  if (!name.empty() && name.front() == '[') return false;
  return name.find('\n') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

void DaxAsymmetryUMParser::LoadPossessionLenses() {
  if (possession_) return;
  WholeFile file;
  // No memory to read the file is not a missing file: an empty list would be
  // saved over it when the reference goes. It throws, and the list stays
  // unloaded instead.
  const OwnFileRead read = ReadOwnFile(PossessionFilePath().c_str(), &file);
  PossessionFileContent content{detect_from_camera_, detect_from_download_, {}};
  // A missing or unreadable file leaves the list empty and the switches as
  // they are; only a missing one may be replaced by what this reference
  // makes of the empty list.
  if (read == OwnFileRead::kWhole) ParsePossessionText(file.bytes.data(), file.delivered, &content);
  possession_.emplace(std::move(content.names));
  possession_file_kept_ = read == OwnFileRead::kUnreadable;
  detect_from_camera_ = content.detect_from_camera;
  detect_from_download_ = content.detect_from_download;
}

void DaxAsymmetryUMParser::SavePossessionLenses() const {
  if (!possession_ || possession_file_kept_) return;
  const std::string text = FormatPossessionText({detect_from_camera_, detect_from_download_, possession_->Names()});
  // A file that cannot be written loses the save; there is no one to tell.
  WriteWholeFile(PossessionFilePath().c_str(), reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
}

DaxResult DaxAsymmetryUMParser::AddPossessionLens(const std::string& name) {
  if (name.empty()) return kDaxOk;
  if (!IsStorablePossessionName(name)) return kErrInvalidParameter;
  LoadPossessionLenses();
  if (possession_->AddFront(name)) possession_changed_ = 1;
  return kDaxOk;
}

DaxResult DaxAsymmetryUMParser::SetPossessionLenses(const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    if (!IsStorablePossessionName(name)) return kErrInvalidParameter;
  }
  std::vector<std::string> kept;
  for (const std::string& name : names) {
    if (!name.empty()) kept.push_back(name);
  }
  if (!possession_) possession_.emplace();
  possession_->Assign(std::move(kept));
  return kDaxOk;
}

std::uint32_t DaxAsymmetryUMParser::TakePossessionChanged() {
  const std::uint32_t changed = possession_changed_;
  possession_changed_ = 0;
  return changed;
}
