#include "lensdata/camera/adjust_data.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string>

#include "framework/byte_order.h"
#include "framework/property_entry.h"
#include "lensdata/camera/adjust_data_3500.h"
#include "lensdata/camera/adjust_data_3900.h"
#include "lensdata/camera/camera_lens_data.h"
#include "lensdata/camera/extender_codes.h"
#include "lensdata/master/master_lens_data.h"
#include "lensdata/master/master_resource.h"
#include "resources/catalogue.h"

namespace {

constexpr std::size_t kNameBytes = sizeof(LensInfoRecord::display_name);
constexpr std::uint32_t kLensFlag80 = 0x80;
// The candidate a host's name or record starts from, before the master list's own record replaces it.
constexpr std::uint32_t kCandidateExtenderKind = 3;
// No room in the block for another lens block or entry.
constexpr DaxResult kNoRoom = kErrNoMemory;

bool SameName(const char* a, const char* b) { return std::strncmp(a, b, kNameBytes) == 0; }

template <typename T>
DaxResult WriteValue(const T& value, std::uint32_t size, void* data) {
  if (size < sizeof value) return kErrBufferTooSmall;
  std::memcpy(data, &value, sizeof value);
  return kDaxOk;
}

// The lens data header a master record gives a camera's lens block.
LensDataHeaderFields CameraLensHeader(const CDaxLensMasterData& record, bool has_3900_tables) {
  const DaxLensDataFields& f = record.Fields();
  LensDataHeaderFields h{};
  h.lens_id = f.lens_id;
  h.data_version = f.data_version;
  // The camera holds the wide end first.
  SetFocalEnds(&h, FocalEnds{f.tele_end, f.wide_end}, FocalOrder::kWideFirst);
  h.word4 = f.header_word4;
  h.byte16 = f.header_byte16;
  h.byte17 = f.header_byte17;
  h.correction_available = f.correction_available;
  h.correction_on = f.correction_on;
  if (has_3900_tables) h.extender_generation = f.extender_generation;
  return h;
}

// Eight bytes at a time: names are short, and hashed once per entry read.
// A display name read from a camera is zero from its end to the end of its
// field, so the whole field stands for the name: compared and hashed whole.
std::uint64_t FieldHash(const char (&name)[kNameBytes]) {
  // Each word by its own odd multiplier, summed: no chain of dependent
  // steps; a lookup checks the name itself anyway.
  static constexpr std::uint64_t kMultipliers[kNameBytes / 8] = {
      0x9E3779B97F4A7C15ull, 0xC2B2AE3D27D4EB4Full, 0x165667B19E3779F9ull, 0xD6E8FEB86659FD93ull,
      0xFF51AFD7ED558CCDull, 0xC4CEB9FE1A85EC53ull, 0x94D049BB133111EBull, 0xBF58476D1CE4E5B9ull};
  std::uint64_t hash = 0;
  for (std::size_t k = 0; k < kNameBytes / 8; ++k) {
    std::uint64_t word;
    std::memcpy(&word, name + 8 * k, 8);
    hash += word * kMultipliers[k];
  }
  return hash ^ (hash >> 31);
}

bool SameField(const char (&a)[kNameBytes], const char (&b)[kNameBytes]) { return std::memcmp(a, b, kNameBytes) == 0; }

// A name as a camera read leaves it: zero after its end to the end of the field.
void PadName(const char* name, char (&padded)[kNameBytes]) {
  std::memset(padded, 0, kNameBytes);
  std::memcpy(padded, name, strnlen(name, kNameBytes));
}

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
  *type = kPropertyTypeFixedBlock;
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
  return FindMasterRecord(record.display_name) != nullptr;
}

void CLensAdjustData::BuildMasterNames() {
  master_names_.owner = owner_;
  master_names_.count = owner_->ListedCount();
  master_names_.fresh = true;
  master_names_.index.reset(new FlatIndex<std::uint32_t>(master_names_.count));
  for (std::size_t i = 0; i < master_names_.count; ++i) {
    char padded[kNameBytes];
    PadName(owner_->ListedAt(i)->GetLensInfo().display_name, padded);
    master_names_.index->Insert(FieldHash(padded), static_cast<std::uint32_t>(i));
  }
}

CDaxLensMasterData* CLensAdjustData::FindMasterRecord(const char* display_name) {
  char padded[kNameBytes];
  PadName(display_name, padded);
  return FindMasterRecord(padded, FieldHash(padded));
}

CDaxLensMasterData* CLensAdjustData::FindMasterRecord(const char (&padded)[kDisplayNameBytes], std::uint64_t hash) {
  if (owner_ == nullptr) return nullptr;
  for (;;) {
    if (master_names_.index == nullptr || master_names_.owner != owner_ ||
        master_names_.count != owner_->ListedCount()) {
      BuildMasterNames();
    }
    // Entries of one name are offered in list order: the first listed record wins.
    const std::uint32_t* found = master_names_.index->Find(hash, [&](std::uint32_t i) {
      const CDaxLensMasterData* record = owner_->ListedAt(i);
      return record != nullptr && SameName(record->GetLensInfo().display_name, padded);
    });
    if (found != nullptr) return owner_->ListedAt(*found);
    if (master_names_.fresh) return nullptr;
    master_names_.index.reset();  // made before this operation: look again in a fresh one
  }
}

const DictionaryLookup* CLensAdjustData::CurrentDictionaryLookup() {
  // Held for the operation: another thread's change of the dictionary
  // makes a new lookup, never frees this one under it.
  dictionary_lookup_ = SharedDictionaryLookup();
  return dictionary_lookup_.get();
}

DaxResult CLensAdjustData::ReadCameraBlock(const void* data, std::uint32_t size, CLensMasterResource* owner) {
  StartOperation();
  BindOwner(nullptr);
  if (owner == nullptr) return kErrInvalidParameter;
  BindOwner(owner);
  header_.version = 0;
  header_.entry_table_offset = 0;
  if (data == nullptr) return kDaxOk;
  return ReadLenses(static_cast<const std::uint8_t*>(data), size);
}

bool CLensAdjustData::TakeBlockShape(const std::uint8_t* data, std::uint32_t size, CameraBlockShape* shape,
                                     CameraBlockHeader* stored) {
  ByteReader in(data, size);
  CameraBlockHeader header;
  if (!ReadCameraBlockHeader(&in, &header)) return false;
  *shape = CameraBlockShapeOf(header, entry_size_, layout_.lens_block_size);
  if (shape->entries_in_use > shape->entry_capacity || !CameraEntriesInside(*shape, size)) return false;
  entry_capacity_ = header.entry_capacity;
  if (stored != nullptr) *stored = header;
  return true;
}

ByteReader CLensAdjustData::EntryReader(const std::uint8_t* data, std::uint32_t size, const CameraBlockShape& shape) {
  ByteReader in(data, size);
  in.Seek(shape.entry_table_offset);
  return in;
}

void CLensAdjustData::ReadNextEntry(ByteReader* in, const CameraBlockShape& shape, std::uint16_t* lens_id,
                                    std::uint32_t* block_offset) {
  if (shape.entry_size == kCameraEntrySize3500) {
    CameraEntry3500 entry;
    ReadCameraEntry(in, &entry);
    *lens_id = entry.lens_id;
    *block_offset = entry.block_offset;
  } else {
    CameraEntry3900 entry;
    ReadCameraEntry(in, &entry);
    *lens_id = entry.lens_id_low;
    *block_offset = entry.block_offset;
  }
}

DaxResult CLensAdjustData::ReadLenses(const std::uint8_t* data, std::uint32_t size) {
  // Every read replaces the list, a refused one by none. A block shorter
  // than its header, or whose entries in use do not fit its entry table or
  // its data, is no block of this camera.
  lenses_.clear();
  CameraBlockShape shape;
  CameraBlockHeader stored;
  if (!TakeBlockShape(data, size, &shape, &stored)) return kErrInvalidParameter;
  header_.version = stored.version;
  header_.entries_in_use = stored.entries_in_use;
  header_.entry_table_offset = stored.entry_table_offset;
  header_.entry_capacity = stored.entry_capacity;

  const DictionaryLookup* lookup = CurrentDictionaryLookup();
  // Listed names by their place in the list.
  FlatIndex<std::uint32_t> listed(shape.entries_in_use);
  std::size_t last_listed = 0;
  CDaxLensCameraData3500* lens = nullptr;
  std::uint64_t lens_start = 0;
  DaxResult result = kDaxOk;
  ByteReader entries = EntryReader(data, size, shape);
  for (std::uint64_t i = 0; i < shape.entries_in_use && result == kDaxOk; ++i) {
    std::uint16_t lens_id = 0;
    std::uint32_t block_offset = 0;
    ReadNextEntry(&entries, shape, &lens_id, &block_offset);
    std::uint64_t start = 0;
    if (!LocateCameraLensBlock(shape, block_offset, size, &start)) {
      result = kErrLensNotInDictionary;
      break;
    }
    // One object reads the blocks of this read, each only once for the
    // entries that follow each other on it (lens ids sharing its data):
    // every value it answers is set anew by each block and each entry.
    if (lens == nullptr) {
      lens = CreateLensData();
      if (lens == nullptr) {
        result = kErrNoMemory;
        break;
      }
    }
    if (i == 0 || start != lens_start) {
      lens_start = start;
      // The names come from the headers: the tables are not copied.
      result = lens->LoadHeader(data + start, size - start, kLittleEndian, lens_id, lookup);
    } else {
      result = lens->Identify(lens_id, lookup);
    }
    if (result != kDaxOk) break;
    const LensInfoRecord& record = lens->GetLensInfo();
    NoteRegisteredLens(record);
    // Most often the lens of the entry before, under another of its ids.
    if (last_listed < lenses_.size() && SameField(lenses_[last_listed].display_name, record.display_name)) {
      MergeListedLens(&lenses_[last_listed], record);
      continue;
    }
    const std::uint64_t hash = FieldHash(record.display_name);
    const std::uint32_t* found =
        listed.Find(hash, [&](std::uint32_t k) { return SameField(lenses_[k].display_name, record.display_name); });
    if (found != nullptr) {
      // A listed name is one the master list holds.
      MergeListedLens(&lenses_[*found], record);
      last_listed = *found;
    } else if (FindMasterRecord(record.display_name, hash) == nullptr) {
      NoteUnknownLens(lens_id);
      result = kErrLensNotInDictionary;
    } else {
      listed.Insert(hash, static_cast<std::uint32_t>(lenses_.size()));
      last_listed = lenses_.size();
      lenses_.push_back(record);
    }
  }
  DeleteLensData(lens);
  if (result != kDaxOk) lenses_.clear();
  return result;
}

DaxResult CLensAdjustData::WriteCameraBlock(void* buffer, const std::uint32_t* size) {
  if (buffer == nullptr || size == nullptr || *size != layout_.block_size) return kErrInvalidParameter;
  StartOperation();
  // Every lens is laid out first, so a block without room, or a lens
  // without its master record, leaves the buffer as it was.
  plan_.clear();
  plan_entries_.clear();
  for (const LensInfoRecord& listed : lenses_) {
    if (owner_ == nullptr) return kErrNotReady;
    // The selection follows the lenses written, as a host sees it afterwards.
    owner_->SetPropertyData(kPropMasterLensInfo, 0, sizeof listed, &listed);
    const CDaxLensMasterData* master = FindMasterRecord(listed.display_name);
    if (master == nullptr) return kErrNotReady;
    PlanLensTree(master);
  }
  // The header written is the generation's own, whatever capacity word the
  // camera's block gave: its lens area is where the lens blocks are
  // written, so the rebuilt block reads again through its own header.
  if (plan_.size() > layout_.lens_block_capacity || plan_entries_.size() > layout_.entry_capacity) return kNoRoom;

  std::uint16_t version = layout_.start_version;
  std::uint16_t master_version = 0;
  if (owner_ != nullptr &&
      owner_->GetPropertyData(kPropMasterVersion, 0, sizeof master_version, &master_version) == kDaxOk) {
    version = master_version;
  }
  CameraBlockHeader header = MakeCameraBlockHeader(layout_, version, static_cast<std::uint16_t>(layout_.entry_capacity));
  header.entries_in_use = static_cast<std::uint16_t>(plan_entries_.size());
  std::memset(buffer, 0, layout_.block_size);
  SpanWriter out(buffer, layout_.block_size);
  WriteCameraBlockHeader(header, &out);
  for (std::size_t k = 0; k < plan_.size(); ++k) WritePlannedBlock(plan_[k], static_cast<std::uint32_t>(k), &out);
  return kDaxOk;
}

void CLensAdjustData::PlanLensTree(const CDaxLensMasterData* master) {
  // The record, each record of its variant chain, each of its other-data chain.
  PlanLensBlock(master);
  for (const CDaxLensMasterData* variant = master->GetVariantChain(); variant != nullptr;
       variant = variant->GetVariantChain()) {
    PlanLensBlock(variant);
  }
  for (const CDaxLensMasterData* other = master->GetOtherDataChain(); other != nullptr;
       other = other->GetOtherDataChain()) {
    PlanLensBlock(other);
  }
}

void CLensAdjustData::PlanLensBlock(const CDaxLensMasterData* record) {
  if (!WritesExtenderKind(record->GetLensInfo().extender_kind)) return;
  // A record without its dictionary record answers none of its values: it
  // gets no block, and the lenses after it go on.
  const std::size_t first = plan_entries_.size();
  for (const CDaxLensMasterData* member = record; member != nullptr; member = member->GetSameDataChain()) {
    if (member->GetDictionaryIndex() < 0) {
      plan_entries_.resize(first);
      return;
    }
    const DaxLensDataFields& f = member->Fields();
    plan_entries_.push_back({f.lens_id, static_cast<std::uint16_t>(f.wide_end == f.tele_end ? f.tele_end : 0)});
  }
  plan_.push_back({record, first, plan_entries_.size() - first});
}

void CLensAdjustData::WritePlannedBlock(const PlannedBlock& block, std::uint32_t k, SpanWriter* out) {
  const std::uint32_t offset = k * layout_.lens_block_size;
  LensDataHeaderFields header = CameraLensHeader(*block.record, layout_.has_3900_tables);
  if (!layout_.has_3900_tables) header.lens_id = 0;  // a 3500 block's entries carry the ids
  out->Seek(layout_.lens_area_start + offset);
  WriteCameraLensBlock(header, block.record->Tables(), layout_.has_3900_tables, out, &header_scratch_);
  // The entries of one block share its record's extender code and flag.
  const LensInfoRecord& info = block.record->GetLensInfo();
  const std::uint16_t extender_code = CameraExtenderCode(info);
  const std::uint16_t flag80 = (info.flags & kLensFlag80) != 0 ? 1 : 0;
  out->Seek(kCameraEntryTableOffset + block.first_entry * layout_.entry_size);
  for (std::size_t e = block.first_entry; e < block.first_entry + block.entries; ++e) {
    const PlannedEntry& entry = plan_entries_[e];
    if (layout_.entry_size == kCameraEntrySize3500) {
      WriteCameraEntry(CameraEntry3500{entry.lens_id, entry.focal_length, offset}, out);
    } else {
      WriteCameraEntry(CameraEntry3900{entry.lens_id, entry.focal_length, extender_code, flag80, 0, 0, offset}, out);
    }
  }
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
      *type = kPropertyTypeU32;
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
  StartOperation();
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
  if (size == 0) return RemoveLens(index);
  LensInfoRecord candidate{};
  candidate.extender_kind = kCandidateExtenderKind;
  if (id == kPropAdjustLensInfo) {
    if (size < sizeof candidate) return kErrBufferTooSmall;
    std::memcpy(&candidate, data, sizeof candidate);
    // A name that fills its field without its end names no lens: cut, it could name another.
    if (strnlen(candidate.display_name, kNameBytes) >= kNameBytes) return kErrInvalidParameter;
  } else {
    // The name within the caller's bytes; 63 characters at most.
    const std::size_t bound = std::min<std::size_t>(size, kNameBytes);
    const std::size_t length = strnlen(static_cast<const char*>(data), bound);
    if (length >= kNameBytes) return kErrInvalidParameter;
    std::memcpy(candidate.display_name, data, length);
  }
  candidate.display_name[kNameBytes - 1] = '\0';
  if (index == 0) counted_not_listed_ = 0;
  NormalizeLensName(candidate.display_name);
  if (index < 0 || static_cast<std::uint64_t>(index) > lenses_.size() + counted_not_listed_) return kDaxOk;
  if (!IsLensKnown(candidate) || ListedIndex(candidate.display_name) >= 0) return kErrInvalidParameter;

  owner_->SetPropertyData(kPropMasterLensInfo, 0, sizeof candidate, &candidate);
  LensInfoRecord fresh;
  const DaxResult selected = owner_->GetPropertyData(kPropMasterLensInfo, -1, sizeof fresh, &fresh);
  if (selected != kDaxOk) return selected;
  const bool replaces = static_cast<std::size_t>(index) < lenses_.size();
  const std::int64_t replaced_entries = replaces ? lenses_[static_cast<std::size_t>(index)].entry_count : 0;
  if (std::int64_t{header_.entries_in_use} - replaced_entries + fresh.entry_count > std::int64_t{entry_capacity_}) {
    return kErrInvalidParameter;
  }
  if (replaces) lenses_.erase(lenses_.begin() + index);
  if (attr10000_level_ >= 1 && (fresh.flags & kLensFlagCameraDependent) != 0) {
    ++counted_not_listed_;
  } else {
    lenses_.push_back(fresh);
  }
  RecountEntriesInUse();
  return kDaxOk;
}

// A set of size 0 only removes the lens at the index. The caller's bytes
// are not read: a size of 0 gives none to read, so the name that would
// have to be known and not listed cannot be looked at.
DaxResult CLensAdjustData::RemoveLens(std::int32_t index) {
  if (index == 0) counted_not_listed_ = 0;
  if (index >= 0 && static_cast<std::size_t>(index) < lenses_.size()) {
    lenses_.erase(lenses_.begin() + index);
    RecountEntriesInUse();
  }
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

bool CLensAdjustData::WritesExtenderKind(std::uint32_t) const { return true; }
void CLensAdjustData::NoteRegisteredLens(const LensInfoRecord&) {}
void CLensAdjustData::NoteUnknownLens(std::uint32_t) {}
void CLensAdjustData::MergeListedLens(LensInfoRecord*, const LensInfoRecord&) {}

DaxResult CreateAdjustData(std::int32_t lens_data_format, bool plus_2_0x, std::unique_ptr<CLensAdjustData>* out) {
  if (out == nullptr) return kErrInvalidParameter;
  out->reset();
  CLensAdjustData* made = nullptr;
  switch (lens_data_format) {
    case 3500:
    case 3600:
    case 3700:
    case 3720:
    case 3800: made = new (std::nothrow) CLensAdjustData3500; break;
    case 3900: made = new (std::nothrow) CLensAdjustData3900(plus_2_0x); break;
    case 3901: made = new (std::nothrow) CLensAdjustData3900Ex(plus_2_0x); break;
    case 3902: made = new (std::nothrow) CLensAdjustData3900Narrow(plus_2_0x); break;
    default: return kErrInvalidParameter;
  }
  if (made == nullptr) return kErrNoMemory;
  out->reset(made);
  return kDaxOk;
}
