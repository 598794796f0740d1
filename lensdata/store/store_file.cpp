/*
 * Converts lens records to and from the store file, a header followed by a scrambled body of
 * fixed-size records, and prints a master data image as text. Scrambling is its own inverse, so
 * the same call serves reading and writing. Its key position depends on the full body length,
 * which is why both readers pass that length even when they decode fewer bytes. One reader works
 * on a file held in memory, the other streams it in pieces; both append to the caller's list.
 */
#include "lensdata/store/store_file.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <new>

#include "framework/byte_order.h"
#include "framework/log.h"
#include "framework/whole_file.h"
#include "lensdata/master/master_file.h"
#include "lensdata/store/scrambler.h"
#include "lensdata/store/store_paths.h"

// Unscrambles the caller's buffer in place, so a second call on the same buffer would scramble it
// again. False means the file is shorter than its header; a header alone is a valid store without
// records.
bool DecodeLensStore(std::vector<std::uint8_t>* file, std::uint32_t delivered, LensRecordList* out) {
  if (file->size() < kLensStoreHeaderSize) return false;
  std::uint8_t* body = file->data() + kLensStoreHeaderSize;
  const std::size_t body_size = file->size() - kLensStoreHeaderSize;
  // The body is scrambled as one buffer of its full length, whatever the read delivered.
  CScrambler().Scramble(body, static_cast<std::int32_t>(body_size));
  // The comparison keeps the subtraction from wrapping when the read ended inside the header. With
  // a 300-byte body of which 100 bytes arrived, the key is placed for 300 but records are taken
  // from the first 100.
  const std::uint64_t usable =
      delivered > kLensStoreHeaderSize ? std::min<std::uint64_t>(delivered, file->size()) - kLensStoreHeaderSize : 0;
  ByteReader reader(body, usable);
  out->reserve(out->size() + static_cast<std::size_t>(usable / kLensDictionaryRecordSize));
  LensDictionaryRecord record;
  while (ReadLensDictionaryRecord(&reader, &record)) out->push_back(record);
  return true;
}

namespace {

// Records a piece holds: whole records only, so no record spans two pieces.
constexpr std::uint32_t kRecordsAPiece = 1024;

}  // namespace

// A file too short for its header counts as an empty store and returns success with nothing added.
DaxResult ReadLensStoreFile(const char* path, LensRecordList* out) {
  WinFileStreamPtr stream;
  std::uint64_t length = 0;
  const DaxResult opened = OpenFileToRead(path, &stream, &length);
  if (opened != kDaxOk) return opened;
  if (length < kLensStoreHeaderSize) return kDaxOk;
  std::uint8_t header[kLensStoreHeaderSize];
  std::uint32_t delivered = 0;
  stream->Read(sizeof header, header, &delivered);
  if (delivered != sizeof header) return kDaxOk;
  // The body's key runs over its full length, whole records or not.
  const auto body_size = static_cast<std::uint32_t>(length - kLensStoreHeaderSize);
  // Trailing bytes short of a record are not read but still shift the key. If records were 100
  // bytes, a 1050-byte body would hold 10 of them, with the key starting at 1050 mod 200 = 50, not
  // at 0.
  const std::uint32_t records = body_size / kLensDictionaryRecordSize;
  std::vector<std::uint8_t> piece;
  try {
    // Reserving for all records here keeps the push_back calls in the loop below, outside this
    // try, from having to allocate.
    out->reserve(out->size() + records);
    piece.resize(std::size_t{kLensDictionaryRecordSize} * std::min(records, kRecordsAPiece));
  } catch (const std::bad_alloc&) {
    return kErrNoMemory;
  }
  CScrambler scrambler;
  LensDictionaryRecord record;
  // Since piece is a multiple of the record size, so is each read: 2500 records arrive as 1024,
  // 1024 and 452. Without records, left starts at 0 and the empty piece is never used.
  for (std::uint32_t offset = 0, left = records * kLensDictionaryRecordSize; left != 0;) {
    const auto wanted = std::min(left, static_cast<std::uint32_t>(piece.size()));
    // Reset so that a read which fails without setting it counts as no bytes, not as the previous
    // amount.
    delivered = 0;
    stream->Read(wanted, piece.data(), &delivered);
    // The offset counts from the start of the body, not of the file, because the header takes no
    // part in the scrambling.
    scrambler.ScramblePart(piece.data(), delivered, body_size, offset);
    ByteReader reader(piece.data(), delivered);
    while (ReadLensDictionaryRecord(&reader, &record)) out->push_back(record);
    // A short read ends the loop but keeps the records decoded so far, and the result is still
    // success.
    if (delivered != wanted) break;
    offset += wanted;
    left -= wanted;
  }
  return kDaxOk;
}

namespace quvax::store {

void ScrambleWhole(std::vector<std::uint8_t>* bytes) {
  CScrambler().Scramble(bytes->data(), static_cast<std::int32_t>(bytes->size()));
}

std::vector<std::uint8_t> MakeLensStore(const LensRecordList& records) {
  std::vector<std::uint8_t> file(kLensStoreHeaderSize, 0);
  for (const LensDictionaryRecord& record : records) WriteLensDictionaryRecord(record, &file);
  // Has to wait until the last record is written, as the key position follows from the final body
  // length.
  CScrambler().Scramble(file.data() + kLensStoreHeaderSize,
                        static_cast<std::int32_t>(file.size() - kLensStoreHeaderSize));
  return file;
}

// Takes the file by value because decoding overwrites it. Passing its size as the delivered count
// marks all of it as read.
bool ReadLensStore(std::vector<std::uint8_t> file, LensRecordList* records) {
  const auto size = static_cast<std::uint32_t>(file.size());
  return DecodeLensStore(&file, size, records);
}

namespace {

void Append(std::string* text, const char* format, ...) QUVAX_PRINTF_FORMAT(2, 3);
void Append(std::string* text, const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  const int length = std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  // vsnprintf returns the length the text needed, not what it wrote, so the count is capped: a
  // 300-character line adds 255 characters. A negative result, an encoding error, adds nothing.
  if (length > 0) text->append(line, std::min<std::size_t>(static_cast<std::size_t>(length), sizeof line - 1));
}

}  // namespace

// Unlike Parse in the master resource, this accepts an image cut short after its header and prints
// the records that fit: with 10 declared and 7 present, it adds a note and rows 0 to 6.
bool FormatMasterText(const std::uint8_t* image, std::uint64_t size, std::string* text) {
  text->clear();
  MasterFileHeader header;
  if (!ReadMasterFileHeader(image, size, &header)) return false;
  const MasterRecordLayout layout = MasterRecordLayout::Of(header);
  const std::uint32_t fitting = layout.FittingCount(size);
  Append(text, "# version %u, %u records from byte %u, stride %u; part sizes %u %u %u %u %u %u\n",
         header.version(), header.record_count(), header.first_record(), header.Stride(), header.header_size(),
         header.part_size(kPartIllumination),
         header.part_size(kPartOpenFNumber), header.part_size(kPartDistortion), header.part_size(kPartChromatic),
         header.part_size(kPartColorBlur));
  if (fitting < layout.count) Append(text, "# only %u of them lie within the data\n", fitting);
  text->append(
      "# record, lens id, data version, focal words at 4 and 6, available, on, extender generation, word 4, "
      "bytes 16 and 17, open F-numbers, illumination and distortion at the corner\n");
  for (std::uint32_t i = 0; i < fitting; ++i) {
    MasterRecordData r;
    ReadMasterImageRecord(image, size, layout, i, &r);
    const LensDataHeaderFields& h = r.header;
    const MasterTables& t = r.tables;
    // The two 16-bit halves of the lens id are printed side by side as one number: high 0x0001 and
    // low 0x02AB appear as 0x000102AB.
    Append(text, "%u, 0x%04X%04X, %u, %u, %u, 0x%02X, 0x%02X, %u, %u, %u, %u, %u %u %u %u, %u, %u\n", i,
           h.lens_id_high, h.lens_id, h.data_version, h.first_focal, h.second_focal, h.correction_available,
           h.correction_on, h.extender_generation, h.word4, h.byte16, h.byte17, t.open_fnumber[0], t.open_fnumber[1],
           t.open_fnumber[2], t.open_fnumber[3], t.illumination[15], t.distortion[15]);
  }
  return true;
}

}  // namespace quvax::store
