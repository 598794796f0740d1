// DaxTOVLensParser: the parser of references of kind ".TOV", the library's
// view of the lens catalogue without a camera: the lenses that carry a data
// code, their flags and display names, the store files ".000D.bin" and
// ".000O.bin", the per-lens files downloaded into the download folder, and
// the two '.TOV' update logs.
#pragma once

#include <cstdint>
#include <string>

#include "interface/file_parser.h"
#include "lensdata/dictionary/lens_dictionary.h"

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
  const LensDictionaryRecord* FindLensRecord(std::uint32_t lens_id, std::uint32_t wide, std::uint32_t tele) const;
  const LensRecordList& GetLensList() const { return list_; }

 private:
  LensRecordList list_;
};

// The display name the lens list shows for a record: the extender suffix of
// its mount, or the fixed full name of its data code; at most 63 characters.
std::string TovDisplayName(const LensDictionaryRecord& record);

// The number a download folder's file name begins with, 0 when none.
std::int32_t DataCodeOfFileName(const std::string& name);

// Reads a whole file into buffer (unscrambled when asked); 100 when the
// buffer is smaller than the file.
DaxResult ReadStoreFile(const char* path, void* buffer, std::uint32_t size, bool unscramble);
DaxResult GetStoreFileSize(const char* path, std::uint32_t* length);
// The version word of a per-lens source file (big-endian, bytes 4 to 7).
DaxResult ReadZtaSourceVersion(const char* path, std::uint32_t* version);
