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
#include <memory>
#include <vector>

#include "framework/byte_order.h"
#include "framework/flat_index.h"
#include "framework/result_codes.h"
#include "interface/quvax.h"
#include "lensdata/camera/camera_block.h"
#include "lensdata/dictionary/dictionary_lookup.h"

class CDaxLensCameraData3500;
class CDaxLensMasterData;
class CLensMasterResource;
class SpanWriter;

// Properties of the adjust data (ids without bit 30 on an '.LDT' reference).
inline constexpr std::uint32_t kPropAdjustLensName = QUVAX_LDT_LENS_NAME;
inline constexpr std::uint32_t kPropAdjustLensCount = QUVAX_LDT_LENS_COUNT;
inline constexpr std::uint32_t kPropAdjustLensInfo = QUVAX_LDT_LENS_INFO;
inline constexpr std::uint32_t kPropAdjustLensBlockCapacity = QUVAX_LDT_LENS_BLOCK_CAPACITY;
inline constexpr std::uint32_t kPropAdjustFreeLensBlocks = QUVAX_LDT_FREE_LENS_BLOCKS;
inline constexpr std::uint32_t kPropAdjustOwner = 0x2004;  // never served to a host: BindOwner
inline constexpr std::uint32_t kPropAdjustSizeOnly = 0x20001002;
inline constexpr std::uint32_t kPropAdjustCameraBlock = QUVAX_LDT_CAMERA_BLOCK;

inline constexpr std::size_t kDisplayNameBytes = sizeof(LensInfoRecord::display_name);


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

  // The header of a camera's block: false for a block shorter than its
  // header, with more entries in use than its capacity word, or whose
  // entries in use do not fit its size. The object's entry capacity
  // becomes the block's.
  bool TakeBlockShape(const std::uint8_t* data, std::uint32_t size, CameraBlockShape* shape,
                      CameraBlockHeader* stored = nullptr);
  // A reader at entry 0 of the block's entry table, whose entries in use
  // lie inside the data; each ReadNextEntry takes the lens id and lens-block
  // offset of the next entry.
  static ByteReader EntryReader(const std::uint8_t* data, std::uint32_t size, const CameraBlockShape& shape);
  static void ReadNextEntry(ByteReader* in, const CameraBlockShape& shape, std::uint16_t* lens_id,
                            std::uint32_t* block_offset);
  // The dictionary's index, made again when the dictionary is another.
  const DictionaryLookup* CurrentDictionaryLookup();

  // Called first by every operation that looks names up in the owner: an
  // index of its names made before is trusted again only after a fresh look.
  void StartOperation() { master_names_.fresh = false; }
  // The first record the owner lists under this display name; null when none.
  CDaxLensMasterData* FindMasterRecord(const char* display_name);
  // The same for a name zero to the end of its field, with its hash.
  CDaxLensMasterData* FindMasterRecord(const char (&padded)[kDisplayNameBytes], std::uint64_t hash);

 private:
  // A lens block to write: its record and its entries (itself and its same-data chain).
  struct PlannedBlock {
    const CDaxLensMasterData* record;
    std::size_t first_entry;
    std::size_t entries;
  };
  struct PlannedEntry {
    std::uint16_t lens_id;
    std::uint16_t focal_length;  // a prime lens's; 0 for a zoom
  };
  // The owner's display names, kept from read to read; every hit is checked
  // against the owner's record, and a miss looks again in a fresh index.
  struct MasterNames {
    const CLensMasterResource* owner = nullptr;
    std::size_t count = 0;
    bool fresh = false;  // built during the current operation
    std::unique_ptr<FlatIndex<std::uint32_t>> index;
  };

  DaxResult ReadLenses(const std::uint8_t* data, std::uint32_t size);
  void PlanLensTree(const CDaxLensMasterData* master);
  void PlanLensBlock(const CDaxLensMasterData* record);
  void WritePlannedBlock(const PlannedBlock& block, std::uint32_t k, SpanWriter* out);
  DaxResult AddOrReplaceLens(std::uint32_t id, std::int32_t index, std::uint32_t size, const void* data);
  DaxResult RemoveLens(std::int32_t index);
  std::int64_t ListedIndex(const char* display_name) const;
  void RecountEntriesInUse();
  void BuildMasterNames();

  const CameraGenerationLayout& layout_;
  std::uint32_t lens_block_capacity_;
  std::uint32_t entry_capacity_;
  std::uint32_t entry_size_;
  std::uint32_t counted_not_listed_ = 0;
  std::int32_t attr10000_level_ = 0;
  CameraBlockHeader header_{};
  CLensMasterResource* owner_ = nullptr;
  std::vector<LensInfoRecord> lenses_;

  MasterNames master_names_;
  // The dictionary's index, for the dictionary as it stood when it was made.
  std::unique_ptr<DictionaryLookup> dictionary_lookup_;
  const LensDictionaryRecord* dictionary_data_ = nullptr;
  std::size_t dictionary_size_ = 0;
  // What a write lays out before it writes, kept for the next write.
  std::vector<PlannedBlock> plan_;
  std::vector<PlannedEntry> plan_entries_;
  std::vector<std::uint8_t> header_scratch_;
};

// The adjust data of a camera's lens-data format: the 3500 generation for
// 3500, 3600, 3700, 3720 and 3800; the 3900 family for 3900, 3901 (Ex) and
// 3902 (Narrow), which takes plus_2_0x (the negation of the camera's newer
// extender names). Any other format, -1 included, answers 96 and makes
// none; 3 without memory.
DaxResult CreateAdjustData(std::int32_t lens_data_format, bool plus_2_0x, std::unique_ptr<CLensAdjustData>* out);
