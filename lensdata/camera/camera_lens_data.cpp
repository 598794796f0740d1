/*
 * Loads a camera's lens block into an object, finds the lens in the dictionary and gives its name
 * with the extender suffix. Load and LoadHeader read first and call Identify last; the reads clear
 * named_, and Identify sets it once the lens info is filled. The model name is built on request
 * from the dictionary index that Identify stored. The 3900 form changes how the name ends and
 * which parts the reads take. Objects can also be linked into a chain in which each owns the next.
 */
#include "lensdata/camera/camera_lens_data.h"

#include <cstring>

#include "framework/byte_order.h"
#include "lensdata/master/master_file.h"

namespace {

// The record's model name (bounded by its field) and the suffix; 96 and
// nothing written when they do not fit size bytes with their NUL.
DaxResult WriteSuffixedName(const LensDictionaryRecord& record, const char* suffix, std::uint32_t size, char* buffer) {
  if (buffer == nullptr) return kErrInvalidParameter;
  // A name that fills its field has no NUL, so the field bounds the length. The test below counts
  // the NUL: 20 characters with " +1.4x" need 27 bytes.
  const std::size_t name = strnlen(record.name, sizeof record.name);
  const std::size_t extra = std::strlen(suffix);
  if (name + extra + 1 > size) return kErrInvalidParameter;
  std::memcpy(buffer, record.name, name);
  std::memcpy(buffer + name, suffix, extra);
  buffer[name + extra] = '\0';
  return kDaxOk;
}

bool Has(const LensDictionaryRecord& record, std::uint32_t flag) { return (record.flags & flag) != 0; }

template <typename T>
DaxResult CopyValue(const T& value, std::uint32_t size, void* data) {
  // A buffer larger than the value is accepted and its rest left alone; a smaller one gets
  // nothing.
  if (size < sizeof value) return kErrBufferTooSmall;
  std::memcpy(data, &value, sizeof value);
  return kDaxOk;
}

}  // namespace

// Each move takes the follower out before the old member is destroyed, so that member's destructor
// finds next_ empty and the call depth does not grow with the chain.
CDaxLensCameraData::~CDaxLensCameraData() {
  // The chain is freed member by member, never by deep recursion.
  std::unique_ptr<CDaxLensCameraData> next = std::move(next_);
  while (next != nullptr) next = std::move(next->next_);
}

DaxResult CDaxLensCameraData::GetPropertyData(std::uint32_t id, std::int32_t, std::uint32_t size, void* data) {
  if (data == nullptr) return kErrInvalidParameter;
  switch (id) {
    case kPropModelName: {
      const LensRecordList& dictionary = LensDictionaryRecords();
      const std::int32_t index = GetDictionaryIndex();
      // After a failed Identify the index is negative and there is no name to give; the sign is
      // tested before the cast, which would turn -1 into a huge index.
      if (index < 0 || static_cast<std::size_t>(index) >= dictionary.size()) return kErrNotReady;
      return FormatLensName(dictionary[static_cast<std::size_t>(index)], size, static_cast<char*>(data));
    }
    case kPropLensInfo: return CopyValue(fields_.info, size, data);
    case kPropExtenderGeneration: return CopyValue(fields_.extender_generation, size, data);
    default: return kErrPropertyNotAvailable;
  }
}

DaxResult CDaxLensCameraData::SetPropertyData(std::uint32_t, std::int32_t, std::uint32_t, const void*) {
  return kErrPropertyNotAvailable;
}

DaxResult CDaxLensCameraData::GetLensPropertySize(std::uint32_t, std::uint32_t, std::uint32_t*, std::uint32_t*) {
  return kDaxOk;
}

CDaxLensCameraData* CDaxLensCameraData::GetNext() { return next_.get(); }

// On success the chain owns the object and the followers it brings; on failure the caller still
// owns it. A member linked twice would be freed twice and a ring would have no end, so both walks
// run before anything is linked.
DaxResult CDaxLensCameraData::AppendNext(CDaxLensCameraData* object) {
  if (object == nullptr || object == this) return kErrInvalidParameter;
  CDaxLensCameraData* last = this;
  for (CDaxLensCameraData* member = next_.get(); member != nullptr; member = member->next_.get()) {
    if (member == object) return kErrInvalidParameter;
    last = member;
  }
  // An object that heads a chain of its own must not bring this one in.
  for (CDaxLensCameraData* member = object->next_.get(); member != nullptr; member = member->next_.get()) {
    if (member == this) return kErrInvalidParameter;
  }
  last->next_.reset(object);
  return kDaxOk;
}

DaxResult CDaxLensCameraData3500::FormatLensName(LensDictionaryRecord record, std::uint32_t size, char* buffer) {
  // The 1.4x flag is tested first and wins when a record carries both.
  const char* suffix = Has(record, kLensFlagExtender14x) ? " +1.4x" : Has(record, kLensFlagExtender2x) ? " +2.0x" : "";
  return WriteSuffixedName(record, suffix, size, buffer);
}

// The size leaves out the 32-byte header: a block of 880 bytes gives 848.
DaxResult CDaxLensCameraData3500::GetLensPropertySize(std::uint32_t id, std::uint32_t, std::uint32_t* type,
                                                      std::uint32_t* size) {
  if (id != kPropCameraLensTables) return kErrNotSupported;
  if (type == nullptr || size == nullptr) return kErrInvalidParameter;
  *type = kPropertyTypeBlock;
  *size = LensBlockSize() - kCameraLensHeaderSize;
  return kDaxOk;
}

DaxResult CDaxLensCameraData3500::ReadHeaderFields(const std::uint8_t* source, std::uint64_t size,
                                                   std::uint32_t order, bool extender_generation) {
  if (source == nullptr || size < kCameraLensHeaderSize) return kErrInvalidParameter;
  ByteReader in(source, kCameraLensHeaderSize, SelectorByteOrder(order));
  LensDataHeaderFields header;
  ReadLensDataHeader(&in, &header);
  TakeHeaderValues(header, order, extender_generation);
  // The new header may belong to another lens, so the next Identify must not take its short way
  // with the old name.
  named_ = false;
  return kDaxOk;
}

DaxResult CDaxLensCameraData3500::ReadHeader(const std::uint8_t* source, std::uint64_t size, std::uint32_t order) {
  return ReadHeaderFields(source, size, order, false);
}

DaxResult CDaxLensCameraData3500::ReadBlock(const std::uint8_t* source, std::uint64_t size, std::uint32_t order,
                                            bool has_3900_tables) {
  if (source == nullptr || size < LensBlockSize()) return kErrInvalidParameter;
  ByteReader in(source, LensBlockSize(), SelectorByteOrder(order));
  // The answer is not needed, since the size was tested above; this holds as long as
  // LensBlockSize() covers the form that has_3900_tables chooses.
  ReadCameraLensBlock(&in, has_3900_tables, &block_);
  named_ = false;
  // The header as ReadHeader of the object's form takes it (the 3900 form
  // also its extender generation).
  TakeHeaderValues(block_.header, order, has_3900_tables);
  return kDaxOk;
}

DaxResult CDaxLensCameraData3500::ReadBody(const std::uint8_t* source, std::uint64_t size, std::uint32_t order) {
  return ReadBlock(source, size, order, false);
}

DaxResult CDaxLensCameraData3500::Load(const std::uint8_t* source, std::uint64_t size, std::uint32_t order,
                                       std::uint16_t lens_id, const DictionaryLookup* lookup) {
  // No block is no lens: a null source is refused, never taken as one read.
  if (source == nullptr) return kErrInvalidParameter;
  const DaxResult body = ReadBody(source, size, order);
  if (body != kDaxOk) return body;
  return Identify(lens_id, lookup);
}

DaxResult CDaxLensCameraData3500::LoadHeader(const std::uint8_t* source, std::uint64_t size, std::uint32_t order,
                                             std::uint16_t lens_id, const DictionaryLookup* lookup) {
  // The whole block must be present although only its 32 header bytes are read; this path does not
  // read the tables.
  if (source == nullptr || size < LensBlockSize()) return kErrInvalidParameter;
  const DaxResult header = ReadHeader(source, size, order);
  if (header != kDaxOk) return header;
  return Identify(lens_id, lookup);
}

DaxResult CDaxLensCameraData3500::Identify(std::uint16_t lens_id, const DictionaryLookup* lookup) {
  // The entry names the lens; a 3500 block's own id word is 0.
  fields_.lens_id = lens_id;
  const std::int32_t found = FindDictionaryIndex(lookup);
  const LensRecordList& dictionary = LensDictionaryRecords();
  // The old index must be fetched before it is overwritten below, and counts only while named_
  // says the info was filled from it.
  const std::int32_t previous = named_ ? GetDictionaryIndex() : -1;
  // A miss is stored too, so a later request for the model name is refused and not answered with
  // the previous lens.
  SetDictionaryIndex(found);
  named_ = false;
  if (found < 0) return kErrLensNotInDictionary;
  // Another id of the lens this block was just named for: a record of the
  // same name and flags names it alike, so only its id words change.
  const LensDictionaryRecord& record = dictionary[static_cast<std::size_t>(found)];
  if (previous >= 0 && static_cast<std::size_t>(previous) < dictionary.size()) {
    const LensDictionaryRecord& before = dictionary[static_cast<std::size_t>(previous)];
    // The whole name field is compared, bytes after the NUL included; a difference there only
    // leads to the full fill below.
    if (before.flags == record.flags && std::memcmp(before.name, record.name, sizeof record.name) == 0) {
      FillLensIds(record);
      named_ = true;
      return kDaxOk;
    }
  }
  FillLensInfo();
  named_ = true;
  return kDaxOk;
}

CDaxLensCameraData3900::CDaxLensCameraData3900(bool plus_2_0x) : plus_2_0x_(plus_2_0x) {}

// The extender kind comes from the lens info and not from the record, so the info must hold it
// before a name is asked for. A 2x record gives " +2x III" for the third generation; otherwise
// plus_2_0x_ chooses between " +2.0x" and " +2x". The 1.4x names do not depend on that flag.
DaxResult CDaxLensCameraData3900::FormatLensName(LensDictionaryRecord record, std::uint32_t size, char* buffer) {
  const bool third = fields_.info.extender_kind == kExtenderThirdGeneration;
  const char* suffix = "";
  if (Has(record, kLensFlagExtender14x)) {
    suffix = third ? " +1.4x III" : " +1.4x";
  } else if (Has(record, kLensFlagExtender2x)) {
    suffix = third ? " +2x III" : plus_2_0x_ ? " +2.0x" : " +2x";
  }
  return WriteSuffixedName(record, suffix, size, buffer);
}

DaxResult CDaxLensCameraData3900::ReadHeader(const std::uint8_t* source, std::uint64_t size, std::uint32_t order) {
  return ReadHeaderFields(source, size, order, true);
}

// Passing true adds the distortion and chromatic tables and also takes the extender generation, as
// ReadHeader does for a header alone.
DaxResult CDaxLensCameraData3900::ReadBody(const std::uint8_t* source, std::uint64_t size, std::uint32_t order) {
  return ReadBlock(source, size, order, true);
}
