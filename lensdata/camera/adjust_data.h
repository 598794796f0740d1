// CLensAdjustData: the library's model of one camera's correction-data
// block: the lenses registered in the camera (LensInfoRecord copies, one
// per display name), the block's capacities, and the lens master list from
// which every lens block is rebuilt. The '.LDT' parser makes one for the
// selected camera, hands it the camera's block, lets the host edit the
// list by index and reads back the rebuilt block. Each generation is a
// subclass; this base reads and writes every generation's block through
// the block codec and the generation's fixed layout.
#pragma once

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "framework/result_codes.h"
#include "interface/quvax.h"
#include "lensdata/camera/camera_block.h"

class CDaxLensCameraData3500;
class CDaxLensMasterData;
class CLensMasterResource;

// Properties of the adjust data (ids without bit 30 on an '.LDT' reference).
inline constexpr std::uint32_t kPropAdjustLensName = 0x40D;
inline constexpr std::uint32_t kPropAdjustLensCount = 0x1002;
inline constexpr std::uint32_t kPropAdjustLensInfo = 0x1003;
inline constexpr std::uint32_t kPropAdjustLensBlockCapacity = 0x1004;
inline constexpr std::uint32_t kPropAdjustFreeLensBlocks = 0x1005;
inline constexpr std::uint32_t kPropAdjustOwner = 0x2004;  // never served to a host: BindOwner
inline constexpr std::uint32_t kPropAdjustSizeOnly = 0x20001002;
inline constexpr std::uint32_t kPropAdjustCameraBlock = 0x100041D;

// Lens flag a camera's version comparison marks (counted apart, not listed,
// on cameras whose level for it is at least 1).
inline constexpr std::uint32_t kLensFlagUpToDate = 0x10000;

class CLensAdjustData {
 public:
  CLensAdjustData(const CLensAdjustData&) = delete;
  CLensAdjustData& operator=(const CLensAdjustData&) = delete;

  virtual CDaxLensCameraData3500* CreateLensData() = 0;                                     // 0
  virtual void DeleteLensData(CDaxLensCameraData3500* object) = 0;                          // 1
  // Rebuilds the block into buffer, whose size (*size, left unchanged) must
  // be the generation's block size: 96 otherwise (null buffer or size too),
  // 2 when a listed lens has no master record, 3 when the lenses need more
  // lens blocks or entries than the block holds; on any failure the buffer
  // is left as it was.
  virtual DaxResult WriteCameraBlock(void* buffer, const std::uint32_t* size);               // 2
  virtual DaxResult GetCameraBlockSize(std::uint32_t* type, std::uint32_t* size);            // 3
  // One lens family's names, whatever their spelling, become its base name
  // and the first extender suffix found in them (64-byte buffer).
  virtual DaxResult NormalizeLensName(char* name);                                          // 4
  virtual ~CLensAdjustData();                                                               // 5
  // Binds the owner (null: 96, none bound) and, with data, replaces the
  // list by the lenses the block holds.
  virtual DaxResult ReadCameraBlock(const void* data, std::uint32_t size, CLensMasterResource* owner);  // 6
  virtual DaxResult UnsupportedOperation();                                                 // 7
  virtual DaxResult GetPropertySize(std::uint32_t id, std::int32_t param, std::uint32_t* type,
                                    std::uint32_t* size);                                   // 8
  virtual DaxResult GetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size, void* data);  // 9
  virtual DaxResult SetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size,
                                    const void* data);                                      // 10
  virtual DaxResult CompareCameraVersions(const void* data, std::uint32_t size);            // 11
  virtual DaxResult SetCameraZtaList(const void* data, std::uint32_t size);                 // 12
  virtual DaxResult FindCameraZtaVersion(LensInfoRecord* record, std::uint16_t* version);   // 13

  // The owner as the parser binds it (the host's 0x2004 answers 80): the
  // previous owner's hold is dropped, the new one held; null unbinds.
  void BindOwner(CLensMasterResource* owner);
  CLensMasterResource* GetOwner() const { return owner_; }
  // True when the owner lists a record of this display name.
  bool IsLensKnown(const LensInfoRecord& record);

  void SetAttr10000Level(std::int32_t level) { attr10000_level_ = level; }
  std::int32_t GetAttr10000Level() const { return attr10000_level_; }
  const std::vector<LensInfoRecord>& GetLenses() const { return lenses_; }
  std::uint32_t GetEntryCapacity() const { return entry_capacity_; }
  std::uint32_t GetCountedNotListed() const { return counted_not_listed_; }
  const CameraBlockHeader& GetBlockHeader() const { return header_; }
  const CameraGenerationLayout& GetLayout() const { return layout_; }

 protected:
  explicit CLensAdjustData(CameraGeneration generation);

  // The block being rebuilt, and what it holds so far.
  struct BlockBuild {
    std::vector<std::uint8_t> bytes;
    std::uint32_t lens_blocks = 0;
    std::uint32_t entries = 0;
    std::uint32_t entry_limit = 0;
  };

  // Where the generations differ. The capacity word the writer puts in the header.
  virtual std::uint16_t WrittenEntryCapacity() const;
  // Whether a lens block is written for a master record of this extender kind.
  virtual bool WritesExtenderKind(std::uint32_t kind) const;
  // A lens of the block was read (the 3500 form logs it).
  virtual void NoteRegisteredLens(const LensInfoRecord& record);
  // The master list lacks a lens of the block (the 3900 family logs it).
  virtual void NoteUnknownLens(std::uint32_t lens_id);
  // A lens of the block has the display name of a listed one.
  virtual void MergeListedLens(LensInfoRecord* listed, const LensInfoRecord& record);

  // One master record's lens block and its entries (itself and its
  // same-data chain): 6 when a value cannot be read, 3 when the block has
  // no room; nothing is written then.
  DaxResult WriteMasterLensBlock(CDaxLensMasterData* record, BlockBuild* build);

 private:
  DaxResult ReadLenses(const std::uint8_t* data, std::uint32_t size);
  DaxResult WriteLensTree(CDaxLensMasterData* master, BlockBuild* build);
  DaxResult AddOrReplaceLens(std::uint32_t id, std::int32_t index, std::uint32_t size, const void* data);
  std::int64_t ListedIndex(const char* display_name) const;
  void RecountEntriesInUse();
  void CollectMasterNames();

  const CameraGenerationLayout& layout_;
  std::uint32_t lens_block_capacity_;
  std::uint32_t entry_capacity_;
  std::uint32_t entry_size_;
  std::uint32_t counted_not_listed_ = 0;
  std::int32_t attr10000_level_ = 0;
  CameraBlockHeader header_{};
  CLensMasterResource* owner_ = nullptr;
  std::vector<LensInfoRecord> lenses_;
  // The owner's display names while one block is read.
  std::unordered_map<std::string, std::uint32_t> master_names_;
};
