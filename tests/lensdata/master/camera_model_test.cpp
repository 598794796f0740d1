/*
 * Checks what a camera model answers about lens data support for a given model id. The id is
 * looked up in a compiled table that assigns it a profile, and the profile fixes thirteen answers;
 * an id outside the table gets a default set. One listed id also has a variant form, marked by bit
 * 30, that differs only in its lens data version. The tests collect the answers as one row and
 * compare it with a table of expected rows, then count the answers over the whole table.
 */
#include "lensdata/master/camera_model.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "lensdata/builtin_tables.h"

namespace {

namespace catalogue = quvax::catalogue;

// The answers of one camera, in the order of the table's columns.
std::vector<std::int32_t> Answers(const CDaxCameraModel& m) {
  // The position in this list matters: the rows of kProfiles, the changed column 0 of the variant
  // and the numbered counts further down all use it. Moving or adding an answer means changing
  // those as well.
  return {m.GetLensDataVersion(),  m.GetAttr10000Level(), m.GetCorrectionMask(),  m.SupportsExtenderEntries(),
          m.SupportsNewExtenderNames(), m.SupportsAttr20000(), m.SupportsAttr80(),   m.SupportsAttr200(),
          m.SupportsAttr100(),     m.SupportsAttr40(),     m.GetModelLevelA(),     m.GetModelLevelB(),
          m.SupportsSixLensGroup()};
}

// Each profile's answers as the table gives them; the last row is the default.
const std::vector<std::int32_t> kProfiles[26] = {
    {-1, -1, -1, 0, 0, 1, 0, 0, 0, 1, -1, 4, 0},   {3500, 0, 0, 0, 0, 1, 0, 0, 0, 0, 2, 0, 0},
    {3500, 0, 0, 0, 0, 1, 0, 0, 0, 1, -1, 4, 0},   {3600, 0, 1, 0, 0, 1, 0, 0, 0, 1, 3, 4, 0},
    {3720, 0, 1, 0, 0, 1, 0, 0, 0, 0, 3, 0, 0},    {3800, 0, 1, 0, 0, 1, 0, 0, 0, 1, 2, 1, 0},
    {3900, 0, 1, 0, 0, 1, 0, 0, 0, 1, 3, 1, 0},    {3900, 0, 1, 1, 1, 1, 0, 0, 0, 0, 3, 3, 1},
    {3900, 0, 1, 1, 1, 1, 0, 0, 0, 1, 2, 2, 0},    {3900, 0, 1, 1, 1, 1, 0, 0, 0, 1, 3, 2, 0},
    {3900, 0, 1, 1, 1, 1, 0, 0, 0, 1, 3, 3, 1},    {3900, 0, 1, 1, 1, 1, 0, 0, 0, 1, 3, 4, 0},
    {3900, 0, 1, 1, 1, 1, 0, 0, 0, 1, 3, 4, 1},    {3900, 0, 1, 1, 1, 1, 0, 0, 1, 1, 3, 3, 1},
    {3900, 0, 1, 1, 1, 1, 0, 0, 1, 1, 3, 4, 1},    {3900, 0, 1, 1, 1, 1, 1, 0, 0, 0, 3, 3, 1},
    {3900, 1, 1, 1, 1, 0, 0, 0, 1, 1, 3, 4, 1},    {3900, 1, 1, 1, 1, 1, 0, 0, 0, 0, 3, 4, 1},
    {3900, 1, 1, 1, 1, 1, 0, 0, 1, 1, 3, 4, 1},    {3900, 1, 1, 1, 1, 1, 0, 1, 0, 1, 3, 4, 1},
    {3901, 0, 1, 1, 1, 1, 0, 0, 0, 1, 3, 4, 1},    {3901, 1, 1, 1, 1, 1, 0, 0, 0, 0, 3, 4, 1},
    {3901, 1, 1, 1, 1, 1, 0, 0, 0, 1, 3, 4, 1},    {3901, 1, 1, 1, 1, 1, 0, 1, 0, 1, 3, 4, 1},
    {3901, 2, 1, 1, 1, 1, 0, 0, 0, 0, 3, 4, 1},    {3900, 1, 1, 1, 1, 1, 0, 0, 0, 1, 3, 4, 1},
};

TEST(CameraModel, OneBodyOfEachProfile) {
  std::map<std::uint32_t, std::uint32_t> first_of_profile;
  // emplace does not overwrite, so the first id listed for a profile is the one kept.
  for (const CameraModelRow& row : catalogue::kCameraModels) first_of_profile.emplace(row.profile, row.model_id);
  // One fewer than the rows of expected answers, because the default row has no listed id.
  ASSERT_EQ(first_of_profile.size(), 25u);
  for (const auto& [profile, id] : first_of_profile) {
    CDaxCameraModel model(id);
    EXPECT_EQ(model.GetModelId(), id);
    EXPECT_FALSE(model.IsVariant());
    EXPECT_EQ(model.GetType(), kTypeCameraModel);
    // Profiles count from 1 and rows from 0, so profile 7 is checked against row 6.
    EXPECT_EQ(Answers(model), kProfiles[profile - 1]) << "profile " << profile << " id " << std::hex << id;
  }
}

// Every listed id answers its profile's row, and each profile has the
// number of ids the table gives it.
TEST(CameraModel, EveryListedIdAnswersItsProfile) {
  // These counts add up to the 75 listed ids, so giving a body another profile changes two of
  // them.
  const std::map<std::uint32_t, int> ids_per_profile = {
      {1, 19}, {2, 1},  {3, 2},  {4, 1},  {5, 1},  {6, 1},  {7, 1},  {8, 3},  {9, 2},  {10, 1}, {11, 2}, {12, 1}, {13, 7},
      {14, 1}, {15, 1}, {16, 1}, {17, 3}, {18, 2}, {19, 1}, {20, 1}, {21, 1}, {22, 1}, {23, 3}, {24, 16}, {25, 2}};
  std::map<std::uint32_t, int> counted;
  ASSERT_EQ(catalogue::kCameraModelCount, 75u);
  for (const CameraModelRow& row : catalogue::kCameraModels) {
    ++counted[row.profile];
    const CDaxCameraModel model(row.model_id);
    EXPECT_EQ(model.GetModelId(), row.model_id);
    EXPECT_EQ(Answers(model), kProfiles[row.profile - 1]) << "profile " << row.profile << " id " << std::hex << row.model_id;
    // This value is the id of a model built without one, so no listed body may use it.
    EXPECT_NE(row.model_id, 0xFFFFFFFFu);
  }
  EXPECT_EQ(counted, ids_per_profile);
  // The variant form belongs to the one profile-7 id.
  const CDaxCameraModel variant(catalogue::kVariantCameraModelId | 0x40000000u);
  EXPECT_EQ(Answers(CDaxCameraModel(catalogue::kVariantCameraModelId)), kProfiles[6]);
  EXPECT_EQ(variant.GetLensDataVersion(), 3700);
}

TEST(CameraModel, UnlistedIdsAndTheDefaultModelAnswerTheDefault) {
  // Includes bit 30 with no id beneath it and the value just below the default model's id; neither
  // gets special treatment.
  for (const std::uint32_t id : {0u, 0x2002u, 0x00003031u, 0x12345678u, 0x40000000u, 0xFFFFFFFEu}) {
    EXPECT_EQ(Answers(CDaxCameraModel(id)), kProfiles[25]) << std::hex << id;
  }
  const CDaxCameraModel model;
  EXPECT_EQ(model.GetModelId(), 0xFFFFFFFFu);
  EXPECT_EQ(Answers(model), kProfiles[25]);
}

TEST(CameraModel, TheVariantFormAnswers3700AndStoresThePlainId) {
  const std::uint32_t plain = catalogue::kVariantCameraModelId;
  const CDaxCameraModel variant(plain | 0x40000000u);
  const CDaxCameraModel model(plain);
  // Bit 30 is removed from the stored id, so afterwards only IsVariant and the version tell the
  // two forms apart.
  EXPECT_EQ(variant.GetModelId(), plain);
  EXPECT_TRUE(variant.IsVariant());
  EXPECT_EQ(model.GetLensDataVersion(), 3900);
  EXPECT_EQ(variant.GetLensDataVersion(), 3700);
  std::vector<std::int32_t> expected = Answers(model);
  // Column 0 is the lens data version, the single answer in which the variant may differ.
  expected[0] = 3700;
  EXPECT_EQ(Answers(variant), expected);
  // Only that id has a variant form: bit 30 on another listed id is just another id.
  const std::uint32_t other = catalogue::kCameraModels[0].model_id;
  const CDaxCameraModel unlisted(other | 0x40000000u);
  EXPECT_FALSE(unlisted.IsVariant());
  // Here bit 30 stays in the id, which then matches no row and falls to the default.
  EXPECT_EQ(unlisted.GetModelId(), other | 0x40000000u);
  EXPECT_EQ(Answers(unlisted), kProfiles[25]);
}

// The shape of the compiled table: how many of the 75 ids give each answer.
TEST(CameraModel, AnswerCountsOverEveryListedId) {
  std::vector<std::map<std::int32_t, int>> counts(13);
  for (const CameraModelRow& row : catalogue::kCameraModels) {
    const CDaxCameraModel model(row.model_id);
    const std::vector<std::int32_t> answers = Answers(model);
    for (std::size_t column = 0; column < answers.size(); ++column) ++counts[column][answers[column]];
    // These two answers agree for each listed id, so column 4 needs no count of its own below.
    EXPECT_EQ(model.SupportsNewExtenderNames(), model.SupportsExtenderEntries());
  }
  using Counts = std::map<std::int32_t, int>;
  // Each line of counts adds up to 75. The totals follow from the profile sizes: version 3901
  // comes from profiles 21 to 25, with 1 + 1 + 3 + 16 + 2 = 23 ids.
  EXPECT_EQ(counts[0], (Counts{{-1, 19}, {3500, 3}, {3600, 1}, {3720, 1}, {3800, 1}, {3900, 27}, {3901, 23}}));
  EXPECT_EQ(counts[1], (Counts{{-1, 19}, {0, 27}, {1, 27}, {2, 2}}));
  EXPECT_EQ(counts[2], (Counts{{-1, 19}, {0, 3}, {1, 53}}));
  EXPECT_EQ(counts[3], (Counts{{0, 26}, {1, 49}}));
  EXPECT_EQ(counts[5], (Counts{{0, 3}, {1, 72}}));
  EXPECT_EQ(counts[6], (Counts{{0, 74}, {1, 1}}));
  EXPECT_EQ(counts[7], (Counts{{0, 58}, {1, 17}}));
  EXPECT_EQ(counts[8], (Counts{{0, 69}, {1, 6}}));
  EXPECT_EQ(counts[9], (Counts{{0, 11}, {1, 64}}));
  EXPECT_EQ(counts[10], (Counts{{-1, 21}, {2, 4}, {3, 50}}));
  EXPECT_EQ(counts[11], (Counts{{0, 2}, {1, 2}, {2, 3}, {3, 7}, {4, 61}}));
  EXPECT_EQ(counts[12], (Counts{{0, 30}, {1, 45}}));
  // The five bodies of the 3900 generation that drop the six-lens group.
  for (const std::uint32_t id : catalogue::kSixLensGroupCameras) {
    const CDaxCameraModel model(id);
    EXPECT_EQ(model.GetLensDataVersion(), 3900) << std::hex << id;
    EXPECT_EQ(model.SupportsSixLensGroup(), 0) << std::hex << id;
  }
}

}  // namespace
