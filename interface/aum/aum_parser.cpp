#include "interface/aum/aum_parser.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "framework/log.h"
#include "lensdata/master/master_image.h"
#include "lensdata/dictionary/lens_list_store.h"
#include "lensdata/store/store_paths.h"
#include "resources/catalogue.h"

namespace {

namespace names = quvax::catalogue;

constexpr std::uint32_t kNewerMountCategory = 0x200;
constexpr std::size_t kNameLimit = sizeof LensDictionaryRecord::name - 1;  // 63 characters and the NUL

std::string_view NameView(const LensDictionaryRecord& record) {
  return std::string_view(record.name, strnlen(record.name, sizeof record.name));
}

std::string NameOf(const LensDictionaryRecord& record) { return std::string(NameView(record)); }

// Names longer than the field holds lose their end.
void SetName(LensDictionaryRecord* record, std::string name) {
  if (name.size() > kNameLimit) name.resize(kNameLimit);
  std::memset(record->name, 0, sizeof record->name);
  std::memcpy(record->name, name.data(), name.size());
}

// The display name of a master record: the lens-list name with the suffix of
// its extender variant, " III" for data of the third-generation extenders.
std::string MasterDisplayName(const LensDictionaryRecord& lens, std::uint8_t extender_generation) {
  const char* suffix = "";
  if ((lens.flags & kLensFlagExtender14x) != 0) {
    suffix = extender_generation != 0 ? " +1.4x III" : " +1.4x";
  } else if ((lens.flags & kLensFlagExtender2x) != 0) {
    suffix = extender_generation != 0 ? " +2x III" : " +2x";
  }
  return NameOf(lens) + suffix;
}

// A lens-list record of the newer mount names its extenders' products.
void AddNewerMountSuffixes(LensDictionaryRecord* lens) {
  if ((lens->flags & kNewerMountCategory) == 0) return;
  std::string name = NameOf(*lens);
  if ((lens->flags & kLensFlagExtender14x) != 0) name = name + " + " + names::kNewerMountExtender14x;
  if ((lens->flags & kLensFlagExtender2x) != 0) name = name + " + " + names::kNewerMountExtender2x;
  SetName(lens, std::move(name));
}

struct LensKey {
  std::uint32_t lens_id, tele, wide;
  bool operator==(const LensKey& other) const {
    return lens_id == other.lens_id && tele == other.tele && wide == other.wide;
  }
};
struct LensKeyHash {
  std::size_t operator()(const LensKey& key) const {
    return std::hash<std::uint64_t>()((std::uint64_t{key.lens_id} << 32) ^ (std::uint64_t{key.tele} << 16) ^ key.wide);
  }
};

}  // namespace

DaxAsymmetryUMParser::DaxAsymmetryUMParser() = default;

DaxAsymmetryUMParser::~DaxAsymmetryUMParser() {
  // Nothing may leave a destructor: without memory for the text the save is lost.
  try {
    SavePossessionLenses();
  } catch (const std::bad_alloc&) {
  }
}

DaxResult DaxAsymmetryUMParser::Initialize(std::uint32_t camera_model_id) {
  const DaxResult listed = LoadLensList();
  // Without memory for its lens list the reference is not made: its master
  // records are not matched against a list it does not have.
  if (listed == kErrNoMemory) return listed;
  // The reference is made whatever the master loading answers, but for a
  // loading that ran out of memory: a reference without the records or the
  // status list it could not make would pass for one whose master data has
  // none.
  const DaxResult loaded = LoadLensMaster(camera_model_id);
  return loaded == kErrNoMemory ? loaded : listed;
}

DaxResult DaxAsymmetryUMParser::LoadLensList() {
  const DaxResult listed = LoadLensListFileOrBuiltin(kLensDictionaryStorePath, &lens_list_, true);
  for (LensDictionaryRecord& lens : lens_list_) {
    if (lens.data_code == names::kDataCodeAliasFrom) lens.data_code = names::kDataCodeAliasTo;
  }
  return listed;
}

DaxResult DaxAsymmetryUMParser::InitializeEx(CDaxStream*) { return kErrNotSupported; }
DaxResult DaxAsymmetryUMParser::Reflect() { return kErrNotSupported; }

DaxResult DaxAsymmetryUMParser::LoadMasterRecords(const std::uint8_t* image, std::uint32_t size) {
  lookup_.reset();
  master_.Read(image, size);

  // The first lens-list record, in list order, of each record's lens id and
  // focal lengths: the image's keys looked for in one walk of the list,
  // which can be far longer than the image.
  std::unordered_map<LensKey, const LensDictionaryRecord*, LensKeyHash> first_of_lens;
  for (const DaxLensCorrectionData& record : master_.records) {
    const std::uint32_t tele = record.HeaderTele();
    first_of_lens.emplace(LensKey{record.HeaderLensId(), tele, record.HeaderWide() != 0 ? record.HeaderWide() : tele}, nullptr);
  }
  for (const LensDictionaryRecord& lens : lens_list_) {
    const auto wanted = first_of_lens.find(LensKey{lens.lens_id, lens.tele_end, lens.wide_end});
    if (wanted != first_of_lens.end() && wanted->second == nullptr) wanted->second = &lens;
  }
  for (DaxLensCorrectionData& record : master_.records) {
    const std::uint32_t lens_id = record.HeaderLensId();
    const std::uint32_t tele = record.HeaderTele();
    const std::uint32_t wide = record.HeaderWide() != 0 ? record.HeaderWide() : tele;
    const LensDictionaryRecord* found = first_of_lens.find(LensKey{lens_id, tele, wide})->second;
    if (found == nullptr) {
      LogRawPrintf(kLogLensData, "ERROR!! 000L%s ID:%d Tele:%d Wide:%d\n", names::kUndefinedLensLogWords,
                   static_cast<int>(lens_id), static_cast<int>(record.HeaderTele()), static_cast<int>(record.HeaderWide()));
      return kErrNoDictionaryEntry;
    }
    record.dictionary = *found;
    SetName(&record.dictionary, MasterDisplayName(*found, record.ExtenderGeneration()));
  }
  first_of_lens = {};

  // Every lens with a data code that no record shows by name gets a record
  // of its own, its correction data all zero (and not held): the first
  // coded lens of each name the image's records do not show, in list
  // order. Found through the coded lenses' indexes sorted by name, not a
  // set of every name, so a long list costs four bytes a lens here.
  for (LensDictionaryRecord& lens : lens_list_) AddNewerMountSuffixes(&lens);
  std::unordered_set<std::string> shown;
  for (const DaxLensCorrectionData& record : master_.records) shown.insert(record.DisplayName());
  std::vector<std::uint32_t> coded;
  for (std::uint32_t i = 0; i < lens_list_.size(); ++i) {
    if (lens_list_[i].data_code != 0 && shown.count(NameOf(lens_list_[i])) == 0) coded.push_back(i);
  }
  std::stable_sort(coded.begin(), coded.end(), [&](std::uint32_t a, std::uint32_t b) {
    return NameView(lens_list_[a]) < NameView(lens_list_[b]);
  });
  std::vector<bool> added(lens_list_.size(), false);
  std::size_t count = 0;
  for (std::size_t k = 0; k < coded.size(); ++k) {
    if (k > 0 && NameView(lens_list_[coded[k]]) == NameView(lens_list_[coded[k - 1]])) continue;
    added[coded[k]] = true;
    ++count;
  }
  std::vector<std::uint32_t>().swap(coded);
  master_.records.reserve(master_.records.size() + count);
  for (std::uint32_t i = 0; i < lens_list_.size(); ++i) {
    if (!added[i]) continue;
    master_.records.emplace_back();
    master_.records.back().dictionary = lens_list_[i];
  }
  master_.SortLensList();
  return kDaxOk;
}

DaxResult DaxAsymmetryUMParser::LoadLensMaster(std::uint32_t camera_model_id) {
  const MasterImage image = LoadMasterImage();
  // Without an image the parser has neither records nor a camera model.
  if (image.source() == MasterImageSource::kNone) return kErrNotReady;
  try {
    const DaxResult loaded = LoadMasterRecords(image.data(), image.size());
    if (loaded != kDaxOk) return loaded;
  } catch (const std::bad_alloc&) {
    // Records too many for the memory: none at all, and the reference is
    // not made (Initialize answers 3).
    master_.records.clear();
    master_.records.shrink_to_fit();
    lookup_.reset();
    return kErrNoMemory;
  }
  // Without memory for the camera model the loading ran out of memory like
  // any other: a reference made without it would answer every status as
  // for a camera that supports nothing. Its users still take a missing
  // model as such a camera.
  camera_model_.reset(new (std::nothrow) CDaxCameraModel(camera_model_id));
  if (!camera_model_) return kErrNoMemory;
  try {
    return BuildLensStatusList();
  } catch (const std::bad_alloc&) {
    // Without its status list the reference is not made either.
    return kErrNoMemory;
  }
}
