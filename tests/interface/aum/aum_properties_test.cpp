// The '.AUM' kind's property table: sizes, data and sets, the order of
// their checks, the pointer arrays, the camera slots and their files.
#include "interface/aum/aum_properties.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "lensdata/zta/download_folder.h"
#include "tests/interface/aum/aum_fixture.h"

namespace {

using quvax::testing::AumParserTest;
using quvax::testing::MakeLens;
using quvax::testing::MasterRecordOf;
using Names = std::vector<std::string>;

// The trailing slash lets tests append a bare file name to the folder.
const std::string kCamZta = DataFolderPath(kCamZtaFolder) + "/";
const std::string kPossession = DataFolderPath("POSSESSIONLENSES.TXT");

// Fixture with three master records, A, B and C, whose lens ids and data codes are both 1, 2 and
// 3. A number taken from a file name therefore finds the same lens whichever of the two it is
// matched against. No test here creates a camera model, so the status properties have no list to
// answer from.
class AumProperties : public AumParserTest {
 protected:
  // The download folder is process-wide state, so it is saved before anything can fail. GoogleTest
  // runs TearDown even after a fatal failure in SetUp, and the saved value must be valid by then.
  void SetUp() override {
    saved_folder_ = GetDownloadFolder();
    SetDownloadFolder(kDownloads);
    ASSERT_EQ(Load({MakeLens(1, 24, 24, "A", 0x1, 1), MakeLens(2, 35, 35, "B", 0x1, 2), MakeLens(3, 50, 50, "C", 0x1, 3)},
                   {MasterRecordOf(1, 24, 0), MasterRecordOf(2, 35, 0), MasterRecordOf(3, 50, 0)}),
              0u);
  }
  void TearDown() override { SetDownloadFolder(saved_folder_); }

  DaxResult Size(std::uint32_t prop, std::uint32_t param, std::uint32_t* type, std::uint32_t* size) {
    return parser_->GetPropertySize(prop, param, 0, 0, type, size);
  }
  DaxResult Get(std::uint32_t prop, std::uint32_t param, std::uint32_t size, void* out) {
    return parser_->GetPropertyData(prop, param, 0, 0, size, out);
  }
  DaxResult Set(std::uint32_t prop, std::uint32_t param, std::uint32_t size, const void* data) {
    return parser_->SetPropertyData(prop, param, 0, 0, size, data);
  }
  DaxResult SetU32(std::uint32_t prop, std::uint32_t value) { return Set(prop, 0, 4, &value); }
  // The property takes an array of pointers, not the characters themselves, so the size is the
  // entry count times the pointer size. The texts only have to live until the call returns here,
  // since the tests read back names and never the given pointers.
  DaxResult SetTexts(std::uint32_t prop, const std::vector<const char*>& texts) {
    return Set(prop, 0, static_cast<std::uint32_t>(texts.size() * aum::kTextPointerSize), texts.data());
  }
  // The texts of a pointer-array property, read as a host reads them.
  Names Texts(std::uint32_t prop) {
    // The size query has to come first: it gives the byte count that is divided into entries, and
    // for the possessed lenses it also loads the file. Building strings from the pointers needs
    // each one to be non-null, so an empty camera slot must come back as an empty text.
    std::uint32_t type = 0, size = 0;
    EXPECT_EQ(Size(prop, 0, &type, &size), 0u);
    EXPECT_EQ(type, aum::kTypeTextPointers);
    std::vector<const char*> pointers(size / aum::kTextPointerSize);
    EXPECT_EQ(Get(prop, 0, size, pointers.data()), 0u);
    return Names(pointers.begin(), pointers.end());
  }
  // Shows a slot without a record as "-", which keeps it apart from a record with an empty display
  // name.
  std::vector<std::pair<std::uint32_t, std::string>> Slots() {
    std::vector<std::pair<std::uint32_t, std::string>> slots;
    for (const CameraSlotEntry& slot : parser_->CameraSlots()) {
      slots.emplace_back(slot.kind, slot.record != nullptr ? slot.record->DisplayName() : "-");
    }
    return slots;
  }
  // One byte of content is enough, because the detection tests depend on the file's name: 0003.bin
  // stands for C and 2.bin for B.
  void Download(const char* name) { root_.Write(kDownloads + "/" + name, std::string("x")); }

  const std::string kDownloads = DataFolderPath("downloads");
  std::string saved_folder_;
};

// Every id's size query and data call, with a buffer of the asked size.
TEST_F(AumProperties, SizesAndDataOfEveryId) {
  // One row per id, run against a parser that has no slots, no possession file and no added-lens
  // log. Where the size query fails, type and size in the row are not compared; both outputs must
  // then keep their old values.
  struct Case {
    std::uint32_t prop;
    DaxResult sized;
    std::uint32_t type, size;  // after a good size query
    DaxResult data;            // the data call with exactly that size
    std::optional<std::uint32_t> value;
  };
  // A fill pattern that shows whether a call wrote to its output. In the expected size column it
  // means that the query succeeds yet leaves the size alone, as kPropDetectDownloads does.
  constexpr std::uint32_t kUntouched = 0xEEEEEEEE;
  const Case cases[] = {
      {aum::kPropAddedLensLog, 0, 2, 1, 34, std::nullopt},  // no log: its open code, an empty text
      {aum::kPropPossessedLenses, 0, 38, 0, 0, std::nullopt},
      {aum::kPropDetectFromCamera, 0, 9, 4, 0, 1},
      {aum::kPropDetectFromDownload, 0, 9, 4, 0, 1},
      {aum::kPropPossessionChanged, 0, 9, 4, 0, 0},
      {aum::kPropStatusCount, 0, 9, 4, 0, 0},  // no status list before a camera model
      {aum::kPropStatusRecord, 99, 0, 0, 99, std::nullopt},
      {aum::kPropDetectDownloads, 0, 38, kUntouched, 7, std::nullopt},
      {aum::kPropCameraSlots, 0, 38, 0, 0, std::nullopt},
      {aum::kPropSlotFile, 99, 0, 0, 99, std::nullopt},
      {aum::kPropLensName, 7, 0, 0, 7, std::nullopt},
      {aum::kPropLensId, 7, 0, 0, 7, std::nullopt},
      {aum::kPropContainerB, 7, 0, 0, 7, std::nullopt},
      {aum::kPropContainerA, 7, 0, 0, 7, std::nullopt},
      {aum::kPropCameraZtaList, 7, 0, 0, 7, std::nullopt},
      {0x2026, 7, 0, 0, 7, std::nullopt},
      {0x2000, 7, 0, 0, 7, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.prop);
    std::uint32_t type = kUntouched, size = kUntouched;
    ASSERT_EQ(Size(c.prop, 0, &type, &size), c.sized);
    if (c.sized == 0) {
      EXPECT_EQ(type, c.type);
      EXPECT_EQ(size, c.size);
    } else {
      EXPECT_EQ(type, kUntouched);
      EXPECT_EQ(size, kUntouched);
    }
    std::uint32_t buffer[2] = {kUntouched, kUntouched};
    // Ids without a usable size are asked with 0 bytes. Without the second test the
    // kPropDetectDownloads row would claim 0xEEEEEEEE bytes for an 8-byte buffer.
    const std::uint32_t asked = c.sized == 0 && c.size != kUntouched ? c.size : 0;
    EXPECT_EQ(Get(c.prop, 0, asked, buffer), c.data);
    if (c.value) {
      EXPECT_EQ(buffer[0], *c.value);
    }
    // The largest size in the table is 4 bytes, so the second word catches a write past the asked
    // size.
    EXPECT_EQ(buffer[1], kUntouched);
    // One byte short of a size that needs bytes: 100, nothing written.
    if (c.data == 0 && asked != 0) {
      // The successful call above has already filled the word, so it is reset before checking that
      // the short call writes nothing.
      buffer[0] = kUntouched;
      EXPECT_EQ(Get(c.prop, 0, asked - 1, buffer), 100u);
      EXPECT_EQ(buffer[0], kUntouched);
    }
  }
}

TEST_F(AumProperties, TheOrderOfChecks) {
  std::uint32_t type = 0, size = 0, value = 0;
  // The id first, then the pointers, then the size, then the buffer.
  EXPECT_EQ(Size(0x2000, 0, nullptr, nullptr), 7u);
  EXPECT_EQ(Size(aum::kPropDetectFromCamera, 0, nullptr, &size), 96u);
  EXPECT_EQ(Size(aum::kPropDetectFromCamera, 0, &type, nullptr), 96u);
  // There are no slots yet, so slot 0 alone would give 99. The answer 96 shows that null output
  // pointers are noticed before the slot number.
  EXPECT_EQ(Size(aum::kPropSlotFile, 0, nullptr, nullptr), 96u);
  // Size and buffer are both unusable here as well, yet the missing slot decides the answer.
  EXPECT_EQ(Get(aum::kPropSlotFile, 0, 0, nullptr), 99u);
  EXPECT_EQ(Get(aum::kPropDetectFromCamera, 0, 3, &value), 100u);
  EXPECT_EQ(Get(aum::kPropDetectFromCamera, 0, 4, nullptr), 96u);
  // Nothing to write: a null buffer is as good as any.
  EXPECT_EQ(Get(aum::kPropCameraSlots, 0, 0, nullptr), 0u);
  EXPECT_EQ(Get(aum::kPropPossessedLenses, 0, 0, nullptr), 0u);
}

TEST_F(AumProperties, SetsTakeWhatTheyNeed) {
  std::uint32_t value = 0;
  // A set with too few bytes answers 96, where a data call with too few answers 100.
  EXPECT_EQ(Set(aum::kPropDetectFromCamera, 0, 3, &value), 96u);
  EXPECT_EQ(Set(aum::kPropDetectFromCamera, 0, 4, nullptr), 96u);
  EXPECT_EQ(SetU32(aum::kPropDetectFromDownload, 0), 0u);
  EXPECT_EQ(SetU32(aum::kPropDetectFromCamera, 5), 0u);
  EXPECT_EQ(Get(aum::kPropDetectFromCamera, 0, 4, &value), 0u);
  // The switch keeps the number it was given; 5 is not reduced to 1.
  EXPECT_EQ(value, 5u);
  EXPECT_EQ(parser_->detect_from_download(), 0);
  // These ids take no set at all. The value passed is a valid 4-byte one, so 7 comes from the id
  // and not from the data.
  for (std::uint32_t prop : {aum::kPropAddedLensLog, aum::kPropPossessionChanged, aum::kPropStatusCount,
                             aum::kPropStatusRecord, aum::kPropDetectDownloads, aum::kPropSlotFile,
                             0x2000u}) {
    EXPECT_EQ(SetU32(prop, 1), 7u) << std::hex << prop;
  }
  // The camera's images: null data is none at all.
  for (std::uint32_t prop : {aum::kPropContainerA, aum::kPropContainerB, aum::kPropCameraZtaList}) {
    EXPECT_EQ(Set(prop, 0, 48, nullptr), 96u) << std::hex << prop;
    EXPECT_EQ(Set(prop, 1, 48, nullptr), 96u) << std::hex << prop;
  }
  EXPECT_EQ(Set(aum::kPropLensName, 0, 4, nullptr), 96u);
  EXPECT_EQ(Set(aum::kPropLensId, 0, 3, &value), 96u);
  // Null is refused here because the size promises entries. With size 0 a null array is accepted
  // and empties the possessed list.
  EXPECT_EQ(Set(aum::kPropPossessedLenses, 0, 8, nullptr), 96u);
  EXPECT_EQ(Set(aum::kPropCameraSlots, 0, 8, nullptr), 96u);
}

TEST_F(AumProperties, LensNamesAndIdsJoinThePossessedList) {
  // Text and size are passed separately so that a case can cut the name short. "Name" with 5
  // includes the terminator, while "Cut here" with 3 gives "Cut" without one.
  auto name = [&](const std::string& text, std::uint32_t size) { return Set(aum::kPropLensName, 0, size, text.c_str()); };
  EXPECT_EQ(name("Name", 5), 0u);
  EXPECT_EQ(name("Cut here", 3), 0u);  // the caller's bytes bound the name
  EXPECT_EQ(name(std::string(70, 'w'), 71), 0u);  // and so do the field's 64
  // The possession file holds one entry per line, so a name with a line break could not be read
  // back as one name.
  EXPECT_EQ(name("Two\nlines", 10), 96u);
  // A line of this form in the possession file is a switch, so it cannot be a lens name. The text
  // has 24 characters plus the terminator.
  EXPECT_EQ(name("[DetectLensFromCamera=0]", 25), 96u);
  EXPECT_EQ(SetU32(aum::kPropLensId, 2), 0u);
  // Id 0 and the unknown id 99 are accepted without an error but add nothing.
  EXPECT_EQ(SetU32(aum::kPropLensId, 0), 0u);
  EXPECT_EQ(SetU32(aum::kPropLensId, 99), 0u);
  // Newest first: "Name" was added first and stands last, B was added last and stands first.
  EXPECT_EQ(parser_->PossessionLenses()->Names(), (Names{"B", std::string(64, 'w'), "Cut", "Name"}));
  std::uint32_t changed = 0;
  // Reading the flag clears it, so the second read gives 0 until the list changes again.
  EXPECT_EQ(Get(aum::kPropPossessionChanged, 0, 4, &changed), 0u);
  EXPECT_EQ(changed, 1u);
  EXPECT_EQ(Get(aum::kPropPossessionChanged, 0, 4, &changed), 0u);
  EXPECT_EQ(changed, 0u);
  // Not while the camera switch is off.
  EXPECT_EQ(SetU32(aum::kPropDetectFromCamera, 0), 0u);
  // With the switch off the sets still answer 0; only the unchanged count of 4 shows that they
  // were ignored.
  EXPECT_EQ(name("Other", 6), 0u);
  EXPECT_EQ(SetU32(aum::kPropLensId, 3), 0u);
  EXPECT_EQ(parser_->PossessionLenses()->size(), 4u);
}

TEST_F(AumProperties, PossessedNamesThroughPointers) {
  root_.Write(kPossession, std::string("Old\n"));
  Download("0003.bin");
  // The size query loads the file and adds what was downloaded.
  EXPECT_EQ(Texts(aum::kPropPossessedLenses), (Names{"C", "Old"}));
  std::uint32_t type = 0, size = 0;
  // Asking again runs the detection again, but C is already listed, so the count stays at two.
  ASSERT_EQ(Size(aum::kPropPossessedLenses, 0, &type, &size), 0u);
  EXPECT_EQ(size, 2 * aum::kTextPointerSize);
  std::vector<const char*> pointers(2, nullptr);
  EXPECT_EQ(Get(aum::kPropPossessedLenses, 0, size - 1, pointers.data()), 100u);
  EXPECT_EQ(pointers[0], nullptr);

  // Null and empty texts are passed over; a size between entries counts the whole ones.
  const std::vector<const char*> given = {"X", nullptr, "", "Y", "Z"};
  // With 8-byte pointers the size is 4 * 8 + 3 = 35, which holds four whole entries: "X", null, ""
  // and "Y". "Z" would need the fifth, so it is left out.
  EXPECT_EQ(Set(aum::kPropPossessedLenses, 0, static_cast<std::uint32_t>(4 * aum::kTextPointerSize + 3), given.data()), 0u);
  EXPECT_EQ(parser_->PossessionLenses()->Names(), (Names{"X", "Y"}));
  // One bad name refuses the whole array, and the old list stays: "Kept" is not taken although it
  // comes first.
  EXPECT_EQ(SetTexts(aum::kPropPossessedLenses, {"Kept", "Bad\nname"}), 96u);
  EXPECT_EQ(parser_->PossessionLenses()->Names(), (Names{"X", "Y"}));
  EXPECT_EQ(Set(aum::kPropPossessedLenses, 0, 0, nullptr), 0u);
  EXPECT_TRUE(parser_->PossessionLenses()->empty());
}

TEST_F(AumProperties, DownloadDetectionBySwitchAndById) {
  root_.Write(kPossession, std::string("[DetectLensFromDownload=0]\n"));
  Download("2.bin");
  EXPECT_TRUE(Texts(aum::kPropPossessedLenses).empty());  // the switch is off
  std::uint32_t type = 0, size = 0xEEEEEEEE;
  EXPECT_EQ(Size(aum::kPropDetectDownloads, 0, &type, &size), 0u);
  EXPECT_EQ(type, 38u);
  EXPECT_EQ(size, 0xEEEEEEEEu);
  // The answer is 7, as for an id without data, but the call has its effect: it adds the
  // downloaded lens even though the file's switch is off. Callers cannot tell from the result that
  // the list changed.
  EXPECT_EQ(Get(aum::kPropDetectDownloads, 0, 0, nullptr), 7u);  // detected all the same
  EXPECT_EQ(Texts(aum::kPropPossessedLenses), (Names{"B"}));
}

TEST_F(AumProperties, CameraSlotsReassigned) {
  DaxLensCorrectionData* a = Named("A");
  DaxLensCorrectionData* b = Named("B");
  // Slots before the set, the names wanted, and the slots after it. A slot whose lens is wanted
  // keeps its place and kind, whatever the order of the names. Other slots are freed, and the
  // remaining known names fill them from the front with kind 3. A freed slot that gets no name
  // also becomes kind 3, without a record, while a slot that was empty and stays so keeps kind 0.
  struct Case {
    std::vector<CameraSlotEntry> slots;
    std::vector<const char*> wanted;
    std::vector<std::pair<std::uint32_t, std::string>> after;
  };
  // In the first row B is wanted and keeps slot 1 with kind 2. A is not, so its slot 0 is free and
  // takes C as {3, "C"}. The empty name asks for nothing, and slot 2 stays {0, "-"}.
  const Case cases[] = {
      {{{1, a}, {2, b}, {0, nullptr}}, {"B", "C", ""}, {{3, "C"}, {2, "B"}, {0, "-"}}},
      {{{1, a}, {1, b}}, {"C"}, {{3, "C"}, {3, "-"}}},
      // More wanted than free slots: the rest is dropped.
      {{{1, a}}, {"B", "C"}, {{3, "B"}}},
      // One name twice takes two slots.
      {{{0, nullptr}, {0, nullptr}}, {"A", "A"}, {{3, "A"}, {3, "A"}}},
      // An unknown name leaves its slot free for the next one.
      {{{1, a}, {1, b}}, {"Unknown", "C"}, {{3, "C"}, {3, "-"}}},
      {{{1, a}, {2, b}}, {"B", "A"}, {{1, "A"}, {2, "B"}}},
      {{}, {"A"}, {}},
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    parser_->CameraSlots() = cases[i].slots;
    EXPECT_EQ(SetTexts(aum::kPropCameraSlots, cases[i].wanted), 0u);
    EXPECT_EQ(Slots(), cases[i].after);
    Names shown;
    // A host sees an empty slot as an empty text, not as the "-" that Slots() uses.
    for (const auto& [kind, name] : cases[i].after) shown.push_back(name == "-" ? "" : name);
    EXPECT_EQ(Texts(aum::kPropCameraSlots), shown);
  }
}

TEST_F(AumProperties, TheFileOfEachSlot) {
  DaxLensCorrectionData* a = Named("A");
  DaxLensCorrectionData* b = Named("B");
  DaxLensCorrectionData* c = Named("C");
  a->camera_file_name = "AB0001.bin";
  c->camera_file_name = "AB0003.bin";
  root_.Write(kCamZta + "AB0001.bin", std::string("twenty bytes of data"));
  // One slot for each outcome. Slots 1 and 2 hold the same record, but only kind 2 delivers its
  // file; kind 1 has no bytes to give. B has no file name, and C's file was never written to the
  // folder.
  parser_->CameraSlots() = {{0, nullptr}, {1, a}, {2, a}, {3, nullptr}, {3, b}, {2, c}};
  struct Case {
    DaxResult sized;
    std::uint32_t size;
    DaxResult data;
    std::string bytes;
  };
  // For slots 4 and 5 the size query still succeeds, with size 0, and the failure shows only in
  // the data call. A caller must therefore check both results.
  const Case cases[] = {
      {0, 0, 0, ""},
      {0, 0, 0, ""},
      {0, 20, 0, "twenty bytes of data"},
      {0, 16, 0, std::string(24, '\0')},  // an emptied slot: zeros, the caller's whole buffer
      {0, 0, 2, ""},   // a record without a file name
      {0, 0, 34, ""},  // a file that is gone
      {99, 0, 99, ""},
  };
  for (std::uint32_t slot = 0; slot < std::size(cases); ++slot) {
    SCOPED_TRACE(slot);
    const Case& want = cases[slot];
    std::uint32_t type = 0, size = 0xEEEEEEEE;
    ASSERT_EQ(Size(aum::kPropSlotFile, slot, &type, &size), want.sized);
    if (want.sized == 0) {
      EXPECT_EQ(type, 31u);
      EXPECT_EQ(size, want.size);
    }
    // Four bytes longer than the file, so the untouched '#' tail shows that only the file's own
    // bytes are written. The emptied slot differs: its size is 16, yet all 24 bytes of the buffer
    // become zeros.
    std::string buffer(24, '#');
    EXPECT_EQ(Get(aum::kPropSlotFile, slot, static_cast<std::uint32_t>(buffer.size()), buffer.data()), want.data);
    EXPECT_EQ(buffer.substr(0, want.bytes.size()), want.bytes);
    EXPECT_EQ(buffer.substr(want.bytes.size()), std::string(24 - want.bytes.size(), '#'));
  }
  // A file that grew after the size query is not cut to the caller's buffer.
  root_.Write(kCamZta + "AB0001.bin", std::string(30, 'g'));
  // The buffer has the 20 bytes of the earlier size query, but the file now holds 30. The data
  // call goes by the file's present size and writes nothing rather than a part of it.
  std::string buffer(20, '#');
  EXPECT_EQ(Get(aum::kPropSlotFile, 2, 20, buffer.data()), 100u);
  EXPECT_EQ(buffer, std::string(20, '#'));
}

TEST_F(AumProperties, CameraZtaListAssignsTheCamZtaFiles) {
  root_.Write(kCamZta + "AB0002.bin", std::string("x"));
  // The list holds only zero bytes, so the name that B gets can come only from the file in the
  // folder.
  std::uint8_t list[16] = {};
  EXPECT_EQ(Set(aum::kPropCameraZtaList, 1, sizeof list, list), 0u);  // statuses only: no assignment
  EXPECT_EQ(Named("B")->camera_file_name, "");
  EXPECT_EQ(Set(aum::kPropCameraZtaList, 0, sizeof list, list), 0u);
  EXPECT_EQ(Named("B")->camera_file_name, "AB0002.bin");
}

TEST(AumPropertyTable, OneRowPerIdAndNativePointers) {
  const std::uint32_t ids[] = {0x2006, 0x2020, 0x2021, 0x2022, 0x2023, 0x2024, 0x2025, 0x2027,
                               0x2028, 0x2029, 0x40D, 0x1000211, 0x100041D, 0x1000442, 0x1000453};
  for (std::uint32_t id : ids) {
    ASSERT_NE(aum::FindProperty(id), nullptr) << std::hex << id;
    EXPECT_EQ(aum::FindProperty(id)->id, id);
    // The whole 32-bit id has to match: 0x10002006 must not find the row of 0x2006.
    EXPECT_EQ(aum::FindProperty(id + 0x10000000), nullptr);
  }
  std::size_t rows = 0;
  // Ten of the ids above lie in this range. The exact count also fails on a row that the list does
  // not name, such as one for 0x2026.
  for (std::uint32_t id = 0x2000; id < 0x2100; ++id) rows += aum::FindProperty(id) != nullptr;
  EXPECT_EQ(rows, 10u);
  // Hosts pass and receive arrays of their own pointers, so the entry size has to follow the
  // build's pointer width.
  EXPECT_EQ(aum::kTextPointerSize, sizeof(void*));
}

}  // namespace
