/*
 * Reads camera blocks of 16-byte entries with lens objects of the 3900 form and, in the Ex form,
 * compares their data versions with the master list. The constructors hand a generation to the
 * base class and keep the spelling flag that CreateLensData passes on. A comparison takes the
 * block's shape, walks the entries, loads one lens header at a time and marks the lens through the
 * owner. The ZTA list is separate state: a lookup sees what the last SetCameraZtaList call left.
 */
#include "lensdata/camera/adjust_data_3900.h"

#include <new>

#include "framework/byte_order.h"
#include "framework/log.h"
#include "lensdata/camera/camera_lens_data.h"
#include "lensdata/camera/extender_codes.h"
#include "lensdata/master/master_lens_data.h"
#include "lensdata/master/master_resource.h"

CLensAdjustData3900::CLensAdjustData3900(bool plus_2_0x) : CLensAdjustData3900(CameraGeneration::k3900, plus_2_0x) {}

CLensAdjustData3900::CLensAdjustData3900(CameraGeneration generation, bool plus_2_0x)
    : CLensAdjustData(generation), plus_2_0x_(plus_2_0x) {}

// Gives null instead of throwing when memory runs out, so callers test the pointer; the object
// goes back through DeleteLensData.
CDaxLensCameraData3500* CLensAdjustData3900::CreateLensData() {
  return new (std::nothrow) CDaxLensCameraData3900(plus_2_0x_);
}

void CLensAdjustData3900::DeleteLensData(CDaxLensCameraData3500* object) { delete object; }

void CLensAdjustData3900::NoteUnknownLens(std::uint32_t lens_id) {
  LogRawPrintf(kLogLensData, "!!! Unknown lens ID:%d in camera\n", static_cast<int>(lens_id));
}

// With one entry listed, a record of another kind and count 1 makes 2, while one of the listed
// kind leaves 1.
void CLensAdjustData3900::MergeListedLens(LensInfoRecord* listed, const LensInfoRecord& record) {
  // One lens read once for each extender kind takes an entry for each.
  if (listed->extender_kind != record.extender_kind) listed->entry_count += record.entry_count;
}

CLensAdjustData3900Narrow::CLensAdjustData3900Narrow(bool plus_2_0x)
    : CLensAdjustData3900(CameraGeneration::k3900Narrow, plus_2_0x) {}

CLensAdjustData3900Ex::CLensAdjustData3900Ex(bool plus_2_0x) : CLensAdjustData3900(CameraGeneration::k3900Ex, plus_2_0x) {}

DaxResult CLensAdjustData3900Ex::SetCameraZtaList(const void* data, std::uint32_t size) {
  if (data == nullptr) return kErrInvalidParameter;
  // Null data was refused above, so only that failure keeps the old list; a read that fails later
  // has already replaced it.
  zta_list_.clear();
  const DaxResult result = ReadZtaListFromFirstWord(data, size, &zta_list_);
  for (const ZtaListItem& item : zta_list_) {
    LogRawPrintf(kLogLensData, "#camera ZTA List# %d %d %d ver:%d fileID:%d\n", item.lens_id_low, item.focal_length,
                 item.extender_code, item.version, item.file_id);
  }
  return result;
}

DaxResult CLensAdjustData3900Ex::FindCameraZtaVersion(LensInfoRecord* record, std::uint16_t* version) {
  if (record == nullptr) return kErrInvalidParameter;
  record->status = 0;
  const std::uint16_t code = ZtaExtenderCode(*record);
  // The id is the upper half of the word: 0x00F01234 gives 0x00F0.
  const auto lens_id = static_cast<std::uint16_t>(record->lens_id_data_code >> 16);
  const auto wide_end = static_cast<std::uint16_t>(record->wide_end_variant);
  // The first match wins. Finding none is no error, so callers must look at the status and not at
  // the result.
  for (const ZtaListItem& item : zta_list_) {
    if (item.lens_id_low == lens_id && item.extender_code == code &&
        (item.focal_length == 0 || item.focal_length == wide_end)) {
      record->status = 1;
      if (version != nullptr) *version = item.version;
      break;
    }
  }
  return kDaxOk;
}

DaxResult CLensAdjustData3900Ex::CompareCameraVersions(const void* data, std::uint32_t size) {
  if (data == nullptr) return kErrInvalidParameter;
  StartOperation();
  const auto* bytes = static_cast<const std::uint8_t*>(data);
  CameraBlockShape shape;
  if (!TakeBlockShape(bytes, size, &shape)) return kErrInvalidParameter;
  CLensMasterResource* owner = GetOwner();
  const DictionaryLookup* lookup = CurrentDictionaryLookup();
  DaxResult result = kDaxOk;
  ByteReader entries = EntryReader(bytes, size, shape);
  for (std::uint64_t i = 0; i < shape.entries_in_use; ++i) {
    std::uint16_t lens_id = 0;
    std::uint32_t block_offset = 0;
    ReadNextEntry(&entries, shape, &lens_id, &block_offset);
    std::uint64_t start = 0;
    // A block outside the data sets the error but does not end the walk: later entries are still
    // located, yet none is loaded or marked.
    if (!LocateCameraLensBlock(shape, block_offset, size, &start)) {
      result = kErrLensNotInDictionary;
      continue;
    }
    // Entries after a failure are not loaded.
    if (result != kDaxOk) continue;
    CDaxLensCameraData3500* lens = CreateLensData();
    if (lens == nullptr) return kErrNoMemory;
    // Only the header's data version is compared: the tables are not copied.
    result = lens->LoadHeader(bytes + start, size - start, kLittleEndian, lens_id, lookup);
    if (result == kDaxOk) {
      const LensInfoRecord record = lens->GetLensInfo();
      std::uint16_t camera_version = 0;
      // The qualified call is needed because the camera object's own GetPropertyData answers only
      // model name, lens info and extender generation.
      lens->CDaxLensData::GetPropertyData(kPropDataVersion, 0, sizeof camera_version, &camera_version);
      const CDaxLensMasterData* master = nullptr;
      if (owner != nullptr) {
        owner->SetPropertyData(kPropMasterLensInfo, 0, sizeof record, &record);
        master = FindMasterRecord(record.display_name);
      }
      // Without an owner master stays null too, so past this test the owner can be used unchecked.
      if (master == nullptr) {
        DeleteLensData(lens);
        return kErrNotReady;
      }
      // Not newer in the master data: the camera holds this lens up to date.
      if (master->Fields().data_version <= camera_version) {
        owner->SetPropertyData(kPropMasterMark, 0, sizeof record, &record);
      }
    }
    DeleteLensData(lens);
  }
  return result;
}
