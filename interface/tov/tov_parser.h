// DaxTOVLensParser: the parser of references of kind ".TOV", the library's
// view of the lens catalogue without a camera: the lenses that carry a data
// code, their flags and display names, the store files ".000D.bin" and
// ".000O.bin", the per-lens files downloaded into the download folder, and
// the two '.TOV' update logs. Its lifecycle and lens list are here; its ids
// and property table in tov_properties.cpp.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "interface/file_parser.h"
#include "lensdata/dictionary/lens_dictionary.h"
#include "lensdata/dictionary/lens_list_store.h"
#include "lensdata/zta/download_folder.h"

class DaxTOVLensParser : public CDaxFileParser {
 public:
  ~DaxTOVLensParser() override;
  DaxResult Initialize(std::uint32_t param) override;
  DaxResult InitializeEx(CDaxStream* stream) override;
  DaxResult Reflect() override;
  DaxResult GetPropertySize(std::uint32_t prop, std::uint32_t param, std::uint32_t param2, std::uint32_t param3,
                            std::uint32_t* type, std::uint32_t* size) override;
  DaxResult GetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t param2, std::uint32_t param3,
                            std::uint32_t size, void* out) override;
  DaxResult SetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t param2, std::uint32_t param3,
                            std::uint32_t size, const void* data) override;

  // The first listed lens with this id and focal lengths, or null.
  const LensDictionaryRecord* FindLensRecord(std::uint32_t lens_id, std::uint32_t wide, std::uint32_t tele);
  const LensRecordList& GetLensList() const { return list_; }

  // What the property table runs on the list.
  // ".000L.bin" read again (the list name-fixed and sorted also without it).
  DaxResult ReloadLensList();
  // The number of records once the duplicates are removed (they stay removed).
  std::uint32_t LensCountWithoutDuplicates();
  // The first 96 bytes of the record at index, with its display name; 96 for
  // an index past the list.
  DaxResult WriteLensRecord(std::uint32_t index, void* out);
  // Whether a name of the download folder now has this data-code number.
  bool IsDownloaded(std::uint32_t data_code);

 private:
  // The list has changed (loaded again, or its duplicates removed).
  void ListChanged(bool duplicates_removed);

  LensRecordList list_;
  // Built on the first lookup after a change of the list.
  LensRecordIndex index_;
  // Removing the duplicates again finds none until the list is loaded again.
  bool duplicates_removed_ = false;
  std::vector<std::uint8_t> record_bytes_;
};

// The display name the lens list shows for a record: the extender suffix of
// its mount, or the fixed full name of its data code; at most 63 characters,
// the rest of the field zero.
void FormTovDisplayName(const LensDictionaryRecord& record, char (&name)[sizeof(LensDictionaryRecord::name)]);
std::string TovDisplayName(const LensDictionaryRecord& record);

// Reads a whole file into buffer (unscrambled when asked); 100 when the
// buffer is smaller than the file.
DaxResult ReadStoreFile(const char* path, void* buffer, std::uint32_t size, bool unscramble);
DaxResult GetStoreFileSize(const char* path, std::uint32_t* length);
// The version word of a per-lens source file (big-endian, bytes 4 to 7).
DaxResult ReadZtaSourceVersion(const char* path, std::uint32_t* version);
