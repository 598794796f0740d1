// '.AUM' parsers for tests, made over a data root of their own: a lens list
// given as the store file ".000L.bin", and a master image made of chosen
// records, read the way the parser's master loading reads one.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "interface/aum/aum_parser.h"
#include "interface/maintenance/data_folder.h"
#include "lensdata/builtin_tables.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "tests/support/data_root.h"
#include "tests/support/lens_records.h"
#include "tests/support/master_records.h"
#include "tests/support/program_module.h"

namespace quvax::testing {

// A master record whose lens id may use its high half.
inline MasterRecordData MasterRecordOf(std::uint32_t lens_id, std::uint16_t tele, std::uint16_t wide,
                                       std::uint8_t generation = 0, std::uint32_t seed = 1) {
  MasterRecordData record = MakeMasterRecord({static_cast<std::uint16_t>(lens_id), tele, wide, 1, 1, generation}, seed);
  record.header.lens_id_high = static_cast<std::uint16_t>(lens_id >> 16);
  return record;
}

inline std::vector<std::uint8_t> MasterImageOf(const std::vector<MasterRecordData>& records) {
  return WriteMasterImage(StandardMasterHeader(3900, static_cast<std::uint16_t>(records.size())), records);
}

// The first listed camera model whose answers pass the test.
inline std::uint32_t CameraWhere(const std::function<bool(const CDaxCameraModel&)>& test) {
  for (const CameraModelRow& row : quvax::catalogue::kCameraModels) {
    if (test(CDaxCameraModel(row.model_id))) return row.model_id;
  }
  ADD_FAILURE() << "no camera model answers so";
  return 0;
}

class AumParserTest : public ::testing::Test {
 protected:
  // The built-in master image is a resource of the module the library runs in.
  AumParserTest() { UseProgramAsLibraryModule(); }

  // The lens list from these records, then the master from this image.
  DaxResult Load(const LensRecordList& lenses, const std::vector<MasterRecordData>& records) {
    root_.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(lenses));
    parser_ = std::make_unique<DaxAsymmetryUMParser>();
    EXPECT_EQ(parser_->LoadLensList(), 0u);
    const std::vector<std::uint8_t> image = MasterImageOf(records);
    return parser_->LoadMasterRecords(image.data(), static_cast<std::uint32_t>(image.size()));
  }
  // A reference's own creation for a camera, over a store holding this lens
  // list and this master image: the lens list, the master loading, the
  // camera model, the status list.
  DaxResult Create(std::uint32_t camera, const LensRecordList& lenses, const std::vector<MasterRecordData>& records) {
    root_.Write(kLensDictionaryStorePath, quvax::store::MakeLensStore(lenses));
    std::vector<std::uint8_t> image = MasterImageOf(records);
    quvax::store::ScrambleWhole(&image);
    root_.Write(kLensMasterStorePath, image);
    parser_ = std::make_unique<DaxAsymmetryUMParser>();
    return parser_->Initialize(camera);
  }
  // The camera's images as the host gives them: their bytes as the data.
  DaxResult SetImage(std::uint32_t prop, std::uint32_t param, const std::vector<std::uint8_t>& image) {
    return parser_->SetPropertyData(prop, param, 0, 0, static_cast<std::uint32_t>(image.size()), image.data());
  }
  void SetA(const std::vector<std::uint8_t>& image) { ASSERT_EQ(SetImage(0x1000442, 0, image), 0u); }
  void SetB(const std::vector<std::uint8_t>& image) { ASSERT_EQ(SetImage(0x100041D, 0, image), 0u); }
  // The index of the master record of this display name.
  std::uint32_t IndexOf(const std::string& name) { return static_cast<std::uint32_t>(Named(name) - parser_->MasterRecord(0)); }
  std::vector<std::string> MasterNames() const {
    std::vector<std::string> names;
    for (const DaxLensCorrectionData& record : parser_->Master().records) names.push_back(record.DisplayName());
    return names;
  }
  // The master record of this display name.
  DaxLensCorrectionData* Named(const std::string& name) {
    for (std::size_t i = 0; DaxLensCorrectionData* record = parser_->MasterRecord(i); ++i) {
      if (record->DisplayName() == name) return record;
    }
    ADD_FAILURE() << "no record " << name;
    return nullptr;
  }

  DataRoot root_;
  std::unique_ptr<DaxAsymmetryUMParser> parser_;
};

}  // namespace quvax::testing
