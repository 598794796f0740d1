#include "interface/aum/lens_status_list.h"

#include <algorithm>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "framework/byte_order.h"
#include "interface/aum/aum_parser.h"
#include "lensdata/camera/extender_codes.h"

namespace {

namespace status = lens_status;

constexpr std::uint32_t kFlagAdapter = 0x80;
constexpr std::uint32_t kFlagPerCameraGated = 0x100;
constexpr std::uint32_t kFlagGated40 = 0x40;
constexpr std::uint32_t kFlagNewerMount = 0x200;

std::string_view NameOf(const LensStatusRecord& record) {
  return std::string_view(record.name, strnlen(record.name, sizeof record.name));
}

// The camera's answers the rules ask. Without a camera model (a master load
// that did not end well) the camera takes nothing that needs its consent.
struct CameraAnswers {
  bool attr80 = false, attr100 = false, attr40 = false, attr200 = false, attr20000 = false;
  std::int32_t attr10000_level = 0;
};

CameraAnswers AnswersOf(const CDaxCameraModel* model) {
  CameraAnswers answers;
  if (model == nullptr) return answers;
  answers.attr80 = model->SupportsAttr80() != 0;
  answers.attr100 = model->SupportsAttr100() != 0;
  answers.attr40 = model->SupportsAttr40() != 0;
  answers.attr200 = model->SupportsAttr200() != 0;
  answers.attr20000 = model->SupportsAttr20000() != 0;
  answers.attr10000_level = model->GetAttr10000Level();
  return answers;
}

// The record's two codes from its flags and the camera's answers, in the
// rules' order; later rules overwrite earlier ones.
LensStatusRecord StatusOf(const DaxLensCorrectionData& record, const CameraAnswers& camera) {
  LensStatusRecord s{};
  const std::string name = record.DisplayName();
  std::memcpy(s.name, name.data(), std::min(name.size(), sizeof s.name - 1));
  const std::uint32_t flags = record.dictionary.flags;
  s.flags = flags;
  const auto both = [&s](std::uint32_t code) { s.status1 = s.status2 = code; };
  if ((flags & kFlagAdapter) != 0 && !camera.attr80) both(status::kNotSupported);
  if ((flags & kFlagPerCameraGated) != 0) {
    if (camera.attr100) {
      s.status2 = status::kCameraTakes;
    } else {
      both(status::kNotTaken);
    }
  }
  if ((flags & kFlagGated40) != 0 && !camera.attr40) both(status::kNotTaken);
  if ((flags & kFlagNewerMount) != 0 && !camera.attr200) both(status::kNotTaken);
  if ((flags & kLensFlagShownPerCamera) != 0 && s.status2 == status::kNone && camera.attr20000) {
    s.status1 = status::kCameraTakes;
  }
  // Every level but 0 (-1 of the old bodies included) counts.
  if ((flags & kLensFlagCameraDependent) != 0 && s.status2 == status::kNone && camera.attr10000_level != 0) {
    s.status2 = status::kCameraTakes;
  }
  if (record.HeaderLensId() == 0 && s.status2 != status::kCameraTakes) {
    both(status::kNotSupported);
  } else if (s.status1 == status::kNone) {
    s.status1 = record.camera_status;
  }
  return s;
}

}  // namespace

bool ReadLensStatusRecord(ByteReader* in, LensStatusRecord* record) {
  in->Bytes(record->name, sizeof record->name);
  record->flags = in->U32();
  record->status1 = in->U32();
  record->status2 = in->U32();
  if (!in->ok()) std::memset(record, 0, sizeof *record);
  record->name[sizeof record->name - 1] = '\0';
  return in->ok();
}

void WriteLensStatusRecord(const LensStatusRecord& record, SpanWriter* out) {
  out->Bytes(record.name, sizeof record.name);
  out->U32(record.flags);
  out->U32(record.status1);
  out->U32(record.status2);
}

std::uint32_t MatchFocalLength(const DaxLensCorrectionData& record) {
  return record.dictionary.tele_end == record.dictionary.wide_end ? record.dictionary.tele_end : 0;
}

std::uint16_t MasterExtenderCode(const DaxLensCorrectionData& record) {
  const bool third_generation = record.ExtenderGeneration() != 0;
  if ((record.dictionary.flags & kLensFlagExtender2x) != 0) {
    return third_generation ? kCameraExtender2xIII : kCameraExtender;
  }
  if ((record.dictionary.flags & kLensFlagExtender14x) != 0) {
    return third_generation ? kCameraExtender14xIII : kCameraExtender;
  }
  return kCameraNoExtender;
}

bool ExtenderCodesMatch(std::uint16_t item_code, std::uint16_t record_code) {
  return item_code == record_code || (item_code == kCameraNoExtender && record_code == kCameraExtender) ||
         (item_code == kCameraExtender && record_code == kCameraNoExtender);
}

std::size_t UsableEntryCount(const DaxAberrationCorrectionCamera& container) {
  const CameraBlockHeader& header = container.GetHeader().Fields();
  return std::min<std::size_t>({header.entries_in_use, container.GetItemCount(), header.entry_capacity});
}

const std::uint8_t* EntryLensBlock(const DaxAberrationCorrectionCamera& container, std::size_t index) {
  return index < UsableEntryCount(container) ? container.GetDataPointer(index) : nullptr;
}

bool EntryDataVersion(const DaxAberrationCorrectionCamera& container, std::size_t index, std::uint16_t* version) {
  const std::uint8_t* block = EntryLensBlock(container, index);
  if (block == nullptr) return false;
  ByteReader in(block, container.GetLensBlockSize(), kLittleEndian);
  in.Skip(2);
  *version = in.U16();
  return in.ok();
}

const DaxAsymmetryUMParser::MasterLookup& DaxAsymmetryUMParser::Lookup() {
  if (lookup_) return *lookup_;
  MasterLookup lookup;
  for (std::uint32_t i = 0; i < master_.records.size(); ++i) {
    const DaxLensCorrectionData& record = master_.records[i];
    lookup.by_lens[std::uint64_t{record.dictionary.lens_id} << 32 | MatchFocalLength(record)].push_back(i);
    if (record.HeaderLensId() != 0) lookup.with_lens_id_by_name[record.DisplayName()].push_back(i);
  }
  lookup_ = std::move(lookup);
  return *lookup_;
}

const std::vector<std::uint32_t>& DaxAsymmetryUMParser::WithLensIdNamed(const std::string& name) {
  static const std::vector<std::uint32_t> kNone;
  const auto& by_name = Lookup().with_lens_id_by_name;
  const auto found = by_name.find(name);
  return found != by_name.end() ? found->second : kNone;
}

DaxLensCorrectionData* DaxAsymmetryUMParser::FindMasterRecord(std::uint32_t lens_id, std::uint32_t focal_length,
                                                              std::uint16_t extender_code) {
  const auto& by_lens = Lookup().by_lens;
  const auto found = by_lens.find(std::uint64_t{lens_id} << 32 | focal_length);
  if (found == by_lens.end()) return nullptr;
  for (const std::uint32_t index : found->second) {
    DaxLensCorrectionData& record = master_.records[index];
    if (ExtenderCodesMatch(extender_code, MasterExtenderCode(record))) return &record;
  }
  return nullptr;
}

DaxResult DaxAsymmetryUMParser::BuildLensStatusList() {
  const CameraAnswers camera = AnswersOf(camera_model_.get());
  // Built aside, so that a failure for memory leaves the list as it was.
  std::vector<LensStatusRecord> list;
  list.reserve(master_.records.size());
  for (const DaxLensCorrectionData& record : master_.records) {
    if (record.duplicate == 0) list.push_back(StatusOf(record, camera));
  }
  // The containers' lenses, B after A so B decides; the version of the
  // camera's block against the master's. Entries without a block (or with
  // one too small for its version) are passed over. Each mark goes to the
  // first row of its record's name; only the marked names are looked for,
  // so a long list costs no index of every name.
  struct Pass {
    const DaxAberrationCorrectionCamera* container;
    std::uint32_t current, older_master;
  };
  const Pass passes[] = {{container_a_.get(), status::kInACurrent, status::kInAOlderMaster},
                         {container_b_.get(), status::kInBCurrent, status::kInBOlderMaster}};
  std::vector<std::pair<std::string, std::uint32_t>> marks;
  for (const Pass& pass : passes) {
    if (pass.container == nullptr) continue;
    for (std::size_t i = 0; i < UsableEntryCount(*pass.container); ++i) {
      std::uint16_t camera_version = 0;
      if (!EntryDataVersion(*pass.container, i, &camera_version)) continue;
      const DaxLensCorrectionData* record = FindMasterRecordOf(pass.container->GetItem(i));
      if (record == nullptr) continue;
      marks.emplace_back(record->DisplayName(), record->HeaderDataVersion() < camera_version ? pass.older_master : pass.current);
    }
  }
  if (!marks.empty()) {
    constexpr std::size_t kNoRow = static_cast<std::size_t>(-1);
    std::unordered_map<std::string_view, std::size_t> first_of_name;
    for (const auto& mark : marks) first_of_name.emplace(mark.first, kNoRow);
    for (std::size_t i = 0; i < list.size(); ++i) {
      const auto found = first_of_name.find(NameOf(list[i]));
      if (found != first_of_name.end() && found->second == kNoRow) found->second = i;
    }
    for (const auto& mark : marks) {
      const std::size_t row = first_of_name.find(mark.first)->second;
      if (row != kNoRow) list[row].status2 = mark.second;
    }
  }
  std::vector<std::uint32_t> a_current;
  for (std::uint32_t i = 0; i < list.size(); ++i) {
    if (list[i].status2 == status::kInACurrent) a_current.push_back(i);
  }
  lens_status_ = std::move(list);
  a_current_rows_ = std::move(a_current);
  return kDaxOk;
}

DaxResult DaxAsymmetryUMParser::SetCameraContainerA(const void* data, std::uint32_t size) {
  auto container = std::make_unique<DaxAberrationCorrectionCamera>();
  const DaxResult read = container->Read(data, size);
  // No memory to read the image is no verdict on it: the host hears so, and
  // the container A given before stays with the statuses made from it.
  if (read == kErrNoMemory) return read;
  // An image the reader refuses leaves no container A at all.
  if (read != kDaxOk) container.reset();
  std::swap(container_a_, container);
  try {
    return BuildLensStatusList();
  } catch (const std::bad_alloc&) {
    std::swap(container_a_, container);
    throw;
  }
}
