// CLensMasterResource: the master list of an '.LDT' reference. It parses a
// whole lens master data image into master records, lists one record per
// lens in a fixed order with the further records of that lens linked under
// it, filters the list for the selected camera and answers the properties
// the reference routes to it (ids with bit 30). The camera's adjust data
// reads and marks it through the typed calls below.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/object.h"
#include "interface/quvax.h"
#include "lensdata/master/master_lens_data.h"

class CDaxCameraModel;

// Properties of the master list (the reference's ids with bit 30 cleared).
inline constexpr std::uint32_t kPropMasterCount = QUVAX_LDT_LENS_COUNT;
inline constexpr std::uint32_t kPropMasterLensInfo = QUVAX_LDT_LENS_INFO;
inline constexpr std::uint32_t kPropMasterLensName = QUVAX_LDT_LENS_NAME;
inline constexpr std::uint32_t kPropMasterMark = 0x1006;
inline constexpr std::uint32_t kPropMasterSelectedLensId = 0x1000211;
inline constexpr std::uint32_t kPropMasterVersion = QUVAX_LDT_MASTER_VERSION;
inline constexpr std::uint32_t kPropMasterHeaderSize = 0x200D;
inline constexpr std::uint32_t kPropMasterLinkedCount = QUVAX_LDT_LINKED_COUNT;
inline constexpr std::uint32_t kPropMasterLinkedInfo = QUVAX_LDT_LINKED_INFO;
// Ids that would carry object pointers: the selected record out and the
// camera model in. They are never served through properties (80); the
// reference and the adjust data call FindSelectedRecord and FilterForCamera.
inline constexpr std::uint32_t kPropMasterSelectedRecord = 0x2005;
inline constexpr std::uint32_t kPropMasterCameraModel = 0x200E;

class CLensMasterResource : public CDaxObject {
 public:
  CLensMasterResource();
  ~CLensMasterResource() override;

  DaxResult GetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size, void* data) override;
  DaxResult SetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size, const void* data) override;

  // The whole image, size its real length. The base only clears the selection.
  virtual DaxResult Parse(const void* data, std::uint32_t size);                                  // 33
  virtual DaxResult UnsupportedOperation();                                                        // 34
  virtual DaxResult GetLensPropertySize(std::uint32_t id, std::uint32_t param, std::uint32_t* type,
                                        std::uint32_t* size);                                      // 35

  // Drops the records the camera does not take (the suffix and entry counts
  // of the kept ones set for it); the order of the kept records stays.
  DaxResult FilterForCamera(const CDaxCameraModel& camera);
  // The first listed record whose display name is the selection's; null
  // when the selection's name is empty or no record has it.
  CDaxLensMasterData* FindSelectedRecord() const;

  std::size_t ListedCount() const { return listed_.size(); }
  CDaxLensMasterData* ListedAt(std::size_t index) const { return index < listed_.size() ? listed_[index] : nullptr; }
  const std::vector<LensInfoRecord>& LinkedInfos() const { return linked_infos_; }
  std::uint16_t Version() const { return version_; }
  std::uint16_t HeaderSize() const { return header_size_; }
  std::uint16_t PartSize(MasterPart part) const { return part_sizes_[part]; }

 protected:
  void ReleaseListed();
  void ClearSelection();

  std::uint16_t version_ = 0;
  std::uint16_t record_count_ = 0;
  std::uint16_t first_record_ = 0;
  std::uint16_t header_size_ = 0;
  std::uint16_t part_sizes_[kMasterPartCount] = {};
  LensInfoRecord selection_{};
  std::uint32_t selected_lens_id_ = 0;
  std::vector<CDaxLensMasterData*> listed_;  // each with the one internal hold new gave it
  // The ordering keys of the listed records, in their order: the insertion
  // walks these packed instead of the records.
  std::vector<CDaxLensMasterData::OrderKeys> listed_keys_;
  std::vector<LensInfoRecord> linked_infos_;
};

class CLensMasterResource3500 : public CLensMasterResource {
 public:
  ~CLensMasterResource3500() override;

  // 96 for null data; 2 for data shorter than its header or than its
  // declared records (every bound in 64 bits), for a part size that is not
  // the fixed one; 6 for a lens the dictionary lacks. Any failure leaves the
  // list empty.
  DaxResult Parse(const void* data, std::uint32_t size) override;
  // Before the first listed record it orders before (LessThan), else at the end.
  void InsertSorted(CDaxLensMasterData* record);

 private:
  // The parse lists records in file order, then orders them all at once
  // exactly as InsertSorted one by one would.
  void OrderParsed();
};

// Appends the newer style's extender suffix to the record's display name.
void AppendExtenderSuffix(LensInfoRecord* info);
// The log row of a record that could not be linked into a chain.
void LogFailedLink(const CDaxLensMasterData& record);
