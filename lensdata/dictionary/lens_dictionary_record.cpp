/*
 * Reads and writes a dictionary record field by field; both functions must keep the same field
 * order, or written records read back wrong.
 */
#include "lensdata/dictionary/lens_dictionary_record.h"

#include <cstring>

#include "framework/byte_order.h"

bool ReadLensDictionaryRecord(ByteReader* reader, LensDictionaryRecord* record) {
  // A short reader answers false before anything is consumed or stored. The reads below take 4 x 4
  // + 8 + 64 + 2 x 4 + 16 = 112 bytes.
  if (reader->remaining() < kLensDictionaryRecordSize) return false;
  // Checked once for the whole record above, so no field read can fail.
  LensDictionaryRecord& r = *record;
  r.lens_id = reader->U32();
  r.tele_end = reader->U32();
  r.wide_end = reader->U32();
  r.flags = reader->U32();
  r.open_fnumber = reader->F64();
  reader->Bytes(r.name, sizeof r.name);
  r.name[sizeof r.name - 1] = '\0';
  r.data_code = reader->U32();
  r.data_version = reader->U32();
  reader->Bytes(r.reserved, sizeof r.reserved);
  return true;
}

void WriteLensDictionaryRecord(const LensDictionaryRecord& r, std::vector<std::uint8_t>* out) {
  ByteWriter writer(out);
  writer.U32(r.lens_id);
  writer.U32(r.tele_end);
  writer.U32(r.wide_end);
  writer.U32(r.flags);
  writer.F64(r.open_fnumber);
  // Written at its full 64 bytes, whatever the name's length, so later fields keep their offsets.
  writer.Bytes(r.name, sizeof r.name);
  writer.U32(r.data_code);
  writer.U32(r.data_version);
  writer.Bytes(r.reserved, sizeof r.reserved);
}
