#include "lensdata/camera/adjust_data.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "framework/byte_order.h"
#include "lensdata/camera/camera_lens_data.h"
#include "lensdata/camera/extender_codes.h"
#include "lensdata/master/lens_master_data.h"
#include "lensdata/master/lens_master_resource.h"
#include "resources/catalogue.h"

namespace {

constexpr std::size_t kNameBytes = sizeof(LensInfoRecord::display_name);
constexpr std::uint32_t kTypeDataBlock = 6;
constexpr std::uint32_t kTypeU32 = 9;
constexpr std::uint32_t kLensFlag80 = 0x80;
// The candidate a host's name or record starts from, before the master list's own record replaces it.
constexpr std::uint32_t kCandidateExtenderKind = 3;
// No room in the block for another lens block or entry.
constexpr DaxResult kNoRoom = kErrNoMemory;

std::string NameOf(const char* name) { return std::string(name, strnlen(name, kNameBytes)); }

bool SameName(const char* a, const char* b) { return std::strncmp(a, b, kNameBytes) == 0; }

template <typename T>
DaxResult WriteValue(const T& value, std::uint32_t size, void* data) {
  if (size < sizeof value) return kErrBufferTooSmall;
  std::memcpy(data, &value, sizeof value);
  return kDaxOk;
}

// A master record's value of one header property, of the width it answers in.
template <typename T>
bool MasterValue(CDaxLensMasterData* record, std::uint32_t id, T* value) {
  return record->GetPropertyData(id, 0, sizeof *value, value) == kDaxOk;
}

// The lens block a master record gives: its header values and tables.
bool ReadMasterLensBlock(CDaxLensMasterData* record, bool has_3900_tables, CameraLensBlock* block) {
  LensDataHeaderFields& h = block->header;
  std::uint16_t tele = 0, wide = 0, byte16 = 0, byte17 = 0;
  bool read = MasterValue(record, kPropLensId, &h.lens_id) && MasterValue(record, kPropDataVersion, &h.data_version) &&
              MasterValue(record, kPropTeleEnd, &tele) && MasterValue(record, kPropWideEnd, &wide) &&
              MasterValue(record, kPropHeaderWord4, &h.word4) && MasterValue(record, kPropHeaderByte16, &byte16) &&
              MasterValue(record, kPropHeaderByte17, &byte17) &&
              MasterValue(record, kPropCorrectionAvailable, &h.correction_available) &&
              MasterValue(record, kPropCorrectionOn, &h.correction_on) &&
              record->GetPropertyData(kPropIllumination, 0, sizeof block->illumination, block->illumination) == kDaxOk &&
              record->GetPropertyData(kPropOpenFNumber, 0, sizeof block->open_fnumber, block->open_fnumber) == kDaxOk;
  if (read && has_3900_tables) {
    read = MasterValue(record, kPropExtenderGeneration, &h.extender_generation) &&
           record->GetPropertyData(kPropDistortion, 0, sizeof block->distortion, block->distortion) == kDaxOk &&
           record->GetPropertyData(kPropChromatic, 0, sizeof block->chromatic, block->chromatic) == kDaxOk;
  }
  h.byte16 = static_cast<std::uint8_t>(byte16);
  h.byte17 = static_cast<std::uint8_t>(byte17);
  // The camera holds the wide end first.
  SetFocalEnds(&h, FocalEnds{tele, wide}, FocalOrder::kWideFirst);
  return read;
}

// One entry to write: a lens id sharing the block, and its prime focal length (0 for a zoom).
struct PendingEntry {
  std::uint16_t lens_id;
  std::uint16_t focal_length;
};

}  // namespace

CLensAdjustData::CLensAdjustData(CameraGeneration generation)
    : layout_(CameraLayoutOf(generation)),
      lens_block_capacity_(layout_.lens_block_capacity),
      entry_capacity_(layout_.entry_capacity),
      entry_size_(layout_.entry_size) {}

CLensAdjustData::~CLensAdjustData() { BindOwner(nullptr); }

void CLensAdjustData::BindOwner(CLensMasterResource* owner) {
  if (owner != nullptr) owner->InternalRetain();
  CLensMasterResource* previous = owner_;
  owner_ = owner;
  if (previous != nullptr) previous->InternalRelease();
}

DaxResult CLensAdjustData::GetCameraBlockSize(std::uint32_t* type, std::uint32_t* size) {
  if (type == nullptr || size == nullptr) return kErrInvalidParameter;
  *type = kTypeDataBlock;
  *size = layout_.block_size;
  return kDaxOk;
}

DaxResult CLensAdjustData::NormalizeLensName(char* name) {
  namespace names = quvax::catalogue;
  constexpr std::size_t kBase = sizeof names::kNormalizedFamilyName - 1;
  static_assert(kBase + sizeof " +1.4x III" <= kNameBytes, "a normalised name fits the display-name field");
  if (name == nullptr) return kErrInvalidParameter;
  const std::size_t length = strnlen(name, kNameBytes);
  if (length < kBase || std::memcmp(name, names::kNormalizedFamilyName, kBase) != 0) return kDaxOk;
  const std::string text(name, length);
  const char* suffix = nullptr;
  for (const char* candidate : {"+2x III", "+1.4x III", "+2x", "+2.0x", "+1.4x"}) {
    if (text.find(candidate) != std::string::npos) {
      suffix = candidate;
      break;
    }
  }
  std::string normal(names::kNormalizedFamilyName);
  if (suffix != nullptr) normal.append(" ").append(suffix);
  std::memset(name, 0, kNameBytes);
  std::memcpy(name, normal.data(), normal.size());
  return kDaxOk;
}

bool CLensAdjustData::IsLensKnown(const LensInfoRecord& record) {
  if (owner_ == nullptr) return false;
  std::uint32_t count = 0;
  if (owner_->GetPropertyData(kPropAdjustLensCount, 0, sizeof count, &count) != kDaxOk) return false;
  for (std::uint32_t i = 0; i < count; ++i) {
    LensInfoRecord listed;
    if (owner_->GetPropertyData(kPropAdjustLensInfo, static_cast<std::int32_t>(i), sizeof listed, &listed) == kDaxOk &&
        SameName(listed.display_name, record.display_name)) {
      return true;
    }
  }
  return false;
}

void CLensAdjustData::CollectMasterNames() {
  master_names_.clear();
  std::uint32_t count = 0;
  if (owner_ == nullptr || owner_->GetPropertyData(kPropAdjustLensCount, 0, sizeof count, &count) != kDaxOk) return;
  master_names_.reserve(count);
  for (std::uint32_t i = 0; i < count; ++i) {
    LensInfoRecord listed;
    if (owner_->GetPropertyData(kPropAdjustLensInfo, static_cast<std::int32_t>(i), sizeof listed, &listed) == kDaxOk) {
      master_names_.emplace(NameOf(listed.display_name), i);
    }
  }
}

DaxResult CLensAdjustData::ReadCameraBlock(const void* data, std::uint32_t size, CLensMasterResource* owner) {
  BindOwner(nullptr);
  if (owner == nullptr) return kErrInvalidParameter;
  BindOwner(owner);
  header_.version = 0;
  header_.entry_table_offset = 0;
  if (data == nullptr) return kDaxOk;
  return ReadLenses(static_cast<const std::uint8_t*>(data), size);
}

DaxResult CLensAdjustData::ReadLenses(const std::uint8_t* data, std::uint32_t size) {
  ByteReader in(data, size);
  CameraBlockHeader stored;
  // A block shorter than its header, or whose entries in use do not fit
  // its entry table or its data, is no block of this camera.
  if (!ReadCameraBlockHeader(&in, &stored)) return kErrInvalidParameter;
  const CameraBlockShape shape = CameraBlockShapeOf(stored, entry_size_, layout_.lens_block_size);
  if (shape.entries_in_use > shape.entry_capacity || !CameraEntriesInside(shape, size)) return kErrInvalidParameter;
  header_.version = stored.version;
  header_.entries_in_use = stored.entries_in_use;
  header_.entry_table_offset = stored.entry_table_offset;
  header_.entry_capacity = stored.entry_capacity;
  entry_capacity_ = stored.entry_capacity;
  lenses_.clear();

  CollectMasterNames();
  std::unordered_map<std::string, std::size_t> listed;
  DaxResult result = kDaxOk;
  for (std::uint64_t i = 0; i < shape.entries_in_use && result == kDaxOk; ++i) {
    in.Seek(shape.entry_table_offset + i * entry_size_);
    std::uint16_t lens_id = 0;
    std::uint32_t block_offset = 0;
    if (entry_size_ == kCameraEntrySize3500) {
      CameraEntry3500 entry;
      ReadCameraEntry(&in, &entry);
      lens_id = entry.lens_id;
      block_offset = entry.block_offset;
    } else {
      CameraEntry3900 entry;
      ReadCameraEntry(&in, &entry);
      lens_id = entry.lens_id_low;
      block_offset = entry.block_offset;
    }
    std::uint64_t start = 0;
    if (!LocateCameraLensBlock(shape, block_offset, size, &start)) {
      result = kErrLensNotInDictionary;
      break;
    }
    CDaxLensCameraData3500* lens = CreateLensData();
    if (lens == nullptr) {
      result = kErrNoMemory;
      break;
    }
    result = lens->Load(data + start, size - start, kLittleEndian, lens_id);
    if (result == kDaxOk) {
      const LensInfoRecord record = lens->GetLensInfo();
      NoteRegisteredLens(record);
      const std::string name = NameOf(record.display_name);
      if (master_names_.count(name) == 0) {
        NoteUnknownLens(lens_id);
        result = kErrLensNotInDictionary;
      } else {
        const auto found = listed.find(name);
        if (found != listed.end()) {
          MergeListedLens(&lenses_[found->second], record);
        } else {
          listed.emplace(name, lenses_.size());
          lenses_.push_back(record);
        }
      }
    }
    DeleteLensData(lens);
  }
  master_names_.clear();
  if (result != kDaxOk) lenses_.clear();
  return result;
}

DaxResult CLensAdjustData::WriteCameraBlock(void* buffer, const std::uint32_t* size) {
  if (buffer == nullptr || size == nullptr || *size != layout_.block_size) return kErrInvalidParameter;
  BlockBuild build;
  build.bytes.assign(layout_.block_size, 0);
  build.entry_limit = std::min<std::uint32_t>(entry_capacity_, layout_.entry_capacity);

  std::uint16_t version = layout_.start_version;
  std::uint16_t master_version = 0;
  if (owner_ != nullptr && owner_->GetPropertyData(kPropMasterVersion, 0, sizeof master_version, &master_version) == kDaxOk) {
    version = master_version;
  }
  CameraBlockHeader header = MakeCameraBlockHeader(layout_, version, WrittenEntryCapacity());
  for (const LensInfoRecord& listed : lenses_) {
    if (owner_ == nullptr) return kErrNotReady;
    owner_->SetPropertyData(kPropAdjustLensInfo, 0, sizeof listed, &listed);
    CDaxLensMasterData* master = owner_->SelectedRecord();
    if (master == nullptr) return kErrNotReady;
    const DaxResult written = WriteLensTree(master, &build);
    if (written == kNoRoom) return written;
  }
  header.entries_in_use = static_cast<std::uint16_t>(build.entries);
  SpanWriter out(build.bytes.data(), build.bytes.size());
  WriteCameraBlockHeader(header, &out);
  std::memcpy(buffer, build.bytes.data(), build.bytes.size());
  return kDaxOk;
}

DaxResult CLensAdjustData::WriteLensTree(CDaxLensMasterData* master, BlockBuild* build) {
  // The record, each record of its variant chain, each of its other-data
  // chain. A record whose values cannot be read gets no block; only a
  // block without room stops the write.
  if (WriteMasterLensBlock(master, build) == kNoRoom) return kNoRoom;
  for (CDaxLensMasterData* variant = master->GetVariantChain(); variant != nullptr; variant = variant->GetVariantChain()) {
    if (WriteMasterLensBlock(variant, build) == kNoRoom) return kNoRoom;
  }
  for (CDaxLensMasterData* other = master->GetOtherDataChain(); other != nullptr; other = other->GetOtherDataChain()) {
    if (WriteMasterLensBlock(other, build) == kNoRoom) return kNoRoom;
  }
  return kDaxOk;
}

DaxResult CLensAdjustData::WriteMasterLensBlock(CDaxLensMasterData* record, BlockBuild* build) {
  LensInfoRecord info;
  const DaxResult info_read = record->GetPropertyData(kPropLensInfo, 0, sizeof info, &info);
  if (info_read != kDaxOk) return info_read;
  if (!WritesExtenderKind(info.extender_kind)) return kDaxOk;
  CameraLensBlock block{};
  if (!ReadMasterLensBlock(record, layout_.has_3900_tables, &block)) return kErrLensNotInDictionary;
  if (!layout_.has_3900_tables) block.header.lens_id = 0;  // a 3500 block's entries carry the ids
  std::vector<PendingEntry> entries;
  for (CDaxLensMasterData* member = record; member != nullptr; member = member->GetSameDataChain()) {
    std::uint16_t lens_id = 0, tele = 0, wide = 0;
    if (!MasterValue(member, kPropLensId, &lens_id) || !MasterValue(member, kPropTeleEnd, &tele) ||
        !MasterValue(member, kPropWideEnd, &wide)) {
      return kErrLensNotInDictionary;
    }
    entries.push_back({lens_id, static_cast<std::uint16_t>(wide == tele ? tele : 0)});
  }
  // The generation's limits hold whatever capacity word the camera gave.
  if (build->lens_blocks >= layout_.lens_block_capacity || entries.size() > build->entry_limit - build->entries) {
    return kNoRoom;
  }
  const std::uint32_t offset = build->lens_blocks * layout_.lens_block_size;
  SpanWriter out(build->bytes.data(), build->bytes.size());
  out.Seek(layout_.lens_area_start + offset);
  WriteCameraLensBlock(block, layout_.has_3900_tables, &out);
  out.Seek(kCameraEntryTableOffset + build->entries * layout_.entry_size);
  for (const PendingEntry& pending : entries) {
    if (layout_.entry_size == kCameraEntrySize3500) {
      WriteCameraEntry(CameraEntry3500{pending.lens_id, pending.focal_length, offset}, &out);
    } else {
      const std::uint16_t flag80 = (info.flags & kLensFlag80) != 0 ? 1 : 0;
      WriteCameraEntry(CameraEntry3900{pending.lens_id, pending.focal_length, CameraExtenderCode(info), flag80, 0, 0,
                                       offset},
                       &out);
    }
  }
  ++build->lens_blocks;
  build->entries += static_cast<std::uint32_t>(entries.size());
  return kDaxOk;
}

DaxResult CLensAdjustData::UnsupportedOperation() { return kErrNotSupported; }

DaxResult CLensAdjustData::GetPropertySize(std::uint32_t id, std::int32_t, std::uint32_t* type, std::uint32_t* size) {
  if (type == nullptr || size == nullptr) return kErrInvalidParameter;
  switch (id) {
    case kPropAdjustLensName:
      *type = kPropertyTypeText;
      *size = kNameBytes;
      return kDaxOk;
    case kPropAdjustLensCount:
    case kPropAdjustLensBlockCapacity:
    case kPropAdjustFreeLensBlocks:
    case kPropAdjustSizeOnly:
      *type = kTypeU32;
      *size = sizeof(std::uint32_t);
      return kDaxOk;
    case kPropAdjustCameraBlock: return GetCameraBlockSize(type, size);
    default: return kErrPropertyNotAvailable;
  }
}

DaxResult CLensAdjustData::GetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size, void* data) {
  if (data == nullptr) return kErrInvalidParameter;
  // An index outside the list answers 0 with nothing written: hosts walk
  // the list up to the count they asked for and rely on that answer.
  const bool listed = param >= 0 && static_cast<std::size_t>(param) < lenses_.size();
  switch (id) {
    case kPropAdjustLensName: {
      if (!listed) return kDaxOk;
      const char* name = lenses_[static_cast<std::size_t>(param)].display_name;
      const std::size_t length = strnlen(name, kNameBytes);
      if (length + 1 > size) return kErrBufferTooSmall;
      std::memcpy(data, name, length);
      static_cast<char*>(data)[length] = '\0';
      return kDaxOk;
    }
    case kPropAdjustLensCount: return WriteValue(static_cast<std::uint32_t>(lenses_.size()), size, data);
    case kPropAdjustLensInfo:
      if (!listed) return kDaxOk;
      return WriteValue(lenses_[static_cast<std::size_t>(param)], size, data);
    case kPropAdjustLensBlockCapacity: return WriteValue(lens_block_capacity_, size, data);
    case kPropAdjustFreeLensBlocks:
      return WriteValue(static_cast<std::int32_t>(static_cast<std::int64_t>(lens_block_capacity_) -
                                                  static_cast<std::int64_t>(lenses_.size())),
                        size, data);
    case kPropAdjustCameraBlock: return WriteCameraBlock(data, &size);
    default: return kErrPropertyNotAvailable;
  }
}

DaxResult CLensAdjustData::SetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size, const void* data) {
  switch (id) {
    case kPropAdjustLensName:
    case kPropAdjustLensInfo: return AddOrReplaceLens(id, param, size, data);
    default: return kErrPropertyNotAvailable;  // 0x2004 included: the owner is bound by the parser only
  }
}

std::int64_t CLensAdjustData::ListedIndex(const char* display_name) const {
  for (std::size_t i = 0; i < lenses_.size(); ++i) {
    if (SameName(lenses_[i].display_name, display_name)) return static_cast<std::int64_t>(i);
  }
  return -1;
}

DaxResult CLensAdjustData::AddOrReplaceLens(std::uint32_t id, std::int32_t index, std::uint32_t size,
                                            const void* data) {
  if (data == nullptr) return kErrInvalidParameter;
  LensInfoRecord candidate{};
  candidate.extender_kind = kCandidateExtenderKind;
  if (id == kPropAdjustLensInfo) {
    // A whole record, or with size 0 (remove) the record the host passes.
    if (size != 0 && size < sizeof candidate) return kErrBufferTooSmall;
    std::memcpy(&candidate, data, sizeof candidate);
  } else {
    // The name within the caller's bytes (a C string when size is 0); 63
    // characters at most.
    const std::size_t bound = size == 0 ? kNameBytes : std::min<std::size_t>(size, kNameBytes);
    const std::size_t length = strnlen(static_cast<const char*>(data), bound);
    if (length >= kNameBytes) return kErrInvalidParameter;
    std::memcpy(candidate.display_name, data, length);
  }
  candidate.display_name[kNameBytes - 1] = '\0';
  if (index == 0) counted_not_listed_ = 0;
  NormalizeLensName(candidate.display_name);
  if (index < 0 || static_cast<std::uint64_t>(index) > lenses_.size() + counted_not_listed_) return kDaxOk;
  if (!IsLensKnown(candidate) || ListedIndex(candidate.display_name) >= 0) return kErrInvalidParameter;

  owner_->SetPropertyData(kPropAdjustLensInfo, 0, sizeof candidate, &candidate);
  LensInfoRecord fresh;
  const DaxResult selected = owner_->GetPropertyData(kPropAdjustLensInfo, -1, sizeof fresh, &fresh);
  if (selected != kDaxOk) return selected;
  const bool replaces = static_cast<std::size_t>(index) < lenses_.size();
  const std::int64_t replaced_entries = replaces ? lenses_[static_cast<std::size_t>(index)].entry_count : 0;
  if (std::int64_t{header_.entries_in_use} - replaced_entries + fresh.entry_count > std::int64_t{entry_capacity_}) {
    return kErrInvalidParameter;
  }
  if (replaces) lenses_.erase(lenses_.begin() + index);
  if (size != 0) {
    if (attr10000_level_ >= 1 && (fresh.flags & kLensFlagUpToDate) != 0) {
      ++counted_not_listed_;
    } else {
      lenses_.push_back(fresh);
    }
  }
  RecountEntriesInUse();
  return kDaxOk;
}

void CLensAdjustData::RecountEntriesInUse() {
  std::uint32_t sum = 0;
  for (const LensInfoRecord& listed : lenses_) sum += listed.entry_count;
  header_.entries_in_use = static_cast<std::uint16_t>(sum);
}

DaxResult CLensAdjustData::CompareCameraVersions(const void*, std::uint32_t) { return kErrNotSupported; }
DaxResult CLensAdjustData::SetCameraZtaList(const void*, std::uint32_t) { return kErrNotSupported; }
DaxResult CLensAdjustData::FindCameraZtaVersion(LensInfoRecord*, std::uint16_t*) { return kErrNotSupported; }

std::uint16_t CLensAdjustData::WrittenEntryCapacity() const { return static_cast<std::uint16_t>(entry_capacity_); }
bool CLensAdjustData::WritesExtenderKind(std::uint32_t) const { return true; }
void CLensAdjustData::NoteRegisteredLens(const LensInfoRecord&) {}
void CLensAdjustData::NoteUnknownLens(std::uint32_t) {}
void CLensAdjustData::MergeListedLens(LensInfoRecord*, const LensInfoRecord&) {}
