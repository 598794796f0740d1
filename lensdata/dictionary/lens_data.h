// CDaxLensData: the base of every lens data object, one lens's correction
// data as read from the lens master data or from a camera's block. It holds
// the 32-byte header's values, the lens's index in the LensDictionary and
// the 88-byte LensInfoRecord the host sees, and answers them as properties.
#pragma once

#include <cstdint>

#include "framework/object.h"
#include "interface/quvax.h"
#include "lensdata/dictionary/lens_dictionary.h"

class DictionaryLookup;
struct LensDataHeaderFields;

// Properties of a lens data object.
inline constexpr std::uint32_t kPropLensInfo = 0x1003;
inline constexpr std::uint32_t kPropModelName = 0x40D;
inline constexpr std::uint32_t kPropLensId = 0x2006;
inline constexpr std::uint32_t kPropDataVersion = 0x2007;
inline constexpr std::uint32_t kPropTeleEnd = 0x2008;
inline constexpr std::uint32_t kPropWideEnd = 0x2009;
inline constexpr std::uint32_t kPropHeaderWord4 = 0x200A;
inline constexpr std::uint32_t kPropHeaderByte16 = 0x200B;
inline constexpr std::uint32_t kPropHeaderByte17 = 0x200C;
inline constexpr std::uint32_t kPropCorrectionOn = 0x200F;
inline constexpr std::uint32_t kPropCorrectionAvailable = 0x2010;
inline constexpr std::uint32_t kPropExtenderGeneration = 0x2014;

// Extender kinds of a LensInfoRecord.
inline constexpr std::uint32_t kExtenderNone = 0;
inline constexpr std::uint32_t kExtenderPresent = 1;
inline constexpr std::uint32_t kExtenderThirdGeneration = 2;


// The fields of the lens data part of an object, as a plain value.
struct DaxLensDataFields {
  std::uint32_t byte_order;
  std::int32_t dictionary_index;
  LensInfoRecord info;
  std::uint16_t lens_id;
  std::uint16_t data_version;
  std::uint16_t tele_end;
  std::uint16_t wide_end;
  std::uint16_t header_word4;
  std::uint8_t header_byte16;
  std::uint8_t header_byte17;
  std::uint8_t correction_available;
  std::uint8_t correction_on;
  std::uint8_t extender_generation;
};

class CDaxLensData : public CDaxObject {
 public:
  // Fills the LensDictionary when it is empty.
  CDaxLensData();
  ~CDaxLensData() override;

  DaxResult GetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size, void* data) override;
  DaxResult SetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size, const void* data) override;

  virtual DaxResult FormatLensName(LensDictionaryRecord record, std::uint32_t size, char* buffer);  // 33
  virtual DaxResult ParseRecord();                                                                  // 34
  virtual DaxResult GetLensPropertySize(std::uint32_t id, std::uint32_t param, std::uint32_t* type,
                                        std::uint32_t* size);                                      // 35
  virtual bool IsCorrectionOn(std::uint32_t mask);                                                  // 36
  virtual bool IsAvailable();                                                                       // 37
  virtual DaxLensDataFields GetBaseData();                                                          // 38

  // The first dictionary record with this lens's id, tele end and wide end;
  // -1 (and a log line) when there is none.
  std::int32_t FindDictionaryIndex();
  // The same, from an index a reader of many lenses lends, trusted only
  // where the dictionary still agrees with it.
  std::int32_t FindDictionaryIndex(const DictionaryLookup* lookup);
  // From the dictionary record at the object's index, which must be valid.
  void FillLensInfo();

  const LensInfoRecord& GetLensInfo() const { return fields_.info; }
  std::int32_t GetDictionaryIndex() const { return fields_.dictionary_index; }
  void SetDictionaryIndex(std::int32_t index) { fields_.dictionary_index = index; }

 protected:
  // The information record's lens-id-and-code and wide-end-and-variant
  // words, from a dictionary record (the part of FillLensInfo that differs
  // between lens ids of one lens).
  void FillLensIds(const LensDictionaryRecord& record);
  // The values of a 32-byte lens data header as the object holds them (the
  // larger focal word is the tele end); the extender generation only where
  // the form reads it, else 0.
  void TakeHeaderValues(const LensDataHeaderFields& header, std::uint32_t order, bool with_extender_generation);

  DaxLensDataFields fields_;
};
