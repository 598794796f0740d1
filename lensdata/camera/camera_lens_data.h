// Camera lens data objects: one lens block of a camera's correction-data
// block (its 32-byte header, its tables) and the LensInfoRecord that names
// the lens from the dictionary. The adjust data makes one per entry of a
// block it reads, takes its record and destroys it again; the objects never
// outlive one read. CDaxLensCameraData3500 reads the 880-byte blocks of the
// 3500 generation, CDaxLensCameraData3900 the 2704-byte blocks of the 3900
// family.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/property_entry.h"
#include "lensdata/camera/camera_block.h"
#include "lensdata/dictionary/dictionary_lookup.h"
#include "lensdata/dictionary/lens_data.h"

// The property of a lens block's tables (a lens block without its header);
// its size answers type 14 (kPropertyTypeBlock).
inline constexpr std::uint32_t kPropCameraLensTables = 0x100041D;

class CDaxLensCameraData : public CDaxLensData {
 public:
  ~CDaxLensCameraData() override;

  // Null data 96; 0x40D the display name (2 without a dictionary record,
  // 96 when it does not fit size); 0x1003 the 88-byte record and 0x2014 the
  // extender-generation byte (100 when size is smaller); others 80.
  DaxResult GetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size, void* data) override;
  // 80 for every id: a chain is built only through AppendNext.
  DaxResult SetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size, const void* data) override;
  DaxResult GetLensPropertySize(std::uint32_t id, std::uint32_t param, std::uint32_t* type,
                                std::uint32_t* size) override;

  virtual CDaxLensCameraData* GetNext();                     // 39
  // Appends at the end of the chain, which then owns the object; null, this
  // object or one already in the chain answer 96.
  virtual DaxResult AppendNext(CDaxLensCameraData* object);  // 40

 protected:
  CDaxLensCameraData() = default;

 private:
  std::unique_ptr<CDaxLensCameraData> next_;
};

class CDaxLensCameraData3500 : public CDaxLensCameraData {
 public:
  CDaxLensCameraData3500() = default;

  DaxResult FormatLensName(LensDictionaryRecord record, std::uint32_t size, char* buffer) override;
  // 0x100041D: type 14 and the size of the block's tables; others 7.
  DaxResult GetLensPropertySize(std::uint32_t id, std::uint32_t param, std::uint32_t* type,
                                std::uint32_t* size) override;

  // The header values of the block at source (size bytes there): 96 for
  // null or fewer than 32 bytes.
  virtual DaxResult ReadHeader(const std::uint8_t* source, std::uint64_t size, std::uint32_t order);  // 41
  // The block at source, size bytes from there to the end of the camera
  // block, named by the entry's lens id: 96 for null or a short block, 6
  // for a lens the dictionary lacks (after its log line); else the
  // information record is filled and 0. A reader of many blocks may lend
  // an index of the dictionary as it stands.
  virtual DaxResult Load(const std::uint8_t* source, std::uint64_t size, std::uint32_t order, std::uint16_t lens_id,
                         const DictionaryLookup* lookup = nullptr);  // 42
  // Load without copying the block's tables: all a reader that only names
  // the lens needs. Its answer is Load's, the test of the whole block's
  // size included; Block() keeps the tables of the last ReadBody.
  DaxResult LoadHeader(const std::uint8_t* source, std::uint64_t size, std::uint32_t order, std::uint16_t lens_id,
                       const DictionaryLookup* lookup = nullptr);
  // What Load does after the block is read: the lens of the block as an
  // entry with this lens id names it (another entry of the same block can
  // be named so without reading the block again).
  DaxResult Identify(std::uint16_t lens_id, const DictionaryLookup* lookup = nullptr);
  // Header and tables; 96, reading nothing, when fewer bytes than the block holds.
  virtual DaxResult ReadBody(const std::uint8_t* source, std::uint64_t size, std::uint32_t order);  // 43

  // The bytes of this object's lens block, header included.
  virtual std::uint32_t LensBlockSize() const { return kCameraLensBlockSize3500; }

  // The block as read: header and tables (the 3900 tables of a 3900 object only).
  const CameraLensBlock& Block() const { return block_; }

 protected:
  // The header's values, the 3900 form also taking the extender generation.
  DaxResult ReadHeaderFields(const std::uint8_t* source, std::uint64_t size, std::uint32_t order,
                             bool extender_generation);
  DaxResult ReadBlock(const std::uint8_t* source, std::uint64_t size, std::uint32_t order, bool has_3900_tables);

 private:
  // Filled by every read before it is used.
  CameraLensBlock block_;
  // The information record is filled for the block as read.
  bool named_ = false;
};

class CDaxLensCameraData3900 : public CDaxLensCameraData3500 {
 public:
  // plus_2_0x set: a plain 2x extender variant is named "+2.0x"; clear: "+2x".
  explicit CDaxLensCameraData3900(bool plus_2_0x);

  DaxResult FormatLensName(LensDictionaryRecord record, std::uint32_t size, char* buffer) override;
  DaxResult ReadHeader(const std::uint8_t* source, std::uint64_t size, std::uint32_t order) override;
  DaxResult ReadBody(const std::uint8_t* source, std::uint64_t size, std::uint32_t order) override;
  std::uint32_t LensBlockSize() const override { return kCameraLensBlockSize3900; }

  bool NamesPlus20x() const { return plus_2_0x_; }

 private:
  bool plus_2_0x_;
};
