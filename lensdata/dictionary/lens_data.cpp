/*
 * Holds one lens's header values, finds its record in the shared dictionary and answers both as
 * properties. The steps build on each other: TakeHeaderValues sets the lens id and focal ends that
 * the dictionary search compares, the index found has to be stored with SetDictionaryIndex, and
 * FillLensInfo then builds the information record from that index and the extender generation. All
 * of it lives in fields_, which GetPropertyData copies out value by value and GetBaseData as a
 * whole. Setting a property or parsing a record answers kErrNotSupported here.
 */
#include "lensdata/dictionary/lens_data.h"

#include <cstring>

#include "framework/log.h"
#include "lensdata/dictionary/dictionary_lookup.h"
#include "lensdata/master/master_file.h"
#include "lensdata/builtin_tables.h"

namespace {

constexpr std::uint32_t kVariantWideEnd = 70;
// Lies just above a 16-bit wide end, so both fit one word: 70 (0x46) with the bit is 0x10046.
constexpr std::uint32_t kVariantBit = 0x10000;

// The field's own type sets the room needed: 2 bytes for a 16-bit value, 1 for a byte. A larger
// buffer is accepted and its remaining bytes stay untouched. The copy goes through memcpy because
// the caller's pointer need not be aligned for T.
template <typename T>
DaxResult WriteValue(T value, std::uint32_t size, void* data) {
  if (size < sizeof value) return kErrBufferTooSmall;
  std::memcpy(data, &value, sizeof value);
  return kDaxOk;
}

}  // namespace

CDaxLensData::CDaxLensData() : CDaxObject(kTypeLensData, nullptr, 0), fields_{} {
  fields_.byte_order = 0x4D4D;
  // 0 is a valid index, so "no record yet" has to be -1; FillLensInfo and the model name both test
  // for it.
  fields_.dictionary_index = -1;
  EnsureLensDictionary();
}

CDaxLensData::~CDaxLensData() = default;

// Walks from the front, so the first of several equal records wins. The result is only returned;
// dictionary_index stays as it was.
std::int32_t CDaxLensData::FindDictionaryIndex() {
  const LensRecordList& dictionary = LensDictionaryRecords();
  for (std::size_t i = 0; i < dictionary.size(); ++i) {
    const LensDictionaryRecord& r = dictionary[i];
    if (r.lens_id == fields_.lens_id && r.tele_end == fields_.tele_end && r.wide_end == fields_.wide_end) {
      return static_cast<std::int32_t>(i);
    }
  }
  LogRawPrintf(kLogLensData, "!!! Database unknown Lens %d W:%d T:%d\n", fields_.lens_id, fields_.wide_end,
               fields_.tele_end);
  return -1;
}

std::int32_t CDaxLensData::FindDictionaryIndex(const DictionaryLookup* lookup) {
  const std::int32_t found = lookup != nullptr ? lookup->Find(fields_.lens_id, fields_.tele_end, fields_.wide_end) : -1;
  const LensRecordList& dictionary = LensDictionaryRecords();
  // The lookup may have been built from an earlier state of the dictionary, so its index is
  // checked against the current size before use and the record there is compared again. A null
  // lookup, a miss or a mismatch falls through to the full walk.
  if (found >= 0 && static_cast<std::size_t>(found) < dictionary.size()) {
    const LensDictionaryRecord& r = dictionary[static_cast<std::size_t>(found)];
    if (r.lens_id == fields_.lens_id && r.tele_end == fields_.tele_end && r.wide_end == fields_.wide_end) return found;
  }
  // The walk also writes the log line of a lens the dictionary lacks.
  return FindDictionaryIndex();
}

// Leaves dictionary_index and info alone, so both still describe the previous lens until the
// search and FillLensInfo have run again.
void CDaxLensData::TakeHeaderValues(const LensDataHeaderFields& header, std::uint32_t order,
                                    bool with_extender_generation) {
  fields_.byte_order = order;
  fields_.lens_id = header.lens_id;
  fields_.data_version = header.data_version;
  const FocalEnds ends = FocalEndsOf(header);
  fields_.tele_end = ends.tele;
  fields_.wide_end = ends.wide;
  fields_.header_word4 = header.word4;
  fields_.header_byte16 = header.byte16;
  fields_.header_byte17 = header.byte17;
  fields_.correction_available = header.correction_available;
  fields_.correction_on = header.correction_on;
  fields_.extender_generation = with_extender_generation ? header.extender_generation : 0;
}

void CDaxLensData::FillLensInfo() {
  const LensRecordList& dictionary = LensDictionaryRecords();
  // Without a valid index the old information record stays as it is; it is not cleared.
  if (fields_.dictionary_index < 0 || static_cast<std::size_t>(fields_.dictionary_index) >= dictionary.size()) return;
  const LensDictionaryRecord& record = dictionary[static_cast<std::size_t>(fields_.dictionary_index)];
  LensInfoRecord& info = fields_.info;
  // Has to come before the fills below. It also leaves display_name empty if FormatLensName
  // refuses a name that does not fit, as its result is not looked at.
  std::memset(&info, 0, sizeof info);
  info.flags = record.flags;
  info.entry_count = 1;
  FillLensIds(record);
  // Generation 0 leaves the choice to the dictionary flags, so a record with either extender flag
  // gives kExtenderPresent. Generation 1 gives kExtenderThirdGeneration whatever the flags say,
  // and 2 or more gives kExtenderNone.
  switch (fields_.extender_generation) {
    case 0:
      info.extender_kind = (record.flags & (kLensFlagExtender2x | kLensFlagExtender14x)) != 0 ? kExtenderPresent
                                                                                              : kExtenderNone;
      break;
    case 1: info.extender_kind = kExtenderThirdGeneration; break;
    default: info.extender_kind = kExtenderNone; break;
  }
  FormatLensName(record, sizeof info.display_name, info.display_name);
}

void CDaxLensData::FillLensIds(const LensDictionaryRecord& record) {
  LensInfoRecord& info = fields_.info;
  // A data code beyond 16 bits (a store file is outside input) must not
  // spill into the lens id half.
  info.lens_id_data_code = (record.lens_id << 16) | (record.data_code & 0xFFFF);
  info.wide_end_variant = record.wide_end;
  if (record.lens_id == quvax::catalogue::kVariantLensId && record.wide_end == kVariantWideEnd) {
    info.wide_end_variant |= kVariantBit;
  }
}

DaxResult CDaxLensData::GetPropertyData(std::uint32_t id, std::int32_t, std::uint32_t size, void* data) {
  if (data == nullptr) return kErrInvalidParameter;
  // Every value is checked against the caller's room, not only the name:
  // hosts reach these through the master list with their own buffer sizes.
  switch (id) {
    case kPropLensId: return WriteValue(fields_.lens_id, size, data);
    case kPropDataVersion: return WriteValue(fields_.data_version, size, data);
    case kPropTeleEnd: return WriteValue(fields_.tele_end, size, data);
    case kPropWideEnd: return WriteValue(fields_.wide_end, size, data);
    case kPropHeaderWord4: return WriteValue(fields_.header_word4, size, data);
    // Bytes 16 and 17 are widened, so the caller needs 2 bytes of room for them, while the
    // correction and extender values below take 1.
    case kPropHeaderByte16: return WriteValue(static_cast<std::uint16_t>(fields_.header_byte16), size, data);
    case kPropHeaderByte17: return WriteValue(static_cast<std::uint16_t>(fields_.header_byte17), size, data);
    case kPropCorrectionOn: return WriteValue(fields_.correction_on, size, data);
    case kPropCorrectionAvailable: return WriteValue(fields_.correction_available, size, data);
    case kPropExtenderGeneration: return WriteValue(fields_.extender_generation, size, data);
    case kPropLensInfo: return WriteValue(fields_.info, size, data);
    case kPropModelName: {
      const LensRecordList& dictionary = LensDictionaryRecords();
      if (fields_.dictionary_index < 0 || static_cast<std::size_t>(fields_.dictionary_index) >= dictionary.size()) {
        return kErrNotReady;
      }
      const char* name = dictionary[static_cast<std::size_t>(fields_.dictionary_index)].name;
      const std::size_t length = strnlen(name, sizeof(LensDictionaryRecord::name));
      // The terminating NUL counts as well: a name of 10 characters needs 11 bytes. Nothing is
      // written when it does not fit.
      if (length + 1 > size) return kErrBufferTooSmall;
      std::memcpy(data, name, length);
      static_cast<char*>(data)[length] = '\0';
      return kDaxOk;
    }
    default: return kErrPropertyNotAvailable;
  }
}

DaxResult CDaxLensData::SetPropertyData(std::uint32_t, std::int32_t, std::uint32_t, const void*) {
  return kErrNotSupported;
}

DaxResult CDaxLensData::FormatLensName(LensDictionaryRecord record, std::uint32_t size, char* buffer) {
  if (buffer == nullptr) return kErrInvalidParameter;
  const std::size_t length = strnlen(record.name, sizeof record.name);
  // A short buffer answers kErrInvalidParameter here, where the model name property answers
  // kErrBufferTooSmall.
  if (length + 1 > size) return kErrInvalidParameter;
  std::memcpy(buffer, record.name, length);
  buffer[length] = '\0';
  return kDaxOk;
}

DaxResult CDaxLensData::ParseRecord() { return kErrNotSupported; }

DaxResult CDaxLensData::GetLensPropertySize(std::uint32_t, std::uint32_t, std::uint32_t*, std::uint32_t*) {
  return kErrNotSupported;
}

bool CDaxLensData::IsCorrectionOn(std::uint32_t mask) {
  // With available 0x03 and mask 1, m is 1 and bit 0 of correction_on decides. With mask 0, m is 0
  // and the answer is true only when correction_on is 0.
  const std::uint32_t m = fields_.correction_available & mask & 0xFF;
  if (m == 0) return fields_.correction_on == 0;
  // m is non-zero and below 0x100 here, so the shift meets a set bit before deciding runs down to
  // 0.
  std::uint32_t deciding = 0x80;
  while ((m & deciding) == 0) deciding >>= 1;
  // The masked on-bit is compared with the value 1, so only the lowest
  // correction can count as on; the camera masks in use (1 and 0) make this
  // the plain rule, and stored camera answers depend on it as it is.
  return (fields_.correction_on & deciding) == 1;
}

bool CDaxLensData::IsAvailable() { return true; }

DaxLensDataFields CDaxLensData::GetBaseData() { return fields_; }
