/*
 * Turns a master image into plain records and puts them in the order of the lens lists. The
 * master's Read takes the 48-byte header, works out from its size words how many records fit, and
 * lets each record read itself through the shared reader of the format. The dictionary entries are
 * not filled here, yet SortLensList orders by them and flags repeats from their names, so they
 * must be set before it is called. Correction blocks sit behind a pointer that stays null while a
 * record has none.
 */
#include "lensdata/master/master_correction.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "framework/byte_order.h"
#include "lensdata/dictionary/lens_list_store.h"
#include "lensdata/master/master_file.h"
#include "resources/catalogue.h"

namespace {

// The newer mount's adapters sort after every other category: their
// category is compared as 0x8000.
constexpr std::uint32_t kAdapterCategory = 0x80;
constexpr std::uint32_t kLastCategory = 0x8000;

// The overloads let the one template body below pick the 16-bit or 32-bit call from the type of
// its values.
void WriteNumbers(SpanWriter* writer, const std::uint16_t* values, std::size_t count) { writer->U16s(values, count); }
void WriteNumbers(SpanWriter* writer, const std::uint32_t* values, std::size_t count) { writer->U32s(values, count); }

bool ReadNumbers(ByteReader* reader, std::uint16_t* values, std::size_t count) { return reader->U16s(values, count); }
bool ReadNumbers(ByteReader* reader, std::uint32_t* values, std::size_t count) { return reader->U32s(values, count); }

}  // namespace

template <typename Value, std::size_t Count>
DaxResult DaxValueBlock<Value, Count>::Read(const void* source, std::uint32_t size, std::uint32_t order) {
  ByteReader reader(source, size, SelectorByteOrder(order));
  return ReadNumbers(&reader, values, Count) ? kDaxOk : kErrReadFailed;
}

template <typename Value, std::size_t Count>
DaxResult DaxValueBlock<Value, Count>::Get(void* destination, std::uint32_t size) const {
  // A larger destination is accepted; kSize bytes are written and the rest is left alone.
  if (destination == nullptr || size < kSize) return kErrBufferTooSmall;
  // In place: a lens block of the camera image takes four of these per record.
  SpanWriter writer(destination, kSize, kLittleEndian);
  WriteNumbers(&writer, values, Count);
  return kDaxOk;
}

// The template bodies are visible in this file alone, so each width and count the header derives a
// class from needs its line here, or the program does not link. 416 values of 16 bits make the
// 832-byte illumination block.
template class DaxValueBlock<std::uint16_t, 416>;
template class DaxValueBlock<std::uint32_t, 4>;
template class DaxValueBlock<std::uint16_t, 112>;
template class DaxValueBlock<std::uint16_t, 800>;

DaxResult CTblFileContainerHeader::Read(const void* source, std::uint32_t size, std::uint32_t order) {
  ByteReader reader(source, size, SelectorByteOrder(order));
  return reader.U16s(words, 24) ? kDaxOk : kErrReadFailed;
}

DaxResult DaxLensDataHeader::Read(const void* source, std::uint32_t size, std::uint32_t order) {
  ByteReader reader(source, size, SelectorByteOrder(order));
  // This result needs no check: a source too short for the 16 bytes of words is also too short for
  // the 16 bytes read next, so the second answer covers both.
  reader.U16s(values, 8);
  return reader.Bytes(bytes, sizeof bytes) ? kDaxOk : kErrReadFailed;
}

DaxResult DaxColorBlur::Read(const void* source, std::uint32_t size, std::uint32_t order) {
  ByteReader reader(source, size, SelectorByteOrder(order));
  reader.Bytes(bytes, sizeof bytes);
  return reader.U16s(values, 8) ? kDaxOk : kErrReadFailed;
}

DaxResult DaxColorBlur::Get(void* destination, std::uint32_t size) const {
  if (destination == nullptr || size < kSize) return kErrBufferTooSmall;
  SpanWriter writer(destination, kSize, kLittleEndian);
  writer.Bytes(bytes, sizeof bytes);
  WriteNumbers(&writer, values, 8);
  return kDaxOk;
}

// Copies the blocks themselves, so two records never share them; a record without blocks gives a
// copy without blocks and costs no allocation.
DaxLensCorrectionData::DaxLensCorrectionData(const DaxLensCorrectionData& other)
    : header(other.header),
      dictionary(other.dictionary),
      camera_file_name(other.camera_file_name),
      camera_status(other.camera_status),
      duplicate(other.duplicate),
      tables_(other.tables_ ? std::make_unique<DaxCorrectionTables>(*other.tables_) : nullptr) {}

DaxLensCorrectionData& DaxLensCorrectionData::operator=(const DaxLensCorrectionData& other) {
  // The copy is made first and then moved in, so a failed allocation leaves this record as it was.
  if (this != &other) *this = DaxLensCorrectionData(other);
  return *this;
}

DaxCorrectionTables& DaxLensCorrectionData::MutableTables() {
  // The blocks live on the heap, so a reference to them outlasts a move of the record, as when the
  // vector grows.
  if (!tables_) tables_ = std::make_unique<DaxCorrectionTables>();
  return *tables_;
}

const DaxCorrectionTables& DaxLensCorrectionData::ZeroTables() {
  static const DaxCorrectionTables zero;
  return zero;
}

std::string DaxLensCorrectionData::DisplayName() const {
  return std::string(dictionary.name, strnlen(dictionary.name, sizeof dictionary.name));
}

DaxResult DaxLensCorrectionData::Read(const CTblFileContainerHeader& container, const std::uint8_t* p,
                                      std::uint64_t available, std::uint32_t, std::uint32_t) {
  // The image's own order, whatever the caller asks for.
  ByteReader reader(p, available, kBigEndian);
  MasterRecordData data;  // every byte written: what does not fit is zero
  const std::uint16_t header_size = container.words[kMasterWordHeaderSize];
  ReadMasterRecord(&reader, header_size, &data);
  const LensDataHeaderFields& h = data.header;
  const std::uint16_t values[8] = {h.lens_id, h.data_version, h.first_focal, h.second_focal,
                                   h.word4,   h.word5,        h.lens_id_high, h.word7};
  std::memcpy(header.values, values, sizeof values);
  const std::uint8_t stored[16] = {h.byte16, h.byte17, h.correction_available, h.correction_on, h.extender_generation};
  // Five named bytes, then the 11 reserved ones from byte 5, fill the 16 in stored order.
  std::memcpy(header.bytes, stored, 5);
  std::memcpy(header.bytes + 5, h.reserved, sizeof h.reserved);
  // A block whose declared size is not its own stays zero.
  auto declared = [&](MasterPart part) { return container.words[kMasterWordPartSizes + part] == kMasterPartSizes[part]; };
  const MasterTables& t = data.tables;
  DaxCorrectionTables& tables = MutableTables();
  if (declared(kPartIllumination)) std::memcpy(tables.illumination.values, t.illumination, sizeof t.illumination);
  if (declared(kPartOpenFNumber)) std::memcpy(tables.open_fnumber.values, t.open_fnumber, sizeof t.open_fnumber);
  if (declared(kPartDistortion)) std::memcpy(tables.distortion.values, t.distortion, sizeof t.distortion);
  if (declared(kPartChromatic)) std::memcpy(tables.chromatic.values, t.chromatic, sizeof t.chromatic);
  // The other blocks are already in host order and are copied. This one was kept as raw image
  // bytes, so its eight values still have to be turned from big-endian.
  if (declared(kPartColorBlur)) tables.color_blur.Read(t.color_blur, sizeof t.color_blur, kBigEndian);
  return kDaxOk;
}

DaxResult DaxAberrationCorrectionMaster::Read(const void* data, std::uint32_t size) {
  const auto* image = static_cast<const std::uint8_t*>(data);
  MasterFileHeader file_header{};
  if (!ReadMasterFileHeader(image, size, &file_header)) return kDaxOk;
  std::memcpy(header.words, file_header.words, sizeof header.words);
  MasterRecordLayout layout = MasterRecordLayout::Of(file_header);
  // This view sums the size words in 16 bits.
  layout.stride &= 0xFFFF;
  // A record needs only the bytes read of it: the 32-byte header and each
  // block declared at its own size (a block declared otherwise is not read,
  // whatever room the stride gives it).
  layout.extent = kLensDataHeaderSize;
  for (std::size_t part = 0; part < kMasterPartCount; ++part) {
    if (file_header.part_size(part) != kMasterPartSizes[part]) continue;
    // Offsets are fixed even when earlier blocks are not declared: with word 8 = 32 and just the
    // open F-number block at its own size, the extent is 32 + 832 + 16 = 880.
    layout.extent = std::max<std::uint64_t>(layout.extent, std::uint64_t{file_header.header_size()} +
                                                               kMasterPartOffsets[part] + kMasterPartSizes[part]);
  }
  const std::uint32_t count = layout.FittingCount(size);
  records.reserve(records.size() + count);
  for (std::uint32_t i = 0; i < count; ++i) {
    const std::uint64_t offset = layout.RecordOffset(i);
    records.emplace_back();
    // The subtraction cannot wrap, because FittingCount has shown that offset plus extent lies
    // within size. The record gets all the data up to the end, not just its stride, since its
    // blocks may lie beyond the stride.
    records.back().Read(header, image + offset, size - offset, static_cast<std::uint32_t>(layout.stride), kBigEndian);
  }
  return kDaxOk;
}

void DaxAberrationCorrectionMaster::SortLensList() {
  // The order looks at the entries with the adapters' category raised, so
  // the records' own flags never change: copies of the adapters' entries
  // alone, the others seen where they are.
  std::size_t adapters = 0;
  for (const DaxLensCorrectionData& record : records) adapters += (record.dictionary.flags & kAdapterCategory) != 0;
  std::vector<LensDictionaryRecord> raised;
  // The room must be reserved in full: sorted keeps pointers into raised, and a reallocation would
  // leave them dangling.
  raised.reserve(adapters);
  std::vector<const LensDictionaryRecord*> sorted;
  sorted.reserve(records.size());
  for (const DaxLensCorrectionData& record : records) {
    if ((record.dictionary.flags & kAdapterCategory) == 0) {
      sorted.push_back(&record.dictionary);
      continue;
    }
    raised.push_back(record.dictionary);
    raised.back().flags = (raised.back().flags & ~kAdapterCategory) | kLastCategory;
    sorted.push_back(&raised.back());
  }
  // sorted holds one pointer per record, at the record's own index. The order is worked out before
  // the records move; afterwards the pointers no longer match their records.
  MoveIntoLensOrder(&records, SortedLensOrder(sorted));

  std::string_view previous;
  for (DaxLensCorrectionData& record : records) {
    const std::string_view name(record.dictionary.name, strnlen(record.dictionary.name, sizeof record.dictionary.name));
    // Compares neighbours, so it depends on the sort: names A, A, B, A give 0, 1, 0, 0. The first
    // record is compared with an empty name.
    record.duplicate = name == previous || IsAlwaysDuplicateLens(record.dictionary.lens_id) ? 1 : 0;
    previous = name;
  }
}

// Takes the flags as they stand, without the raised adapter category that SortLensList uses, so
// the two can place an adapter differently.
bool LessLensCorrectionData(const DaxLensCorrectionData& a, const DaxLensCorrectionData& b) {
  return LessLensDictionaryRecord(a.dictionary, b.dictionary);
}

bool IsAlwaysDuplicateLens(std::uint32_t lens_id) {
  for (const std::uint32_t id : quvax::catalogue::kAlwaysDuplicateLensIds) {
    if (id == lens_id) return true;
  }
  return false;
}
