#include "lensdata/master/master_lens_data.h"

#include <cstring>
#include <vector>

#include "lensdata/master/camera_model.h"

namespace {

constexpr char kSuffix14x[] = " +1.4x";
constexpr char kSuffix2x[] = " +2x";
constexpr char kSuffix2xOld[] = " +2.0x";
constexpr char kSuffix14xThird[] = " +1.4x III";
constexpr char kSuffix2xThird[] = " +2x III";
// A dictionary name with this mark is a lens with its 1.4x extender built in.
constexpr char kBuiltInExtenderMark[] = "+KRV";

bool NameHasMark(const char* name, std::size_t capacity) {
  const std::size_t length = strnlen(name, capacity);
  const std::size_t mark = sizeof kBuiltInExtenderMark - 1;
  for (std::size_t i = 0; i + mark <= length; ++i) {
    if (std::memcmp(name + i, kBuiltInExtenderMark, mark) == 0) return true;
  }
  return false;
}

// Byte-wise as unsigned characters up to the first NUL, within 64 bytes.
int CompareNames(const char* a, const char* b) {
  for (std::size_t i = 0; i < sizeof(LensInfoRecord::display_name); ++i) {
    const auto ca = static_cast<unsigned char>(a[i]);
    const auto cb = static_cast<unsigned char>(b[i]);
    if (ca != cb) return ca < cb ? -1 : 1;
    if (ca == 0) return 0;
  }
  return 0;
}

template <typename T>
int Compare(T a, T b) {
  return a < b ? -1 : (b < a ? 1 : 0);
}

template <typename Table>
DaxResult CopyTable(const Table& table, std::uint32_t size, void* data) {
  if (size != sizeof table) return kErrNotSupported;
  std::memcpy(data, table, sizeof table);
  return kDaxOk;
}

}  // namespace

const char* ExtenderSuffix(std::uint32_t flags, std::uint32_t extender_kind, ExtenderNameStyle style) {
  const bool third = style == ExtenderNameStyle::kNew && extender_kind == kExtenderThirdGeneration;
  if ((flags & kLensFlagExtender14x) != 0) return third ? kSuffix14xThird : kSuffix14x;
  if ((flags & kLensFlagExtender2x) != 0) {
    if (style == ExtenderNameStyle::kOld) return kSuffix2xOld;
    return third ? kSuffix2xThird : kSuffix2x;
  }
  return "";
}

void AppendToName(char (&name)[64], const char* text) {
  std::size_t length = strnlen(name, sizeof name - 1);
  for (; *text != '\0' && length < sizeof name - 1; ++text) name[length++] = *text;
  name[length] = '\0';
}

CDaxLensMasterData::CDaxLensMasterData() : tables_{} { keys_.record = this; }

CDaxLensMasterData::~CDaxLensMasterData() {
  // The tree of linked records goes with its head: the same-data chain's
  // first member with its own tree, then the variant chain's, then the
  // other-data chain's, each member after its own tree, as a destructor
  // that deleted its chains would go. Walked without recursion (a long
  // chain costs no deep stack) and without memory (a destructor that runs
  // because memory ran out must not need any): going down, the link taken
  // keeps the way back up (the record above; the head itself for the head);
  // a record's trees go in order, so coming back up the first link it still
  // holds is that way back. A record is deleted once it holds no links.
  // The first of a record's links that holds one, in the order its trees go.
  const auto first_link = [](CDaxLensMasterData* record) -> CDaxLensMasterData** {
    for (CDaxLensMasterData** link : {&record->same_data_, &record->variant_, &record->other_data_}) {
      if (*link != nullptr) return link;
    }
    return nullptr;
  };
  CDaxLensMasterData* above = nullptr;
  CDaxLensMasterData* record = this;
  for (;;) {
    CDaxLensMasterData** down = first_link(record);
    if (down != nullptr) {
      CDaxLensMasterData* const below = *down;
      *down = above != nullptr ? above : record;
      above = record;
      record = below;
      continue;
    }
    if (record == this) break;
    delete record;
    record = above;
    CDaxLensMasterData** back = first_link(record);
    above = *back == record ? nullptr : *back;
    *back = nullptr;
  }
}

DaxResult CDaxLensMasterData::ParseRecord(const std::uint8_t* data, std::uint64_t size, std::uint32_t selector,
                                          const MasterFileHeader& header, const DictionaryLookup* lookup) {
  if (data == nullptr) return kErrInvalidParameter;
  if (!header.HasFixedPartSizes()) return kErrNotReady;
  const DaxResult parsed = ParseHeader(data, size, selector, lookup);
  if (parsed != kDaxOk) return parsed;
  ByteReader reader(data, size, SelectorByteOrder(selector));
  if (!ReadMasterTables(&reader, header.header_size(), &tables_)) return kErrNotReady;
  FillLensInfo();
  ComputeOrderKeys();
  return kDaxOk;
}

DaxResult CDaxLensMasterData::ParseHeaderFields(const std::uint8_t* data, std::uint64_t size,
                                                std::uint32_t selector, const DictionaryLookup* lookup,
                                                bool with_extender_generation) {
  if (data == nullptr) return kErrInvalidParameter;
  ByteReader reader(data, size, SelectorByteOrder(selector));
  LensDataHeaderFields header;
  if (!ReadLensDataHeader(&reader, &header)) return kErrNotReady;
  TakeHeaderValues(header, selector, with_extender_generation);
  fields_.dictionary_index = FindDictionaryIndex(lookup);
  return fields_.dictionary_index < 0 ? kErrLensNotInDictionary : kDaxOk;
}

DaxResult CDaxLensMasterData3500::ParseHeader(const std::uint8_t* data, std::uint64_t size, std::uint32_t selector,
                                              const DictionaryLookup* lookup) {
  return ParseHeaderFields(data, size, selector, lookup, false);
}

DaxResult CDaxLensMasterData3900::ParseHeader(const std::uint8_t* data, std::uint64_t size, std::uint32_t selector,
                                              const DictionaryLookup* lookup) {
  return ParseHeaderFields(data, size, selector, lookup, true);
}

DaxResult CDaxLensMasterData::GetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size, void* data) {
  if (data == nullptr) return kErrInvalidParameter;
  if (fields_.dictionary_index < 0) return kErrNotReady;
  switch (id) {
    case kPropIllumination: return CopyTable(tables_.illumination, size, data);
    case kPropOpenFNumber: return CopyTable(tables_.open_fnumber, size, data);
    case kPropDistortion: return CopyTable(tables_.distortion, size, data);
    case kPropChromatic: return CopyTable(tables_.chromatic, size, data);
    default: return CDaxLensData::GetPropertyData(id, param, size, data);
  }
}

DaxResult CDaxLensMasterData::SetPropertyData(std::uint32_t, std::int32_t, std::uint32_t, const void*) {
  return kErrPropertyNotAvailable;
}

DaxResult CDaxLensMasterData::GetLensPropertySize(std::uint32_t id, std::uint32_t, std::uint32_t* type,
                                                  std::uint32_t* size) {
  if (type == nullptr || size == nullptr) return kErrInvalidParameter;
  switch (id) {
    case kPropIllumination: *type = kPropertyTypeU16Array; *size = sizeof tables_.illumination; return kDaxOk;
    case kPropOpenFNumber: *type = kPropertyTypeU32; *size = sizeof tables_.open_fnumber; return kDaxOk;
    case kPropDistortion: *type = kPropertyTypeU16Array; *size = sizeof tables_.distortion; return kDaxOk;
    case kPropChromatic: *type = kPropertyTypeU16Array; *size = sizeof tables_.chromatic; return kDaxOk;
    default: return kErrPropertyNotAvailable;
  }
}

CDaxLensMasterData* CDaxLensMasterData::GetVariantChain() const { return variant_; }
CDaxLensMasterData* CDaxLensMasterData::GetSameDataChain() const { return same_data_; }
CDaxLensMasterData* CDaxLensMasterData::GetOtherDataChain() const { return other_data_; }

bool CDaxLensMasterData::TreeHolds(const CDaxLensMasterData* record) const {
  std::vector<const CDaxLensMasterData*> pending{this};
  while (!pending.empty()) {
    const CDaxLensMasterData* at = pending.back();
    pending.pop_back();
    if (at == record) return true;
    for (const CDaxLensMasterData* link : {at->same_data_, at->variant_, at->other_data_}) {
      if (link != nullptr) pending.push_back(link);
    }
  }
  return false;
}

bool CDaxLensMasterData::CanLink(const CDaxLensMasterData* record) const {
  return record != nullptr && record != this && !record->linked_ && !record->TreeHolds(this);
}

void CDaxLensMasterData::Link(CDaxLensMasterData** slot, CDaxLensMasterData* record) {
  *slot = record;
  record->linked_ = true;
}

DaxResult CDaxLensMasterData::AppendCounted(CDaxLensMasterData* CDaxLensMasterData::*chain,
                                            CDaxLensMasterData* const* records, std::size_t count,
                                            std::size_t* linked) {
  CDaxLensMasterData* last_member = this;
  while (last_member->*chain != nullptr) last_member = last_member->*chain;
  // Linked one after the other, each checked as a call of its own would
  // check it, with the ones before it already in the chain.
  CDaxLensMasterData* tail = last_member;
  std::size_t appended = 0;
  for (; appended < count && CanLink(records[appended]); ++appended) {
    Link(&(tail->*chain), records[appended]);
    tail = records[appended];
  }
  // One by one, every member passed on the way down counts each record
  // appended after it: the members before the run count them all, the k-th
  // record of the run those after it.
  std::uint32_t after = static_cast<std::uint32_t>(appended);
  bool in_run = false;
  for (CDaxLensMasterData* at = this; at != nullptr; at = at->*chain) {
    if (in_run) --after;
    at->fields_.info.entry_count += after;
    in_run = in_run || at == last_member;
  }
  if (linked != nullptr) *linked = appended;
  return appended == count ? kDaxOk : kErrInvalidParameter;
}

DaxResult CDaxLensMasterData::AddSameData(CDaxLensMasterData* record) {
  return AppendCounted(&CDaxLensMasterData::same_data_, &record, 1, nullptr);
}

DaxResult CDaxLensMasterData::AddOtherData(CDaxLensMasterData* record) {
  return AppendCounted(&CDaxLensMasterData::other_data_, &record, 1, nullptr);
}

DaxResult CDaxLensMasterData::AddSameDataRun(CDaxLensMasterData* const* records, std::size_t count,
                                             std::size_t* linked) {
  return AppendCounted(&CDaxLensMasterData::same_data_, records, count, linked);
}

DaxResult CDaxLensMasterData::AddOtherDataRun(CDaxLensMasterData* const* records, std::size_t count,
                                              std::size_t* linked) {
  return AppendCounted(&CDaxLensMasterData::other_data_, records, count, linked);
}

DaxResult CDaxLensMasterData::AddVariant(CDaxLensMasterData* record) {
  if (!CanLink(record)) return kErrInvalidParameter;
  // A record of a member's extender kind joins that member's same data;
  // one of a kind not in the chain goes to its end, counting nothing.
  for (CDaxLensMasterData* at = this;; at = at->variant_) {
    if (record->fields_.info.extender_kind == at->fields_.info.extender_kind) return at->AddSameData(record);
    if (at->variant_ == nullptr) {
      Link(&at->variant_, record);
      return kDaxOk;
    }
  }
}

DaxResult CDaxLensMasterData::RecountEntries(const CDaxCameraModel* camera) {
  const bool extender_entries = camera != nullptr && camera->SupportsExtenderEntries() != 0;
  std::uint32_t count = 1;
  if (extender_entries) {
    for (const CDaxLensMasterData* at = variant_; at != nullptr; at = at->variant_) ++count;
  }
  for (const CDaxLensMasterData* at = other_data_; at != nullptr; at = at->other_data_) ++count;
  fields_.info.entry_count = count;
  return kDaxOk;
}

DaxResult CDaxLensMasterData::ApplyNameSuffix(std::uint32_t new_style) {
  if (suffix_pending_ == 0) return kDaxOk;
  const LensRecordList& dictionary = LensDictionaryRecords();
  const std::uint32_t flags = fields_.dictionary_index >= 0 &&
                                      static_cast<std::size_t>(fields_.dictionary_index) < dictionary.size()
                                  ? dictionary[static_cast<std::size_t>(fields_.dictionary_index)].flags
                                  : fields_.info.flags;
  AppendToName(fields_.info.display_name,
               ExtenderSuffix(flags, fields_.info.extender_kind,
                              new_style != 0 ? ExtenderNameStyle::kNew : ExtenderNameStyle::kOld));
  suffix_pending_ = 0;
  return kDaxOk;
}

void CDaxLensMasterData::ComputeOrderKeys() {
  keys_ = OrderKeys{};
  keys_.record = this;
  const LensRecordList& dictionary = LensDictionaryRecords();
  if (fields_.dictionary_index < 0 || static_cast<std::size_t>(fields_.dictionary_index) >= dictionary.size()) return;
  const LensDictionaryRecord& r = dictionary[static_cast<std::size_t>(fields_.dictionary_index)];
  if ((r.flags & kLensFlagExtender14x) != 0 || NameHasMark(r.name, sizeof r.name)) {
    keys_.factor = 14;
  } else if ((r.flags & kLensFlagExtender2x) != 0) {
    keys_.factor = 20;
  }
  const auto base_wide = static_cast<std::uint16_t>(r.wide_end * 10u / keys_.factor);
  keys_.category_and_base_wide = (r.flags & kLensCategoryMask) << 16 | base_wide;
  keys_.base_tele = static_cast<std::uint16_t>(r.tele_end * 10u / keys_.factor);
  keys_.lens_id = r.lens_id;
  keys_.open_fnumber = r.open_fnumber;
}

bool CDaxLensMasterData::KeysLess(const OrderKeys& a, const OrderKeys& b) {
  // Category, then base wide end, in one comparison.
  if (a.category_and_base_wide != b.category_and_base_wide) return a.category_and_base_wide < b.category_and_base_wide;
  // The tele end only between lenses of two lens ids.
  if (a.lens_id != b.lens_id && a.base_tele != b.base_tele) return a.base_tele < b.base_tele;
  const LensInfoRecord& ia = a.record->fields_.info;
  const LensInfoRecord& ib = b.record->fields_.info;
  int order = CompareNames(ia.display_name, ib.display_name);
  if (order == 0) order = Compare(a.open_fnumber, b.open_fnumber);
  if (order == 0) order = Compare(a.factor, b.factor);
  if (order == 0) {
    order = Compare(static_cast<std::int32_t>(ia.extender_kind), static_cast<std::int32_t>(ib.extender_kind));
  }
  return order <= 0;
}

bool CDaxLensMasterData::LessThan(const CDaxLensMasterData& other) const {
  OrderKeys a = keys_;
  OrderKeys b = other.keys_;
  a.record = this;
  b.record = &other;
  return KeysLess(a, b);
}

void CDaxLensMasterData::Assign(const CDaxLensMasterData& other) {
  if (&other == this) return;
  fields_ = other.fields_;
  tables_ = other.tables_;
  suffix_pending_ = other.suffix_pending_;
  keys_ = other.keys_;
  keys_.record = this;
}
