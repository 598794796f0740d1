/*
 * Turns a master data image into one listed record per lens, with the lens's further records
 * chained under it, and answers property queries from that list. Parse reads the records in file
 * order, groups equal lenses through a hash index, links the groups, and then orders the list.
 * FilterForCamera afterwards thins the list in place. The vectors listed_ and listed_keys_ run in
 * parallel, so code that adds, drops or moves an entry in one must do the same in the other. Each
 * listed record carries one internal hold, given back by ReleaseListed or when the filter drops
 * the record.
 */
#include "lensdata/master/master_resource.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "framework/flat_index.h"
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

// The bound lets a name that fills its array without a terminator be compared without reading past
// it.
bool SameName(const char* a, const char* b) { return strncmp(a, b, kNameSize) == 0; }

// A name from the host's data, which need not be terminated.
bool IsEmptyName(const char* name) { return name[0] == '\0'; }

// The value goes out through memcpy, so data needs no particular alignment. A larger buffer is
// accepted and its bytes past the value stay as they were.
template <typename T>
DaxResult Answer(const T& value, std::uint32_t size, void* data) {
  if (size < sizeof value) return kErrBufferTooSmall;
  std::memcpy(data, &value, sizeof value);
  return kDaxOk;
}

// What makes two records of one lens: display name, flags, extender kind and
// correction-on mask.
bool SameLens(const CDaxLensMasterData& a, const CDaxLensMasterData& b) {
  const LensInfoRecord& ia = a.GetLensInfo();
  const LensInfoRecord& ib = b.GetLensInfo();
  return SameName(ia.display_name, ib.display_name) && ia.flags == ib.flags && ia.extender_kind == ib.extender_kind &&
         a.Fields().correction_on == b.Fields().correction_on;
}

// Must use the same fields as SameLens, or equal lenses could land under different hashes and both
// be listed. The name is cut at its terminator because SameName ignores bytes after it too.
std::size_t LensHash(const CDaxLensMasterData& record) {
  const LensInfoRecord& info = record.GetLensInfo();
  const std::size_t name = std::hash<std::string_view>()(
      std::string_view(info.display_name, strnlen(info.display_name, kNameSize)));
  // Shifts bind tighter than XOR here, so flags 0x80, extender kind 2 and correction mask 0x07
  // give 0x8000000207 before the multiplication mixes the bits.
  const std::uint64_t numbers = std::uint64_t{info.flags} << 32 ^ std::uint64_t{info.extender_kind} << 8 ^
                                record.Fields().correction_on;
  return name ^ static_cast<std::size_t>(numbers * 0x9E3779B97F4A7C15ull);
}

// The range is half open: the id equal to first plus size is already outside.
bool InSixLensGroup(std::uint32_t lens_id) {
  return lens_id >= catalogue::kSixLensGroupFirstId &&
         lens_id < catalogue::kSixLensGroupFirstId + catalogue::kSixLensGroupSize;
}

// A data version below 3900, such as 3500, drops the group whatever the model. From 3900 on only
// the models in the table drop it.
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
  // The display name may lack a terminator, so %s gets a local copy whose last byte is forced to
  // zero. A name that fills the array loses its last character in the log.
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

// Does not touch linked_infos_, so a caller that discards the image has to clear that vector
// itself, as Parse does.
void CLensMasterResource::ReleaseListed() {
  for (CDaxLensMasterData* record : listed_) record->InternalRelease();
  listed_.clear();
  listed_keys_.clear();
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

// The sizes come from the header of the image last given to Parse and are zero before that. Both
// outputs are zeroed first, so an unknown id returns an error with type and size 0.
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
  // Decides between two ways of asking: a param inside the list names a record by position, while
  // any other value, such as -1, falls back to the current selection for the ids that have one.
  const bool indexed = param >= 0 && static_cast<std::size_t>(param) < listed_.size();
  switch (id) {
    case kPropMasterCount: return Answer(static_cast<std::uint32_t>(listed_.size()), size, data);
    case kPropMasterLensInfo: {
      if (indexed) return listed_[static_cast<std::size_t>(param)]->GetPropertyData(id, param, size, data);
      // Checked ahead of the lookup, so a buffer that is too small gets the size error even when
      // nothing is selected.
      if (size < sizeof(LensInfoRecord)) return kErrBufferTooSmall;
      const CDaxLensMasterData* selected = FindSelectedRecord();
      return selected != nullptr ? Answer(selected->GetLensInfo(), size, data) : kErrInvalidParameter;
    }
    case kPropMasterLensName: {
      if (indexed) return listed_[static_cast<std::size_t>(param)]->GetPropertyData(id, param, size, data);
      // Zero stands for no selected id, so it is refused here instead of being searched for.
      if (selected_lens_id_ == 0) return kErrInvalidParameter;
      for (CDaxLensMasterData* listed : listed_) {
        if (CDaxLensMasterData* found = FindLensId(listed, selected_lens_id_)) {
          return found->GetPropertyData(id, param, size, data);
        }
      }
      return kErrInvalidParameter;
    }
    // The version is a 16-bit value: two bytes are written, even into a four-byte buffer.
    case kPropMasterVersion: return Answer(version_, size, data);
    case kPropMasterLinkedCount: return Answer(static_cast<std::uint32_t>(linked_infos_.size()), size, data);
    case kPropMasterLinkedInfo: {
      // The conversion to unsigned makes one comparison enough: -1 becomes 0xFFFFFFFF and fails
      // the range check like any index that is too large.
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
      // Selecting by record forgets an id set earlier, so a later name query cannot answer for the
      // previous lens.
      selected_lens_id_ = 0;
      return kDaxOk;
    case kPropMasterMark: {
      if (size < sizeof(LensInfoRecord)) return kErrInvalidParameter;
      // Copied out first because the caller's bytes need not be aligned for a LensInfoRecord.
      LensInfoRecord lens;
      std::memcpy(&lens, data, sizeof lens);
      // Marks each listed record of that name, since records sharing a name can be listed
      // separately when their flags, extender kind or correction mask differ. No match still
      // counts as success.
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

// Compacts the list in place. The write position kept never passes the record being read, so no
// unread entry is overwritten: with four records and the second dropped, the third and fourth move
// to places 1 and 2, and the resize cuts the leftover pointer. Dropped records are gone until the
// image is parsed again, so filtering for a second camera works on what the first one left.
DaxResult CLensMasterResource::FilterForCamera(const CDaxCameraModel& camera) {
  const std::uint32_t mask = static_cast<std::uint32_t>(camera.GetCorrectionMask());
  const bool extender_entries = camera.SupportsExtenderEntries() != 0;
  const bool drops_group = DropsSixLensGroup(camera);
  const bool takes_adapters = camera.SupportsAttr80() != 0;
  std::size_t kept = 0;
  listed_keys_.resize(listed_.size());
  for (CDaxLensMasterData* record : listed_) {
    record->ApplyNameSuffix(static_cast<std::uint32_t>(camera.SupportsNewExtenderNames()));
    record->RecountEntries(&camera);
    const LensInfoRecord& info = record->GetLensInfo();
    // One reason is enough to drop a record. Without support for extender entries, the kinds
    // kExtenderNone and kExtenderPresent still pass that test; other kinds do not.
    const bool removed = !record->IsCorrectionOn(mask) ||
                         (!extender_entries && info.extender_kind != kExtenderNone &&
                          info.extender_kind != kExtenderPresent) ||
                         (InSixLensGroup(record->Fields().lens_id) && drops_group) ||
                         ((info.flags & kAdapterCategory) != 0 && !takes_adapters);
    if (removed) {
      record->InternalRelease();
    } else {
      // The keys are fetched again from the record, after the suffix and entry count were set for
      // this camera, and stored at the same index as the record.
      listed_keys_[kept] = record->Keys();
      listed_[kept++] = record;
    }
  }
  listed_.resize(kept);
  listed_keys_.resize(kept);
  return kDaxOk;
}

CLensMasterResource3500::~CLensMasterResource3500() = default;

namespace {

using OrderKeys = CDaxLensMasterData::OrderKeys;

// Where a walk with LessThan from the first record of the run of the new
// record's category and base wide end stops.
std::size_t PlaceInRun(const OrderKeys& keys, const OrderKeys* run, const OrderKeys* end) {
  // A record whose keys do not compare less than an entry moves past it, so among ties the
  // newcomer goes last.
  const OrderKeys* at = run;
  while (at != end && !CDaxLensMasterData::KeysLess(keys, *at)) ++at;
  return static_cast<std::size_t>(at - run);
}

std::uint32_t RunKey(const OrderKeys& keys) { return keys.category_and_base_wide; }

}  // namespace

// The place is where a walk from the front with record->LessThan stops.
// LessThan decides first by category and base wide end, a plain integer
// order, so a list built by this insertion keeps that key ascending and
// every record before the first one with the new record's key answers
// false: the walk may begin there, found by a search on that key alone (not
// on LessThan, which is no order). From there it walks record by record.
void CLensMasterResource3500::InsertSorted(CDaxLensMasterData* record) {
  const OrderKeys& keys = record->Keys();
  // With run keys 2, 2, 5, 5, 7 and a new key 5, the search lands on index 2. The walk then passes
  // at most the two fives, because 5 compares less than 7, so handing it the end of the whole list
  // is enough.
  const auto run = std::lower_bound(listed_keys_.begin(), listed_keys_.end(), RunKey(keys),
                                    [](const OrderKeys& e, std::uint32_t key) { return RunKey(e) < key; });
  const OrderKeys* begin = listed_keys_.data();
  const auto index = (run - listed_keys_.begin()) +
                     static_cast<std::ptrdiff_t>(PlaceInRun(keys, begin + (run - listed_keys_.begin()),
                                                            begin + listed_keys_.size()));
  listed_keys_.insert(listed_keys_.begin() + index, keys);
  // The key is already in place when this insertion may run out of memory. Taking it out again
  // keeps both vectors the same length before the exception goes on.
  try {
    listed_.insert(listed_.begin() + index, record);
  } catch (...) {
    listed_keys_.erase(listed_keys_.begin() + index);
    throw;
  }
}

// The listed records, appended in file order, in the order InsertSorted one
// by one gives them: the runs of one category and base wide end follow each
// other in that key's order, and within a run each record, in file order,
// takes the place the walk finds. (No move of the whole list per record.)
void CLensMasterResource3500::OrderParsed() {
  const std::size_t count = listed_.size();
  std::vector<std::size_t> file_order(count);
  for (std::size_t i = 0; i < count; ++i) file_order[i] = i;
  // Stability keeps file order within a run, which the result depends on. Run keys 5, 3, 5 give
  // the file order 1, 0, 2.
  std::stable_sort(file_order.begin(), file_order.end(),
                   [this](std::size_t a, std::size_t b) { return RunKey(listed_keys_[a]) < RunKey(listed_keys_[b]); });
  std::vector<OrderKeys> keys;
  std::vector<CDaxLensMasterData*> records;
  keys.reserve(count);
  records.reserve(count);
  std::size_t run_start = 0;
  for (std::size_t k = 0; k < count; ++k) {
    const OrderKeys& next = listed_keys_[file_order[k]];
    // The new run starts at the current end of keys, which confines the walk to records of its own
    // run. Insertions inside a run do not disturb the test, as whichever record sits at run_start
    // has the run's key.
    if (k > 0 && RunKey(next) != RunKey(keys[run_start])) run_start = keys.size();
    const std::size_t at = run_start + PlaceInRun(next, keys.data() + run_start, keys.data() + keys.size());
    keys.insert(keys.begin() + static_cast<std::ptrdiff_t>(at), next);
    records.insert(records.begin() + static_cast<std::ptrdiff_t>(at), listed_[file_order[k]]);
  }
  // The members are replaced only after all allocations are done. If one fails earlier, listed_
  // still holds all the records for the caller to release.
  listed_keys_ = std::move(keys);
  listed_ = std::move(records);
}

DaxResult CLensMasterResource3500::Parse(const void* data, std::uint32_t size) {
  linked_infos_.clear();
  if (data == nullptr) return kErrInvalidParameter;
  ClearSelection();
  ReleaseListed();
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  // Zeroed because its fields are copied into the members before the check below, even when the
  // image is too short for a header.
  MasterFileHeader header{};
  const bool whole_header = ReadMasterFileHeader(bytes, size, &header);
  version_ = header.version();
  record_count_ = header.record_count();
  first_record_ = header.first_record();
  header_size_ = header.header_size();
  for (std::size_t part = 0; part < kMasterPartCount; ++part) part_sizes_[part] = header.part_size(part);
  const MasterRecordLayout layout = MasterRecordLayout::Of(header);
  // Past this point each record offset lies within the image, so the subtraction size - at in the
  // loop cannot wrap.
  if (!whole_header || !layout.AllFit(size)) return kErrNotReady;

  // The listed record of each lens (at most one, as every later record of a
  // lens joins its chains) with the records that join them, in file order.
  // They are linked once every record is read: a chain of many records is
  // then walked once, not once per record.
  struct Lens {
    CDaxLensMasterData* listed;
    std::vector<CDaxLensMasterData*> same_data, other_data;
  };
  std::vector<Lens> lenses;
  // Maps a hash to a position in lenses, not to a record, so a match gives both the listed record
  // and its waiting lists.
  FlatIndex<std::uint32_t> lens_of(layout.count);
  EnsureLensDictionary();
  // The shared pointer is held for the whole parse because the records receive the raw pointer
  // from it.
  const std::shared_ptr<const DictionaryLookup> lookup = SharedDictionaryLookup();
  // Holds the record that has no owner yet. It is set to null as soon as a list takes the record,
  // which keeps fail from releasing it twice.
  CDaxLensMasterData* record = nullptr;
  // Releases the unowned record, those still waiting to be linked, and the listed ones. Records
  // already linked were erased from their waiting list and belong to a chain, so they are not
  // touched here directly.
  auto fail = [&](DaxResult code) {
    if (record != nullptr) record->InternalRelease();
    for (Lens& lens : lenses) {
      for (auto* waiting : {&lens.same_data, &lens.other_data}) {
        for (CDaxLensMasterData* r : *waiting) r->InternalRelease();
        waiting->clear();
      }
    }
    ReleaseListed();
    // Copies of records of an image that was refused describe no listed lens.
    linked_infos_.clear();
    return code;
  };
  try {
    // With room for all records reserved, the push_back below cannot fail after the index has been
    // given the new position.
    lenses.reserve(layout.count);
    for (std::uint32_t i = 0; i < layout.count; ++i) {
      if (version_ == kThirdGenerationVersion) {
        record = new CDaxLensMasterData3900;
      } else {
        record = new CDaxLensMasterData3500;
      }
      const std::uint64_t at = layout.RecordOffset(i);
      const DaxResult parsed = record->ParseRecord(bytes + at, size - at, kBigEndian, header, lookup.get());
      if (parsed != kDaxOk) return fail(parsed);

      const std::size_t hash = LensHash(*record);
      // The hash only narrows the search; SameLens confirms the match, so two lenses with
      // colliding hashes stay apart.
      const std::uint32_t* match = lens_of.Find(
          hash, [&](std::uint32_t lens) { return SameLens(*lenses[lens].listed, *record); });
      if (match == nullptr) {
        lens_of.Insert(hash, static_cast<std::uint32_t>(lenses.size()));
        lenses.push_back(Lens{record, {}, {}});
        listed_keys_.push_back(record->Keys());
        listed_.push_back(record);
        record = nullptr;
        continue;
      }
      Lens& lens = lenses[*match];
      // Three records of one lens, the second with the first one's focal ends and the third with
      // another tele end, leave the first listed, the second in same_data and the third in
      // other_data, with two entries in linked_infos_.
      const bool same_ends = lens.listed->Fields().tele_end == record->Fields().tele_end &&
                             lens.listed->Fields().wide_end == record->Fields().wide_end;
      linked_infos_.push_back(record->GetLensInfo());
      (same_ends ? lens.same_data : lens.other_data).push_back(record);
      record = nullptr;  // released with the others until its chain owns it
    }
    for (Lens& lens : lenses) {
      for (const bool same : {true, false}) {
        std::vector<CDaxLensMasterData*>& waiting = same ? lens.same_data : lens.other_data;
        std::size_t linked = 0;
        const DaxResult result = same ? lens.listed->AddSameDataRun(waiting.data(), waiting.size(), &linked)
                                      : lens.listed->AddOtherDataRun(waiting.data(), waiting.size(), &linked);
        // The first linked records now belong to the chain and leave the waiting list. If three
        // waited and the run failed after one, the front is the second, the record that failed and
        // gets logged. This relies on a failed run reporting fewer links than it was given.
        waiting.erase(waiting.begin(), waiting.begin() + static_cast<std::ptrdiff_t>(linked));
        if (result != kDaxOk) {
          LogFailedLink(*waiting.front());
          return fail(result);
        }
      }
    }
    OrderParsed();
  } catch (const std::bad_alloc&) {
    return fail(kErrNoMemory);
  }
  // Done last and on the copies alone, so the suffix takes no part in matching lenses and is added
  // once per entry.
  for (LensInfoRecord& info : linked_infos_) AppendExtenderSuffix(&info);
  return kDaxOk;
}
