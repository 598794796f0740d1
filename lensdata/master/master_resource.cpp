#include "lensdata/master/master_resource.h"

#include <cstring>
#include <new>
#include <string>
#include <unordered_map>

#include "framework/log.h"
#include "framework/property_entry.h"
#include "lensdata/builtin_tables.h"
#include "lensdata/master/camera_model.h"

namespace {

namespace catalogue = quvax::catalogue;

constexpr std::uint32_t kMarkFlag = kLensFlagCameraDependent;  // 0x10000
constexpr std::uint32_t kAdapterCategory = 0x80;
constexpr std::uint32_t kThirdGenerationVersion = 3900;
constexpr std::size_t kNameSize = sizeof(LensInfoRecord::display_name);

bool SameName(const char* a, const char* b) { return strncmp(a, b, kNameSize) == 0; }

// A name from the host's data, which need not be terminated.
bool IsEmptyName(const char* name) { return name[0] == '\0'; }

template <typename T>
DaxResult Answer(const T& value, std::uint32_t size, void* data) {
  if (size < sizeof value) return kErrBufferTooSmall;
  std::memcpy(data, &value, sizeof value);
  return kDaxOk;
}

// What makes two records of one lens: display name, flags, extender kind and
// correction-on mask.
std::string LensKey(const CDaxLensMasterData& record) {
  const LensInfoRecord& info = record.GetLensInfo();
  std::string key(info.display_name, strnlen(info.display_name, kNameSize));
  key.push_back('\0');
  const std::uint32_t numbers[3] = {info.flags, info.extender_kind, record.Fields().correction_on};
  key.append(reinterpret_cast<const char*>(numbers), sizeof numbers);
  return key;
}

bool InSixLensGroup(std::uint32_t lens_id) {
  return lens_id >= catalogue::kSixLensGroupFirstId &&
         lens_id < catalogue::kSixLensGroupFirstId + catalogue::kSixLensGroupSize;
}

bool DropsSixLensGroup(const CDaxCameraModel& camera) {
  if (static_cast<std::uint32_t>(camera.GetLensDataVersion()) < kThirdGenerationVersion) return true;
  for (const std::uint32_t id : catalogue::kSixLensGroupCameras) {
    if (camera.GetModelId() == id) return true;
  }
  return false;
}

// The record and its chains, in the order the lens-id search takes them.
CDaxLensMasterData* FindLensId(CDaxLensMasterData* listed, std::uint32_t lens_id) {
  if (listed->Fields().lens_id == lens_id) return listed;
  for (CDaxLensMasterData* at = listed->GetVariantChain(); at != nullptr; at = at->GetVariantChain()) {
    if (at->Fields().lens_id == lens_id) return at;
  }
  for (CDaxLensMasterData* at = listed->GetOtherDataChain(); at != nullptr; at = at->GetOtherDataChain()) {
    if (at->Fields().lens_id == lens_id) return at;
  }
  for (CDaxLensMasterData* at = listed->GetSameDataChain(); at != nullptr; at = at->GetSameDataChain()) {
    if (at->Fields().lens_id == lens_id) return at;
  }
  return nullptr;
}

}  // namespace

void AppendExtenderSuffix(LensInfoRecord* info) {
  AppendToName(info->display_name, ExtenderSuffix(info->flags, info->extender_kind, ExtenderNameStyle::kNew));
}

void LogFailedLink(const CDaxLensMasterData& record) {
  const DaxLensDataFields& f = record.Fields();
  char name[kNameSize];
  std::memcpy(name, f.info.display_name, kNameSize);
  name[kNameSize - 1] = '\0';
  LogRawPrintf(kLogLensData, "%#04x (%d)\t", f.lens_id, f.lens_id);
  LogRawPrintf(kLogLensData, "%s\t", name);
  LogRawPrintf(kLogLensData, "%3d\t", f.dictionary_index);
  LogRawPrintf(kLogLensData, "%d\t", f.data_version);
  LogRawPrintf(kLogLensData, "%#04x\t", f.info.flags);
  LogRawPrintf(kLogLensData, "%#04x\t", f.info.entry_count);
  LogRawPrintf(kLogLensData, "%#04x\n", f.info.extender_kind);
}

CLensMasterResource::CLensMasterResource() : CDaxObject(kTypeLensMasterResource, nullptr, 0) {}

CLensMasterResource::~CLensMasterResource() { ReleaseListed(); }

void CLensMasterResource::ReleaseListed() {
  for (CDaxLensMasterData* record : listed_) record->InternalRelease();
  listed_.clear();
}

void CLensMasterResource::ClearSelection() {
  selection_ = LensInfoRecord{};
  selected_lens_id_ = 0;
}

DaxResult CLensMasterResource::Parse(const void*, std::uint32_t) {
  ClearSelection();
  return kDaxOk;
}

DaxResult CLensMasterResource::UnsupportedOperation() { return kErrNotSupported; }

DaxResult CLensMasterResource::GetLensPropertySize(std::uint32_t id, std::uint32_t, std::uint32_t* type,
                                                   std::uint32_t* size) {
  if (type == nullptr || size == nullptr) return kErrInvalidParameter;
  *type = 0;
  *size = 0;
  switch (id) {
    case kPropMasterHeaderSize: *type = kPropertyTypeU16Array; *size = header_size_; return kDaxOk;
    case kPropIllumination: *type = kPropertyTypeU16Array; *size = part_sizes_[kPartIllumination]; return kDaxOk;
    case kPropOpenFNumber: *type = kPropertyTypeU32; *size = part_sizes_[kPartOpenFNumber]; return kDaxOk;
    case kPropDistortion: *type = kPropertyTypeU16Array; *size = part_sizes_[kPartDistortion]; return kDaxOk;
    case kPropChromatic: *type = kPropertyTypeU16Array; *size = part_sizes_[kPartChromatic]; return kDaxOk;
    case kPropMasterLensName: *type = kPropertyTypeFixedBlock; *size = kNameSize; return kDaxOk;
    default: return kErrPropertyNotAvailable;
  }
}

CDaxLensMasterData* CLensMasterResource::FindSelectedRecord() const {
  if (IsEmptyName(selection_.display_name)) return nullptr;
  for (CDaxLensMasterData* record : listed_) {
    if (SameName(record->GetLensInfo().display_name, selection_.display_name)) return record;
  }
  return nullptr;
}

DaxResult CLensMasterResource::GetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size, void* data) {
  if (data == nullptr) return kErrInvalidParameter;
  const bool indexed = param >= 0 && static_cast<std::size_t>(param) < listed_.size();
  switch (id) {
    case kPropMasterCount: return Answer(static_cast<std::uint32_t>(listed_.size()), size, data);
    case kPropMasterLensInfo: {
      if (indexed) return listed_[static_cast<std::size_t>(param)]->GetPropertyData(id, param, size, data);
      if (size < sizeof(LensInfoRecord)) return kErrBufferTooSmall;
      const CDaxLensMasterData* selected = FindSelectedRecord();
      return selected != nullptr ? Answer(selected->GetLensInfo(), size, data) : kErrInvalidParameter;
    }
    case kPropMasterLensName: {
      if (indexed) return listed_[static_cast<std::size_t>(param)]->GetPropertyData(id, param, size, data);
      if (selected_lens_id_ == 0) return kErrInvalidParameter;
      for (CDaxLensMasterData* listed : listed_) {
        if (CDaxLensMasterData* found = FindLensId(listed, selected_lens_id_)) {
          return found->GetPropertyData(id, param, size, data);
        }
      }
      return kErrInvalidParameter;
    }
    case kPropMasterVersion: return Answer(version_, size, data);
    case kPropMasterLinkedCount: return Answer(static_cast<std::uint32_t>(linked_infos_.size()), size, data);
    case kPropMasterLinkedInfo: {
      const auto index = static_cast<std::uint32_t>(param);
      if (index >= linked_infos_.size()) return kErrInvalidParameter;
      return Answer(linked_infos_[index], size, data);
    }
    default: return kErrPropertyNotAvailable;  // kPropMasterSelectedRecord included
  }
}

DaxResult CLensMasterResource::SetPropertyData(std::uint32_t id, std::int32_t, std::uint32_t size, const void* data) {
  if (data == nullptr) return kErrInvalidParameter;
  switch (id) {
    case kPropMasterLensInfo:
      if (size == sizeof(LensInfoRecord)) std::memcpy(&selection_, data, sizeof selection_);
      selected_lens_id_ = 0;
      return kDaxOk;
    case kPropMasterMark: {
      if (size < sizeof(LensInfoRecord)) return kErrInvalidParameter;
      LensInfoRecord lens;
      std::memcpy(&lens, data, sizeof lens);
      for (CDaxLensMasterData* record : listed_) {
        if (SameName(record->GetLensInfo().display_name, lens.display_name)) record->AddInfoFlags(kMarkFlag);
      }
      return kDaxOk;
    }
    case kPropMasterSelectedLensId:
      if (size < sizeof selected_lens_id_) return kErrInvalidParameter;
      std::memcpy(&selected_lens_id_, data, sizeof selected_lens_id_);
      return kDaxOk;
    default: return kErrPropertyNotAvailable;  // kPropMasterCameraModel included
  }
}

DaxResult CLensMasterResource::FilterForCamera(const CDaxCameraModel& camera) {
  const std::uint32_t mask = static_cast<std::uint32_t>(camera.GetCorrectionMask());
  const bool extender_entries = camera.SupportsExtenderEntries() != 0;
  const bool drops_group = DropsSixLensGroup(camera);
  const bool takes_adapters = camera.SupportsAttr80() != 0;
  std::size_t kept = 0;
  for (CDaxLensMasterData* record : listed_) {
    record->ApplyNameSuffix(static_cast<std::uint32_t>(camera.SupportsNewExtenderNames()));
    record->RecountEntries(&camera);
    const LensInfoRecord& info = record->GetLensInfo();
    const bool removed = !record->IsCorrectionOn(mask) ||
                         (!extender_entries && info.extender_kind != kExtenderNone &&
                          info.extender_kind != kExtenderPresent) ||
                         (InSixLensGroup(record->Fields().lens_id) && drops_group) ||
                         ((info.flags & kAdapterCategory) != 0 && !takes_adapters);
    if (removed) {
      record->InternalRelease();
    } else {
      listed_[kept++] = record;
    }
  }
  listed_.resize(kept);
  return kDaxOk;
}

CLensMasterResource3500::~CLensMasterResource3500() = default;

void CLensMasterResource3500::InsertSorted(CDaxLensMasterData* record) {
  auto at = listed_.begin();
  while (at != listed_.end() && !record->LessThan(**at)) ++at;
  listed_.insert(at, record);
}

DaxResult CLensMasterResource3500::Parse(const void* data, std::uint32_t size) {
  linked_infos_.clear();
  if (data == nullptr) return kErrInvalidParameter;
  ClearSelection();
  ReleaseListed();
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  MasterFileHeader header{};
  const bool whole_header = ReadMasterFileHeader(bytes, size, &header);
  version_ = header.version();
  record_count_ = header.record_count();
  first_record_ = header.first_record();
  header_size_ = header.header_size();
  for (std::size_t part = 0; part < kMasterPartCount; ++part) part_sizes_[part] = header.part_size(part);
  const MasterRecordLayout layout = MasterRecordLayout::Of(header);
  if (!whole_header || !layout.AllFit(size)) return kErrNotReady;

  std::unordered_map<std::string, CDaxLensMasterData*> listed_by_lens;
  CDaxLensMasterData* record = nullptr;
  auto fail = [&](DaxResult code) {
    if (record != nullptr) record->InternalRelease();
    ReleaseListed();
    return code;
  };
  try {
    for (std::uint32_t i = 0; i < layout.count; ++i) {
      if (version_ == kThirdGenerationVersion) {
        record = new CDaxLensMasterData3900;
      } else {
        record = new CDaxLensMasterData3500;
      }
      const std::uint64_t at = layout.RecordOffset(i);
      const DaxResult parsed = record->ParseRecord(bytes + at, size - at, kBigEndian, header);
      if (parsed != kDaxOk) return fail(parsed);

      std::string key = LensKey(*record);
      const auto match = listed_by_lens.find(key);
      if (match == listed_by_lens.end()) {
        listed_by_lens.emplace(std::move(key), record);
        InsertSorted(record);
        record = nullptr;
        continue;
      }
      CDaxLensMasterData* listed = match->second;
      const LensInfoRecord info = record->GetLensInfo();
      const bool same_ends = listed->Fields().tele_end == record->Fields().tele_end &&
                             listed->Fields().wide_end == record->Fields().wide_end;
      linked_infos_.push_back(info);
      const DaxResult linked = same_ends ? listed->AddSameData(record) : listed->AddOtherData(record);
      if (linked != kDaxOk) {
        LogFailedLink(*record);
        return fail(linked);
      }
      record = nullptr;  // the chain owns it
    }
  } catch (const std::bad_alloc&) {
    return fail(kErrNoMemory);
  }
  for (LensInfoRecord& info : linked_infos_) AppendExtenderSuffix(&info);
  return kDaxOk;
}
