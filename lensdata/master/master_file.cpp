/*
 * Converts between master images and their structs, and works out from the header's size words
 * where the records lie. A record is read as its 32-byte header plus five parts, each at a fixed
 * offset behind word 8, whatever the size words say. The size words count in the layout's extent
 * and in the writer, which skips a part declared at another size; a caller of ReadMasterRecord has
 * to do that sorting itself. Bounds come from MasterRecordLayout, which has to be built from the
 * header before a record is located.
 */
#include "lensdata/master/master_file.h"

#include <algorithm>
#include <cstring>

namespace {

// Images larger than this are not made: readers take no file beyond 2 GiB.
constexpr std::uint64_t kMaxImageSize = 0x7FFFFFFF;

}  // namespace

std::uint32_t MasterFileHeader::Stride() const {
  // The standard header gives 32 + 832 + 16 + 224 + 1600 + 48 = 2752.
  std::uint32_t stride = header_size();
  for (std::size_t part = 0; part < kMasterPartCount; ++part) stride += part_size(part);
  return stride;
}

bool MasterFileHeader::HasFixedPartSizes() const {
  for (std::size_t part = 0; part < kMasterPartCount; ++part) {
    if (part_size(part) != kMasterPartSizes[part]) return false;
  }
  return true;
}

MasterFileHeader StandardMasterHeader(std::uint16_t version, std::uint16_t record_count) {
  MasterFileHeader header{};
  header.words[kMasterWordVersion] = version;
  header.words[kMasterWordRecordCount] = record_count;
  header.words[kMasterWordFirstRecord] = kMasterHeaderSize;
  header.words[kMasterWordHeaderSize] = kLensDataHeaderSize;
  for (std::size_t part = 0; part < kMasterPartCount; ++part) {
    header.words[kMasterWordPartSizes + part] = kMasterPartSizes[part];
  }
  return header;
}

bool ReadMasterFileHeader(const std::uint8_t* data, std::uint64_t size, MasterFileHeader* out) {
  ByteReader reader(data, size, kBigEndian);
  return reader.U16s(out->words, kMasterHeaderWords);
}

void WriteMasterFileHeader(const MasterFileHeader& header, std::vector<std::uint8_t>* out) {
  ByteWriter(out, kBigEndian).U16s(header.words, kMasterHeaderWords);
}

std::uint32_t SelectorByteOrder(std::uint32_t selector) {
  return selector == kLittleEndian || selector == kAsStored ? kLittleEndian : kBigEndian;
}

bool ReadLensDataHeader(ByteReader* reader, LensDataHeaderFields* out) {
  std::uint16_t words[8];
  std::uint8_t bytes[16];
  // Reads into locals first, so a header cut off after its eight words still comes out all zero
  // instead of half filled.
  const bool read = reader->U16s(words, 8) && reader->Bytes(bytes, sizeof bytes);
  if (!read) {
    *out = LensDataHeaderFields{};
    return false;
  }
  out->lens_id = words[0];
  out->data_version = words[1];
  out->first_focal = words[2];
  out->second_focal = words[3];
  out->word4 = words[4];
  out->word5 = words[5];
  out->lens_id_high = words[6];
  out->word7 = words[7];
  out->byte16 = bytes[0];
  out->byte17 = bytes[1];
  out->correction_available = bytes[2];
  out->correction_on = bytes[3];
  out->extender_generation = bytes[4];
  std::memcpy(out->reserved, bytes + 5, sizeof out->reserved);
  return true;
}

// Mirror of ReadLensDataHeader: 16 bytes of words, 5 named bytes and 11 reserved make 32. Going
// through the writer, not a plain copy of the struct, puts the words in its byte order.
void WriteLensDataHeader(ByteWriter* writer, const LensDataHeaderFields& header) {
  const std::uint16_t words[8] = {header.lens_id, header.data_version, header.first_focal, header.second_focal,
                                  header.word4,   header.word5,        header.lens_id_high, header.word7};
  writer->U16s(words, 8);
  const std::uint8_t bytes[5] = {header.byte16, header.byte17, header.correction_available, header.correction_on,
                                 header.extender_generation};
  writer->Bytes(bytes, sizeof bytes);
  writer->Bytes(header.reserved, sizeof header.reserved);
}

FocalEnds FocalEndsOf(const LensDataHeaderFields& header) {
  FocalEnds ends{std::max(header.first_focal, header.second_focal), std::min(header.first_focal, header.second_focal)};
  // Stored words 200 and 70 give tele 200, wide 70; 50 and 0 give 50 for both. Storing that result
  // with SetFocalEnds writes 50 twice, not the original 0.
  if (ends.wide == 0) ends.wide = ends.tele;
  return ends;
}

void SetFocalEnds(LensDataHeaderFields* header, FocalEnds ends, FocalOrder order) {
  header->first_focal = order == FocalOrder::kTeleFirst ? ends.tele : ends.wide;
  header->second_focal = order == FocalOrder::kTeleFirst ? ends.wide : ends.tele;
}

bool ReadMasterPart(ByteReader* reader, MasterPart part, MasterTables* tables) {
  switch (part) {
    case kPartIllumination: return reader->U16s(tables->illumination, kIlluminationValues);
    case kPartOpenFNumber: return reader->U32s(tables->open_fnumber, kOpenFNumberValues);
    case kPartDistortion: return reader->U16s(tables->distortion, kDistortionValues);
    case kPartChromatic: return reader->U16s(tables->chromatic, kChromaticValues);
    // Taken as bytes, so the reader's byte order does not touch this part.
    case kPartColorBlur: return reader->Bytes(tables->color_blur, kColorBlurBytes);
    default: return false;
  }
}

void WriteMasterPart(ByteWriter* writer, MasterPart part, const MasterTables& tables) {
  switch (part) {
    case kPartIllumination: writer->U16s(tables.illumination, kIlluminationValues); break;
    case kPartOpenFNumber: writer->U32s(tables.open_fnumber, kOpenFNumberValues); break;
    case kPartDistortion: writer->U16s(tables.distortion, kDistortionValues); break;
    case kPartChromatic: writer->U16s(tables.chromatic, kChromaticValues); break;
    case kPartColorBlur: writer->Bytes(tables.color_blur, kColorBlurBytes); break;
    default: break;
  }
}

MasterRecordLayout MasterRecordLayout::Of(const MasterFileHeader& header) {
  MasterRecordLayout layout;
  layout.first = header.first_record();
  layout.stride = header.Stride();
  layout.count = header.record_count();
  layout.header_size = header.header_size();
  // The extent can exceed the stride: with word 8 = 32, the open F-number part at 16 and the other
  // sizes 0, the stride is 48 but that part ends at 32 + 832 + 16 = 880.
  std::uint64_t extent = std::max<std::uint64_t>(kLensDataHeaderSize, layout.stride);
  for (std::size_t part = 0; part < kMasterPartCount; ++part) {
    if (header.part_size(part) != kMasterPartSizes[part]) continue;
    extent = std::max<std::uint64_t>(extent, std::uint64_t{header.header_size()} + kMasterPartOffsets[part] +
                                                 kMasterPartSizes[part]);
  }
  layout.extent = extent;
  return layout;
}

bool MasterRecordLayout::Fits(std::uint32_t index, std::uint64_t size) const {
  // Every term is below 2^41, so the sum cannot wrap.
  return RecordOffset(index) + extent <= size;
}

std::uint32_t MasterRecordLayout::FittingCount(std::uint64_t size) const {
  // The first record must fit before the subtraction below, which would otherwise wrap.
  if (count == 0 || !Fits(0, size)) return 0;
  // With stride 0 all records lie at the same place, so they fit if the first does; this also
  // keeps the division from dividing by zero.
  if (stride == 0) return count;
  // Standard layout, 6000 bytes: (6000 - 48 - 2752) / 2752 = 1, so two records fit, the second
  // ending at 5552.
  const std::uint64_t beyond_first = (size - first - extent) / stride;  // records after the first that fit
  return static_cast<std::uint32_t>(std::min<std::uint64_t>(count, beyond_first + 1));
}

bool ReadMasterTables(ByteReader* reader, std::uint16_t header_size, MasterTables* out) {
  // Taken once, from the record's start: header_size counts from there, not from the end of the
  // 32-byte header.
  const std::uint64_t parts = reader->position() + header_size;
  bool whole = reader->ok();
  for (std::size_t part = 0; part < kMasterPartCount; ++part) {
    // A part that does not fit is left zero (a failed read clears it).
    ByteReader at(*reader);
    at.Seek(parts + kMasterPartOffsets[part]);
    // The read stands before the && so that it runs even after an earlier part has failed; the
    // other way round, the later parts would be left unwritten.
    whole = ReadMasterPart(&at, static_cast<MasterPart>(part), out) && whole;
  }
  // Past the record's last part, or failed when it did not fit.
  reader->Seek(whole ? parts + kMasterPartsSize : reader->size() + 1);
  return whole;
}

bool ReadMasterRecord(ByteReader* reader, std::uint16_t header_size, MasterRecordData* out) {
  // A copy reads the header, so the caller's reader is still at the record's start when the tables
  // are located from it.
  ByteReader header(*reader);
  const bool read = ReadLensDataHeader(&header, &out->header);
  // Runs even when the header failed, so all of out is written; callers pass it uninitialised.
  const bool tables = ReadMasterTables(reader, header_size, &out->tables);
  if (!read) reader->Seek(reader->size() + 1);
  return read && tables;
}

bool ReadMasterImageRecord(const std::uint8_t* image, std::uint64_t size, const MasterRecordLayout& layout,
                           std::uint32_t index, MasterRecordData* out) {
  if (index >= layout.count || !layout.Fits(index, size)) return false;
  ByteReader reader(image, size, kBigEndian);
  return reader.Seek(layout.RecordOffset(index)) && ReadMasterRecord(&reader, layout.header_size, out);
}

std::vector<std::uint8_t> WriteMasterImage(const MasterFileHeader& header, const std::vector<MasterRecordData>& records) {
  const MasterRecordLayout layout = MasterRecordLayout::Of(header);
  std::uint64_t end = std::max<std::uint64_t>(kMasterHeaderSize, layout.first);
  // Declared records count even when not supplied: a standard header with count 3 and two records
  // gives 48 + 3 x 2752 = 8304 bytes, the last 2752 zero.
  if (layout.count != 0) end = std::max(end, layout.RecordOffset(layout.count - 1) + layout.extent);
  if (!records.empty()) {
    end = std::max(end, layout.RecordOffset(static_cast<std::uint32_t>(records.size() - 1)) + layout.extent);
  }
  // Checked before anything is allocated; an image too large comes back empty. An index cut to 32
  // bits above is dropped here too.
  if (records.size() > 0xFFFFFFFFu || end > kMaxImageSize) return {};

  std::vector<std::uint8_t> image;
  WriteMasterFileHeader(header, &image);
  // end is at least 48, so this never cuts the header just written; it adds zeros, which remain
  // wherever no part is laid.
  image.resize(static_cast<std::size_t>(end), 0);
  std::vector<std::uint8_t> piece;
  for (std::size_t i = 0; i < records.size(); ++i) {
    const std::uint64_t start = layout.RecordOffset(static_cast<std::uint32_t>(i));
    piece.clear();
    ByteWriter writer(&piece, kBigEndian);
    WriteLensDataHeader(&writer, records[i].header);
    // Stays inside the image: end covers the last record's extent, and the extent covers these 32
    // bytes and each part copied below.
    std::memcpy(image.data() + start, piece.data(), piece.size());
    for (std::size_t part = 0; part < kMasterPartCount; ++part) {
      if (header.part_size(part) != kMasterPartSizes[part]) continue;
      // Emptied for each part, or the copy below would also lay down the bytes of the piece before
      // it.
      piece.clear();
      WriteMasterPart(&writer, static_cast<MasterPart>(part), records[i].tables);
      std::memcpy(image.data() + start + header.header_size() + kMasterPartOffsets[part], piece.data(), piece.size());
    }
  }
  return image;
}
