// CDaxLensMasterData: one record of the lens master data as an '.LDT'
// reference holds it: the lens data object of the record's header, its four
// correction tables and colour-blur bytes, and three owned chains of further
// records of the same lens (variants, same data under another lens id, other
// focal lengths with data of their own). The master list (master_resource.h)
// makes, links, orders and filters them; the camera's adjust data writes
// them and their chains into a camera block.
#pragma once

#include <cstddef>
#include <cstdint>

#include "lensdata/dictionary/dictionary_lookup.h"
#include "lensdata/dictionary/lens_data.h"
#include "lensdata/master/master_file.h"

class CDaxCameraModel;

// The record's tables, each answered only at its exact size.
inline constexpr std::uint32_t kPropIllumination = 0x2001;
inline constexpr std::uint32_t kPropOpenFNumber = 0x2002;
inline constexpr std::uint32_t kPropDistortion = 0x2012;
inline constexpr std::uint32_t kPropChromatic = 0x2013;

// The two spellings of an extender suffix: the older one ("+2.0x") and the
// newer one ("+2x", and "III" for the third-generation extenders).
enum class ExtenderNameStyle { kOld, kNew };
// The suffix of a lens of these dictionary flags and extender kind, with its
// leading blank; "" for a lens without extender.
const char* ExtenderSuffix(std::uint32_t flags, std::uint32_t extender_kind, ExtenderNameStyle style);
// Appends text to a 64-byte name, cutting the whole to 63 characters; the
// name need not be terminated within its 64 bytes.
void AppendToName(char (&name)[64], const char* text);

class CDaxLensMasterData : public CDaxLensData {
 public:
  ~CDaxLensMasterData() override;  // deletes the whole tree of linked records

  // 0x2001, 0x2002, 0x2012, 0x2013 at their exact sizes (else 7), then the
  // lens data values; 96 for null data, 2 without a dictionary record.
  DaxResult GetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size, void* data) override;
  // Records are linked only through the typed operations below (the link
  // ids carry object pointers): every id answers 80.
  DaxResult SetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size, const void* data) override;
  DaxResult GetLensPropertySize(std::uint32_t id, std::uint32_t param, std::uint32_t* type,
                                std::uint32_t* size) override;

  using CDaxLensData::ParseRecord;
  // One file record: data holds size bytes from the record's start; the
  // header is the image's. 96 for null data, 2 when a part size is not the
  // fixed one or the record does not lie within size, 6 when the dictionary
  // lacks the lens (with its log line). A lookup built over the dictionary
  // finds the lens without a walk; without one the dictionary is walked.
  DaxResult ParseRecord(const std::uint8_t* data, std::uint64_t size, std::uint32_t selector,
                        const MasterFileHeader& header, const DictionaryLookup* lookup = nullptr);

  virtual DaxResult ParseHeader(const std::uint8_t* data, std::uint64_t size, std::uint32_t selector,
                                const DictionaryLookup* lookup = nullptr) = 0;  // 39
  virtual CDaxLensMasterData* GetVariantChain() const;                                                   // 40
  virtual DaxResult AddVariant(CDaxLensMasterData* record);                                              // 41
  virtual CDaxLensMasterData* GetSameDataChain() const;                                                  // 42
  virtual CDaxLensMasterData* GetOtherDataChain() const;                                                 // 43
  // The link operations take ownership of the record. They refuse with 96 a
  // null record, this record, a record already linked and a record whose
  // own tree holds this one: no record is owned twice and no chain loops.
  virtual DaxResult AddSameData(CDaxLensMasterData* record);                                             // 44
  virtual DaxResult AddOtherData(CDaxLensMasterData* record);                                            // 45
  // The records in order, as AddSameData (AddOtherData) with each in turn
  // would link and count them, in one walk of the chain rather than one per
  // record: for a reader that links many records of one lens. The first
  // refusal is the answer; that record and those after it stay unlinked.
  // linked, when given, receives how many were linked.
  DaxResult AddSameDataRun(CDaxLensMasterData* const* records, std::size_t count, std::size_t* linked = nullptr);
  DaxResult AddOtherDataRun(CDaxLensMasterData* const* records, std::size_t count, std::size_t* linked = nullptr);
  virtual DaxResult RecountEntries(const CDaxCameraModel* camera);                                       // 46
  virtual DaxResult ApplyNameSuffix(std::uint32_t new_style);                                            // 47
  // Not a strict order: records equal in every key compare true both ways.
  // Only for finding an insertion place, never for a library sort.
  virtual bool LessThan(const CDaxLensMasterData& other) const;                                          // 48
  // Copies the other record's tables, header values, information record and
  // dictionary index; this record's chains stay as they are (a record is
  // never owned twice). Nothing in the library calls it.
  virtual void Assign(const CDaxLensMasterData& other);                                                  // 49

  // For the list and the camera writers.
  const DaxLensDataFields& Fields() const { return fields_; }
  const MasterTables& Tables() const { return tables_; }
  bool IsLinked() const { return linked_; }
  bool IsSuffixPending() const { return suffix_pending_ != 0; }
  // Sets flag bits of the information record (the master list's mark).
  void AddInfoFlags(std::uint32_t bits) { fields_.info.flags |= bits; }

  // The keys of LessThan, taken once from the dictionary record when the
  // record is parsed; the display name and extender kind are read live.
  struct OrderKeys {
    std::uint32_t category_and_base_wide = 0;  // category << 16 | base wide end
    std::uint16_t base_tele = 0;
    std::uint32_t lens_id = 0;
    std::uint32_t factor = 10;  // extender factor in tenths
    double open_fnumber = 0;
    const CDaxLensMasterData* record = nullptr;
  };
  const OrderKeys& Keys() const { return keys_; }
  // LessThan on the keys alone: the master list walks them packed.
  static bool KeysLess(const OrderKeys& a, const OrderKeys& b);

 protected:
  CDaxLensMasterData();
  // The header part both forms share; the 3900 form also takes byte 20.
  DaxResult ParseHeaderFields(const std::uint8_t* data, std::uint64_t size, std::uint32_t selector,
                              const DictionaryLookup* lookup, bool with_extender_generation);

 private:
  void ComputeOrderKeys();
  bool CanLink(const CDaxLensMasterData* record) const;
  bool TreeHolds(const CDaxLensMasterData* record) const;
  void Link(CDaxLensMasterData** slot, CDaxLensMasterData* record);
  // Appends at the end of one chain, every member passed counting one entry
  // more for each record appended after it.
  DaxResult AppendCounted(CDaxLensMasterData* CDaxLensMasterData::*chain, CDaxLensMasterData* const* records,
                          std::size_t count, std::size_t* linked);

  MasterTables tables_;
  std::uint32_t suffix_pending_ = 1;
  CDaxLensMasterData* variant_ = nullptr;
  CDaxLensMasterData* same_data_ = nullptr;
  CDaxLensMasterData* other_data_ = nullptr;
  bool linked_ = false;  // a chain of another record owns this one
  OrderKeys keys_;
};

// The 3500 form: the header without the extender-generation byte.
class CDaxLensMasterData3500 : public CDaxLensMasterData {
 public:
  DaxResult ParseHeader(const std::uint8_t* data, std::uint64_t size, std::uint32_t selector,
                        const DictionaryLookup* lookup = nullptr) override;
};

// The 3900 form: also the extender-generation byte (20).
class CDaxLensMasterData3900 : public CDaxLensMasterData {
 public:
  DaxResult ParseHeader(const std::uint8_t* data, std::uint64_t size, std::uint32_t selector,
                        const DictionaryLookup* lookup = nullptr) override;
};
