/*
 * Exercises the lens data a camera keeps for one lens, in its 3500 and 3900 forms, against a small
 * lens dictionary that the fixture puts into global state and clears again. Block builds a header
 * with recognisable table values, Bytes serialises it, and the tests load those bytes into an
 * object, which picks its dictionary record by lens id and focal ends and builds the display name
 * from it. The answers are then read back through the info record, the property calls and the
 * tables. Loading needs the dictionary to be filled first, since without a matching record the
 * lens is not identified.
 */
#include "lensdata/camera/camera_lens_data.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "framework/byte_order.h"
#include "tests/support/captured_log.h"
#include "tests/support/lens_records.h"

namespace {

using quvax::testing::CapturedLog;
using quvax::testing::MakeLens;

constexpr std::uint32_t k14 = kLensFlagExtender14x;
constexpr std::uint32_t k2 = kLensFlagExtender2x;

// A lens block of the given form with distinct table values, written little-endian.
CameraLensBlock Block(std::uint16_t first_focal, std::uint16_t second_focal, std::uint8_t generation = 0,
                      std::uint16_t lens_id = 0) {
  // Value-initialised, so fields that are not set below are zero rather than leftover stack bytes.
  CameraLensBlock b{};
  b.header.lens_id = lens_id;
  b.header.data_version = 15;
  b.header.first_focal = first_focal;
  b.header.second_focal = second_focal;
  b.header.word4 = 0x0A0B;
  b.header.byte16 = 0x16;
  b.header.byte17 = 0x17;
  b.header.correction_available = 0x03;
  b.header.correction_on = 0x01;
  b.header.extender_generation = generation;
  // The tables start from different bases, so a value read back tells both its table and its
  // index: illumination[415] is 0x0100 + 415 = 0x029F, while chromatic[0] is 0x3000. A table read
  // from the wrong offset therefore shows up as a wrong value.
  for (std::uint32_t i = 0; i < kIlluminationValues; ++i) b.tables.illumination[i] = static_cast<std::uint16_t>(0x0100 + i);
  // The four bytes of the first value differ, so a reversed byte order cannot go unnoticed; the
  // fourth value is 0x01020304 * 4 = 0x04080C10.
  for (std::uint32_t i = 0; i < kOpenFNumberValues; ++i) b.tables.open_fnumber[i] = 0x01020304u * (i + 1);
  for (std::uint32_t i = 0; i < kDistortionValues; ++i) b.tables.distortion[i] = static_cast<std::uint16_t>(0x2000 + i);
  for (std::uint32_t i = 0; i < kChromaticValues; ++i) b.tables.chromatic[i] = static_cast<std::uint16_t>(0x3000 + i);
  return b;
}

std::vector<std::uint8_t> Bytes(const CameraLensBlock& block, bool tables_3900, std::uint32_t order = kLittleEndian) {
  // The buffer has exactly the size of the chosen form, so a writer that needs more than the form
  // allows fails the ok() check below.
  std::vector<std::uint8_t> bytes(tables_3900 ? kCameraLensBlockSize3900 : kCameraLensBlockSize3500);
  SpanWriter out(bytes.data(), bytes.size(), order);
  WriteCameraLensBlock(block.header, block.tables, tables_3900, &out);
  // EXPECT and not ASSERT: a fatal assertion returns without a value, which does not compile in a
  // function that returns the bytes.
  EXPECT_TRUE(out.ok());
  return bytes;
}

std::uint16_t HeaderValue(CDaxLensCameraData3500& lens, std::uint32_t id) {
  // Starts at a value no test expects, so a call that writes nothing is seen in the comparison as
  // well as in its result.
  std::uint16_t value = 0xFFFF;
  // The qualified name bypasses virtual dispatch. Header values are answered by the base class;
  // the same request made on a 3900 object directly gets 80, as the Properties test shows.
  EXPECT_EQ(lens.CDaxLensData::GetPropertyData(id, 0, sizeof value, &value), 0u);
  return value;
}

class CameraLensData : public ::testing::Test {
 protected:
  void SetUp() override {
    // The records differ in their extender flags on purpose: 901 has the 1.4x flag, 902 the 2x
    // flag, 904 both, and 900 and 903 neither. Tests also use the positions, such as index 2 for
    // lens 902, so new records belong at the end.
    LensDictionary() = {MakeLens(900, 100, 300, "Zoom 100-300", 0x10, 1234),
                        MakeLens(901, 420, 420, "Tele 420", 0x10 | k14, 1235),
                        MakeLens(902, 600, 600, "Tele 600", 0x10 | k2, 1236),
                        MakeLens(903, 200, 200, "Tele 200", 0x10, 1237),
                        MakeLens(904, 840, 840, "Tele 840", 0x10 | k14 | k2, 1238)};
  }
  // The dictionary is global, so records left here would be seen by whatever test runs next in the
  // same process.
  void TearDown() override { LensDictionary().clear(); }
};

TEST_F(CameraLensData, BlockBytesAtTheirPlaces) {
  // The larger form is used because it holds the distortion and chromatic tables too. The block's
  // own lens id, 0x1234, is written as given; it is replaced only when an object loads the block.
  const std::vector<std::uint8_t> bytes = Bytes(Block(100, 300, 1, 0x1234), true);
  ByteReader in(bytes.data(), bytes.size());
  EXPECT_EQ(in.U16(), 0x1234u);  // lens id at 0
  EXPECT_EQ(in.U16(), 15u);      // data version at 2
  EXPECT_EQ(in.U16(), 100u);     // the words as given: the camera holds the wide end first
  EXPECT_EQ(in.U16(), 300u);
  in.Seek(16);
  // Read little-endian, the four single bytes 0x16, 0x17, 0x03 and 0x01 make 0x01031716: word
  // byte16, byte17, correction available, correction on, from the lowest byte up.
  EXPECT_EQ(in.U32(), 0x01031716u);  // bytes 16 to 19
  EXPECT_EQ(in.U8(), 1u);            // byte 20
  // The tables follow the 32-byte header without gaps: 416 illumination words take 832 bytes and
  // end at 864, four 32-bit F-numbers end at 880, 112 distortion words end at 1104, and 800
  // chromatic words end at 2704.
  in.Seek(32);
  EXPECT_EQ(in.U16(), 0x0100u);
  in.Seek(864);
  EXPECT_EQ(in.U32(), 0x01020304u);
  in.Seek(880);
  EXPECT_EQ(in.U16(), 0x2000u);
  in.Seek(1104);
  EXPECT_EQ(in.U16(), 0x3000u);
  // The last chromatic word, index 799: 1104 + 799 * 2 = 2702. Reading it proves the length of the
  // table as well as its start.
  in.Seek(2702);
  EXPECT_EQ(in.U16(), 0x3000u + 799);
}

TEST_F(CameraLensData, FocalWordsInEitherOrder) {
  // The larger word becomes the tele end whichever comes first, so both orders must find the same
  // record, 900.
  for (auto [first, second] : {std::pair<int, int>{100, 300}, {300, 100}}) {
    CDaxLensCameraData3500 lens;
    const std::vector<std::uint8_t> bytes = Bytes(Block(first, second), false);
    ASSERT_EQ(lens.Load(bytes.data(), bytes.size(), kLittleEndian, 900), 0u);
    EXPECT_EQ(HeaderValue(lens, kPropTeleEnd), 300u);
    EXPECT_EQ(HeaderValue(lens, kPropWideEnd), 100u);
    EXPECT_STREQ(lens.GetLensInfo().display_name, "Zoom 100-300");
  }
  // A prime lens stored with a wide end of 0 is looked up with wide = tele.
  CDaxLensCameraData3500 prime;
  // The 0 is replaced before the lookup and the replacement stays in the header: the record found
  // has both ends at 200, and the wide end then reads 200.
  const std::vector<std::uint8_t> bytes = Bytes(Block(0, 200), false);
  ASSERT_EQ(prime.Load(bytes.data(), bytes.size(), kLittleEndian, 903), 0u);
  EXPECT_EQ(HeaderValue(prime, kPropWideEnd), 200u);
}

TEST_F(CameraLensData, LoadTakesTheEntrysLensIdAndFillsTheRecord) {
  CDaxLensCameraData3500 lens;
  // The block carries lens id 77, which no dictionary record has, so the load can succeed only
  // with the id passed in, 900.
  const std::vector<std::uint8_t> bytes = Bytes(Block(100, 300, 1, 77), false);
  ASSERT_EQ(lens.Load(bytes.data(), bytes.size(), kLittleEndian, 900), 0u);
  EXPECT_EQ(HeaderValue(lens, kPropLensId), 900u);
  EXPECT_EQ(HeaderValue(lens, kPropDataVersion), 15u);
  EXPECT_EQ(HeaderValue(lens, kPropHeaderWord4), 0x0A0Bu);
  EXPECT_EQ(HeaderValue(lens, kPropHeaderByte16), 0x16u);
  EXPECT_EQ(lens.GetBaseData().correction_available, 0x03);
  EXPECT_EQ(lens.GetBaseData().correction_on, 0x01);
  EXPECT_EQ(lens.GetBaseData().extender_generation, 0);  // a 3500 object never takes byte 20
  EXPECT_EQ(lens.GetBaseData().byte_order, kLittleEndian);
  const LensInfoRecord& info = lens.GetLensInfo();
  // The lens id fills the upper half and the dictionary's data code the lower: 900 is 0x0384 and
  // 1234 is 0x04D2, which gives 0x038404D2.
  EXPECT_EQ(info.lens_id_data_code, (900u << 16) | 1234);
  EXPECT_EQ(info.entry_count, 1u);
  EXPECT_EQ(info.extender_kind, kExtenderNone);
  // The last illumination value, so the table is known to be read to its end.
  EXPECT_EQ(lens.Block().tables.illumination[415], 0x0100u + 415);
  EXPECT_EQ(lens.Block().tables.open_fnumber[3], 0x01020304u * 4);
}

TEST_F(CameraLensData, ByteOrderSelectors) {
  // The bytes are written little-endian throughout, and only the order named to the reader
  // changes. Reading them big-endian swaps within each value: version 15, 0x000F, becomes 0x0F00
  // and 0x01020304 becomes 0x04030201.
  const std::vector<std::uint8_t> bytes = Bytes(Block(100, 300), true);
  struct Case {
    std::uint32_t order;
    std::uint16_t version, first_table_value;
    std::uint32_t open_fnumber;
  } cases[] = {{kLittleEndian, 15, 0x0100, 0x01020304},
               {kAsStored, 15, 0x0100, 0x01020304},
               {kBigEndian, 0x0F00, 0x0001, 0x04030201}};
  for (const Case& c : cases) {
    CDaxLensCameraData3900 lens(false);
    // ReadBody is used without a lookup because a swapped header cannot be identified here: the
    // focal words 100 and 300 would become 25600 and 11265, and no dictionary record has those
    // ends.
    ASSERT_EQ(lens.ReadBody(bytes.data(), bytes.size(), c.order), 0u);
    EXPECT_EQ(HeaderValue(lens, kPropDataVersion), c.version) << std::hex << c.order;
    EXPECT_EQ(lens.Block().tables.illumination[0], c.first_table_value);
    EXPECT_EQ(lens.Block().tables.open_fnumber[0], c.open_fnumber);
    // The selector is kept as it was passed, so kAsStored stays distinct from kLittleEndian
    // although both gave the same values.
    EXPECT_EQ(lens.GetBaseData().byte_order, c.order);
  }
}

TEST_F(CameraLensData, ExactlyAWholeBlockIsEnough) {
  for (bool large : {false, true}) {
    const std::vector<std::uint8_t> bytes = Bytes(Block(100, 300), large);
    // Both forms are held through the base pointer, so the same calls check the 3500 size and, by
    // virtual dispatch, the 3900 size.
    std::unique_ptr<CDaxLensCameraData3500> lens(large ? new CDaxLensCameraData3900(false)
                                                       : new CDaxLensCameraData3500);
    // One byte less than a block is refused before the header is taken, although the 32 header
    // bytes are there.
    EXPECT_EQ(lens->Load(bytes.data(), bytes.size() - 1, kLittleEndian, 900), 96u);
    EXPECT_EQ(HeaderValue(*lens, kPropDataVersion), 0u);  // nothing read
    EXPECT_EQ(lens->Load(bytes.data(), bytes.size(), kLittleEndian, 900), 0u);
    EXPECT_EQ(lens->Load(nullptr, bytes.size(), kLittleEndian, 900), 96u);
    // ReadHeader needs just the 32 header bytes, unlike Load and LoadHeader, which ask for a whole
    // block.
    EXPECT_EQ(lens->ReadHeader(bytes.data(), 31, kLittleEndian), 96u);
    EXPECT_EQ(lens->ReadHeader(nullptr, 32, kLittleEndian), 96u);

    // The header alone answers as Load does, the test of the whole block included.
    std::unique_ptr<CDaxLensCameraData3500> header(large ? new CDaxLensCameraData3900(false)
                                                         : new CDaxLensCameraData3500);
    EXPECT_EQ(header->LoadHeader(bytes.data(), bytes.size() - 1, kLittleEndian, 900), 96u);
    EXPECT_EQ(header->LoadHeader(nullptr, bytes.size(), kLittleEndian, 900), 96u);
    ASSERT_EQ(header->LoadHeader(bytes.data(), bytes.size(), kLittleEndian, 900), 0u);
    // By now the other object has refused three calls after its good load, so the match also shows
    // that those left its record alone. The comparison covers whole records, including the bytes
    // behind the end of the name.
    EXPECT_EQ(std::memcmp(&header->GetLensInfo(), &lens->GetLensInfo(), sizeof(LensInfoRecord)), 0);
    for (std::uint32_t id : {kPropLensId, kPropDataVersion, kPropTeleEnd, kPropWideEnd, kPropHeaderWord4}) {
      EXPECT_EQ(HeaderValue(*header, id), HeaderValue(*lens, id)) << std::hex << id;
    }
  }
}

TEST_F(CameraLensData, ANewHeaderIsNamedAnew) {
  // The same lens in a block of the plain and then of the "III" extender:
  // naming the second must not keep the first one's extender kind.
  CDaxLensCameraData3900 lens(false);
  // The blocks differ only in the generation byte, 0 or 1, and record 902 has the 2x flag, so a
  // changed name can come from that byte alone.
  const std::vector<std::uint8_t> plain = Bytes(Block(600, 600, 0), true);
  const std::vector<std::uint8_t> third = Bytes(Block(600, 600, 1), true);
  ASSERT_EQ(lens.Load(plain.data(), plain.size(), kLittleEndian, 902), 0u);
  EXPECT_STREQ(lens.GetLensInfo().display_name, "Tele 600 +2x");
  // ReadHeader replaces the header without naming the lens; Identify must follow before the info
  // record describes the new header.
  ASSERT_EQ(lens.ReadHeader(third.data(), third.size(), kLittleEndian), 0u);
  ASSERT_EQ(lens.Identify(902), 0u);
  EXPECT_EQ(lens.GetLensInfo().extender_kind, kExtenderThirdGeneration);
  EXPECT_STREQ(lens.GetLensInfo().display_name, "Tele 600 +2x III");
  // The way back matters too: LoadHeader does both steps, and a generation left at 1 would keep
  // the "III" in the name.
  ASSERT_EQ(lens.LoadHeader(plain.data(), plain.size(), kLittleEndian, 902), 0u);
  EXPECT_STREQ(lens.GetLensInfo().display_name, "Tele 600 +2x");
}

TEST_F(CameraLensData, UnknownLensLogsAndAnswers6) {
  // The log is captured before the load, because the message is written during it.
  CapturedLog log;
  CDaxLensCameraData3500 lens;
  // Lens 900 is in the dictionary with a tele end of 300. An end of 301 makes it unknown, since
  // the id alone is not enough for a match.
  const std::vector<std::uint8_t> bytes = Bytes(Block(100, 301), false);
  EXPECT_EQ(lens.Load(bytes.data(), bytes.size(), kLittleEndian, 900), 6u);
  EXPECT_EQ(log.text_, "!!! Database unknown Lens 900 W:100 T:301\n");
  char name[64];
  // Without an identified lens the name request is answered with 2 instead of an empty name.
  EXPECT_EQ(lens.GetPropertyData(kPropModelName, 0, sizeof name, name), 2u);
}

TEST_F(CameraLensData, DisplayNames) {
  // The 3500 form writes "+2.0x" and ignores the generation. The 3900 form writes "+2x", or
  // "+2.0x" when constructed with true, and adds "III" for generation 1, where the constructor
  // argument no longer matters. Lens 903 has no extender flag: its name stays bare, yet generation
  // 1 still sets its extender kind.
  struct Case {
    std::uint16_t lens_id, focal;
    bool large, plus_2_0x;
    std::uint8_t generation;
    const char* name;
    std::uint32_t kind;
  } cases[] = {
      {902, 600, false, false, 0, "Tele 600 +2.0x", kExtenderPresent},
      {901, 420, false, false, 1, "Tele 420 +1.4x", kExtenderPresent},
      {903, 200, false, false, 0, "Tele 200", kExtenderNone},
      {902, 600, true, false, 0, "Tele 600 +2x", kExtenderPresent},
      {902, 600, true, true, 0, "Tele 600 +2.0x", kExtenderPresent},
      {902, 600, true, false, 1, "Tele 600 +2x III", kExtenderThirdGeneration},
      {902, 600, true, true, 1, "Tele 600 +2x III", kExtenderThirdGeneration},
      {901, 420, true, false, 0, "Tele 420 +1.4x", kExtenderPresent},
      {901, 420, true, false, 1, "Tele 420 +1.4x III", kExtenderThirdGeneration},
      {904, 840, true, false, 1, "Tele 840 +1.4x III", kExtenderThirdGeneration},  // 1.4x goes first
      {903, 200, true, false, 1, "Tele 200", kExtenderThirdGeneration},
      {903, 200, true, false, 2, "Tele 200", kExtenderNone},
  };
  for (const Case& c : cases) {
    std::unique_ptr<CDaxLensCameraData3500> lens(c.large ? new CDaxLensCameraData3900(c.plus_2_0x)
                                                         : new CDaxLensCameraData3500);
    const std::vector<std::uint8_t> bytes = Bytes(Block(c.focal, c.focal, c.generation), c.large);
    ASSERT_EQ(lens->Load(bytes.data(), bytes.size(), kLittleEndian, c.lens_id), 0u) << c.name;
    EXPECT_STREQ(lens->GetLensInfo().display_name, c.name);
    EXPECT_EQ(lens->GetLensInfo().extender_kind, c.kind) << c.name;
    char name[64];
    // The name handed out as a property must be the one in the info record, extender suffix
    // included.
    ASSERT_EQ(lens->GetPropertyData(kPropModelName, 0, sizeof name, name), 0u);
    EXPECT_STREQ(name, c.name);
  }
}

TEST_F(CameraLensData, NamesFitTheirBufferOrAreRefused) {
  CDaxLensCameraData3900 lens(false);
  const std::vector<std::uint8_t> bytes = Bytes(Block(600, 600), true);
  ASSERT_EQ(lens.Load(bytes.data(), bytes.size(), kLittleEndian, 902), 0u);
  char name[16];
  // Filled with a marker so that a refused call can be shown to have written nothing, not even a
  // first character or a NUL.
  std::memset(name, 'x', sizeof name);
  EXPECT_EQ(lens.GetPropertyData(kPropModelName, 0, 12, name), 96u);  // "Tele 600 +2x" needs 13
  EXPECT_EQ(name[0], 'x');
  EXPECT_EQ(lens.GetPropertyData(kPropModelName, 0, 13, name), 0u);
  EXPECT_STREQ(name, "Tele 600 +2x");
  // A null buffer is refused even when the stated size would be large enough.
  EXPECT_EQ(lens.FormatLensName(LensDictionary()[2], 64, nullptr), 96u);
  // A dictionary name that fills its 64 bytes without a NUL is read within them.
  LensDictionaryRecord full = LensDictionary()[3];
  // Lens 903 has no extender flag, so no suffix follows and the result is exactly the 64
  // characters. They need 65 bytes with the NUL, which the 80-byte buffer has.
  std::memset(full.name, 'n', sizeof full.name);
  char long_name[80];
  EXPECT_EQ(lens.FormatLensName(full, sizeof long_name, long_name), 0u);
  EXPECT_EQ(std::string(long_name), std::string(64, 'n'));
}

TEST_F(CameraLensData, Properties) {
  CDaxLensCameraData3900 lens(false);
  const std::vector<std::uint8_t> bytes = Bytes(Block(600, 600, 1), true);
  ASSERT_EQ(lens.Load(bytes.data(), bytes.size(), kLittleEndian, 902), 0u);
  LensInfoRecord info;
  // A buffer too small for the info record or the generation byte gives 100, whereas one too small
  // for the name gives 96, the same answer as a null pointer.
  EXPECT_EQ(lens.GetPropertyData(kPropLensInfo, 0, sizeof info - 1, &info), 100u);
  ASSERT_EQ(lens.GetPropertyData(kPropLensInfo, 0, sizeof info, &info), 0u);
  EXPECT_EQ(std::memcmp(&info, &lens.GetLensInfo(), sizeof info), 0);
  std::uint8_t generation = 0;
  ASSERT_EQ(lens.GetPropertyData(kPropExtenderGeneration, 0, 1, &generation), 0u);
  EXPECT_EQ(generation, 1u);
  EXPECT_EQ(lens.GetPropertyData(kPropExtenderGeneration, 0, 0, &generation), 100u);
  EXPECT_EQ(lens.GetPropertyData(kPropLensInfo, 0, sizeof info, nullptr), 96u);
  EXPECT_EQ(lens.GetPropertyData(kPropDataVersion, 0, 2, &info), 80u);  // header values only through the base
  EXPECT_EQ(lens.SetPropertyData(0x2003, 0, sizeof(void*), &info), 80u);

  std::uint32_t type = 0, size = 0;
  // The tables' size is the block without its 32-byte header: 2704 - 32 = 2672 here, and 880 - 32
  // = 848 for the 3500 form, which ends after the F-numbers.
  ASSERT_EQ(lens.GetLensPropertySize(kPropCameraLensTables, 0, &type, &size), 0u);
  EXPECT_EQ(type, 14u);
  EXPECT_EQ(size, 2672u);
  CDaxLensCameraData3500 small;
  ASSERT_EQ(small.GetLensPropertySize(kPropCameraLensTables, 0, &type, &size), 0u);
  EXPECT_EQ(size, 848u);
  // A property id without a known size is answered with 7, not with a size of 0.
  EXPECT_EQ(small.GetLensPropertySize(0x2001, 0, &type, &size), 7u);
}

TEST_F(CameraLensData, ChainsOwnTheirMembers) {
  // The head lives on the stack and the members on the heap: a successful AppendNext hands the
  // member to the chain, so the test must not delete second or third itself.
  CDaxLensCameraData3500 head;
  auto* second = new CDaxLensCameraData3500;
  auto* third = new CDaxLensCameraData3900(true);
  EXPECT_EQ(head.AppendNext(nullptr), 96u);
  EXPECT_EQ(head.AppendNext(&head), 96u);
  ASSERT_EQ(head.AppendNext(second), 0u);
  // Called on the head, but the new member goes behind the last one, which is why third is found
  // after second.
  ASSERT_EQ(head.AppendNext(third), 0u);
  EXPECT_EQ(head.AppendNext(second), 96u);  // already in the chain: it would be owned twice
  // Taking the head as a member would close the chain into a ring, and the chain would then own an
  // object that lives on the stack.
  EXPECT_EQ(second->AppendNext(&head), 96u);
  EXPECT_EQ(head.GetNext(), second);
  EXPECT_EQ(second->GetNext(), third);
  // The refused calls must have added nothing, so the chain still ends at third.
  EXPECT_EQ(third->GetNext(), nullptr);
}

}  // namespace
