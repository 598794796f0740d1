/*
 * Calls the library's exports as a host would and checks the codes they return, the handles they
 * hand out and the bytes they must leave alone. The Exports tests share one process-wide library
 * state, so the fixture terminates it around a test, and a test that needs it ready initialises it
 * itself. Such a test typically creates an empty reference, makes calls on it and releases it,
 * with the registry's count or an object observer showing whether the reference is really gone.
 * The two plain tests at the end use no library state: they pin the public numbers and the layout
 * of a record.
 */
#include "interface/quvax.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <string>
#include <vector>

#include "framework/file_stream.h"
#include "framework/object.h"
#include "interface/library_state.h"
#include "lensdata/zta/collect_table.h"
#include "lensdata/zta/download_folder.h"
#include "tests/support/property_selectors.h"
#include "tests/support/temp_dir.h"
#include "tests/support/program_module.h"
#include "lensdata/zta/zta_source_file.h"

namespace {

using quvax::testing::TempDir;

// Every test starts and ends with the library uninitialised.
class Exports : public ::testing::Test {
 protected:
  // The built-in master data is a resource of the module the library runs
  // in: this program's, as the library's entry point would record it.
  void SetUp() override {
    quvax::testing::UseProgramAsLibraryModule();
    // The result is not checked: terminating a library that is already down also answers QUVAX_OK,
    // so this does no harm after a test that cleaned up.
    QuvaxTerminate();
  }
  // Runs even when a failed ASSERT has left the test body early, so a reference the test never
  // released does not reach the next one.
  void TearDown() override { QuvaxTerminate(); }
};

// The tally the observer writes through its context pointer. It is a local of the test, which is
// why the tests unregister the observer as their last step.
struct Deaths {
  int references = 0;
};

// Other events and other object types are passed over, so the tally equals the number of
// references destroyed while the observer was registered.
void CountReferenceDeaths(std::uint32_t event, CDaxObject* object, void* context) {
  if (event == kObjectDestroyed && object->GetType() == kTypeReference) ++static_cast<Deaths*>(context)->references;
}

TEST_F(Exports, InitializeAndTerminate) {
  EXPECT_EQ(QuvaxTerminate(), QUVAX_OK);  // without a preceding initialise
  EXPECT_EQ(QuvaxInitialize(), QUVAX_OK);
  // A second initialise is refused with the same code that other calls give before the first one.
  // The terminate and initialise that follow show that the refusal leaves the library usable and
  // that it can be started again.
  EXPECT_EQ(QuvaxInitialize(), QUVAX_ERR_NOT_READY);
  EXPECT_EQ(QuvaxTerminate(), QUVAX_OK);
  EXPECT_EQ(QuvaxInitialize(), QUVAX_OK);
}

TEST_F(Exports, NothingButRetainAndReleaseBeforeInitialize) {
  // A non-null junk value: finding null after the failed call proves that the export cleared the
  // caller's handle. It is set again before the next call because the first has just cleared it.
  QuvaxRef ref = reinterpret_cast<QuvaxRef>(0x1234);
  std::uint32_t type = 0, size = 0;
  char buffer[8] = {};
  EXPECT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref), QUVAX_ERR_NOT_READY);
  EXPECT_EQ(ref, nullptr);
  ref = reinterpret_cast<QuvaxRef>(0x1234);
  EXPECT_EQ(QuvaxCreateRef("x.ldt", QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, &ref), QUVAX_ERR_NOT_READY);
  EXPECT_EQ(ref, nullptr);
  // Built unit by unit, so the text does not depend on how wide the platform's wchar_t is.
  const QuvaxWChar wide[] = {'x', '.', 'l', 'd', 't', 0};
  EXPECT_EQ(QuvaxCreateRefEx(wide, QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, &ref), QUVAX_ERR_NOT_READY);
  EXPECT_EQ(QuvaxGetPropertySize(nullptr, 1, 0, 0, 0, &type, &size), QUVAX_ERR_NOT_READY);
  EXPECT_EQ(QuvaxGetPropertyData(nullptr, 1, 0, 0, 0, sizeof buffer, buffer), QUVAX_ERR_NOT_READY);
  EXPECT_EQ(QuvaxSetPropertyData(nullptr, 1, 0, 0, 0, sizeof buffer, buffer), QUVAX_ERR_NOT_READY);
  EXPECT_EQ(QuvaxGetPropertyDesc(nullptr, 1, buffer), QUVAX_ERR_NOT_READY);
  // Once the library is initialised, the same null handle is answered with
  // QUVAX_ERR_INVALID_PARAMETER, so readiness has to be checked before the handle.
  EXPECT_EQ(QuvaxReflectProperty(nullptr), QUVAX_ERR_NOT_READY);
  // These two calls return a count, so they cannot refuse with an ordinary code: 2 would read as
  // two holders. They use the all-ones value instead, which no count reaches because counts stop
  // at 0xFFFF.
  EXPECT_EQ(QuvaxRetain(nullptr), QUVAX_NOT_A_REFERENCE);
  EXPECT_EQ(QuvaxRelease(nullptr), QUVAX_NOT_A_REFERENCE);
}

// One kind code and the answer creation must give for it. The name becomes part of the generated
// test's name, so it has to be unique and made of letters and digits.
struct CreateCase {
  const char* name;
  std::uint32_t kind;
  std::uint32_t expected;
};

class CreateEmpty : public Exports, public ::testing::WithParamInterface<CreateCase> {};

TEST_P(CreateEmpty, AnswersTheKindsCode) {
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  QuvaxRef ref = reinterpret_cast<QuvaxRef>(0x1234);
  EXPECT_EQ(QuvaxCreateEmptyRef(GetParam().kind, 1234, &ref), GetParam().expected);
  // The handle must be null exactly when creation fails: for kind 0 both sides are true, for
  // QUVAX_KIND_TOV both are false.
  EXPECT_EQ(ref == nullptr, GetParam().expected != QUVAX_OK);
  // Looking at the registry itself catches a failed creation that left a reference registered
  // without giving the host a handle to release it by.
  EXPECT_EQ(GetRegistry()->Count(), GetParam().expected == QUVAX_OK ? 1u : 0u);
  if (ref != nullptr) {
    EXPECT_EQ(QuvaxRelease(ref), 0u);
  }
}

// Kind 0 counts as a bad parameter, while a nonzero code that matches no kind is an unknown kind.
// A new kind needs a row here.
INSTANTIATE_TEST_SUITE_P(Exports, CreateEmpty,
                         ::testing::Values(CreateCase{"AUM", QUVAX_KIND_AUM, QUVAX_OK},
                                           CreateCase{"TOV", QUVAX_KIND_TOV, QUVAX_OK},
                                           CreateCase{"LDT", QUVAX_KIND_LDT, QUVAX_OK},
                                           CreateCase{"Zero", 0, QUVAX_ERR_INVALID_PARAMETER},
                                           CreateCase{"LowerCase", 0x2E6C6474, QUVAX_ERR_UNKNOWN_KIND},
                                           CreateCase{"Unknown", 0x2E584858, QUVAX_ERR_UNKNOWN_KIND}),
                         [](const ::testing::TestParamInfo<CreateCase>& info) { return std::string(info.param.name); });

TEST_F(Exports, NullOutPointer) {
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  EXPECT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, nullptr), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxCreateRef("x.ldt", QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, nullptr), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxCreateRefEx(nullptr, QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, nullptr), QUVAX_ERR_INVALID_PARAMETER);
  QuvaxRef ref = nullptr;
  EXPECT_EQ(QuvaxCreateRef(nullptr, QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, &ref), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxCreateRefEx(nullptr, QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, &ref), QUVAX_ERR_INVALID_PARAMETER);
  // None of the five refused calls may leave a reference behind, whichever of their pointers was
  // null.
  EXPECT_EQ(GetRegistry()->Count(), 0u);
}

TEST_F(Exports, RetainAndReleaseMoveTheHostsCount) {
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  Deaths deaths;
  DaxObjectObserver* observer = RegisterObjectObserver(CountReferenceDeaths, &deaths);
  QuvaxRef ref = nullptr;
  ASSERT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref), QUVAX_OK);
  // Creation already counts as one holder, so the first retain answers 2. The release after it
  // answers 1 and must not destroy the object, hence the tally of 0.
  EXPECT_EQ(QuvaxRetain(ref), 2u);
  EXPECT_EQ(QuvaxRelease(ref), 1u);
  EXPECT_EQ(deaths.references, 0);
  EXPECT_EQ(QuvaxRelease(ref), 0u);
  EXPECT_EQ(deaths.references, 1);
  EXPECT_EQ(GetRegistry()->Count(), 0u);
  // The handle is stale now: refused without being touched.
  std::uint32_t type = 0, size = 0;
  EXPECT_EQ(QuvaxRetain(ref), QUVAX_NOT_A_REFERENCE);
  EXPECT_EQ(QuvaxRelease(ref), QUVAX_NOT_A_REFERENCE);
  // The property calls refuse the dead handle with an error code, where retain and release answer
  // with the value that is no count.
  EXPECT_EQ(QuvaxGetPropertySize(ref, 1, 0, 0, 0, &type, &size), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxReflectProperty(ref), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxTerminate(), QUVAX_OK);
  // Terminate must find nothing left to destroy: a tally of 2 here would mean the released
  // reference was destroyed a second time.
  EXPECT_EQ(deaths.references, 1);
  UnregisterObjectObserver(observer);
}

TEST_F(Exports, ForeignHandlesAreRefused) {
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  int not_a_reference = 0;
  // The address of an ordinary int: non-null and readable, but never handed out by the library.
  // The int must still be 0 at the end, which shows that no call changed a count through the
  // handle.
  auto foreign = reinterpret_cast<QuvaxRef>(&not_a_reference);
  char buffer[8] = {};
  std::uint32_t type = 0, size = 0;
  EXPECT_EQ(QuvaxRetain(foreign), QUVAX_NOT_A_REFERENCE);
  EXPECT_EQ(QuvaxRelease(foreign), QUVAX_NOT_A_REFERENCE);
  EXPECT_EQ(QuvaxGetPropertySize(foreign, 1, 0, 0, 0, &type, &size), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxGetPropertyData(foreign, 1, 0, 0, 0, sizeof buffer, buffer), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxSetPropertyData(foreign, 1, 0, 0, 0, sizeof buffer, buffer), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxGetPropertyDesc(foreign, 1, buffer), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxReflectProperty(foreign), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(QuvaxReflectProperty(nullptr), QUVAX_ERR_INVALID_PARAMETER);
  EXPECT_EQ(not_a_reference, 0);
}

TEST_F(Exports, LiveReferencesAnswerTheirParsers) {
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  for (std::uint32_t kind : {QUVAX_KIND_AUM, QUVAX_KIND_TOV, QUVAX_KIND_LDT}) {
    QuvaxRef ref = nullptr;
    ASSERT_EQ(QuvaxCreateEmptyRef(kind, 0, &ref), QUVAX_OK);
    unsigned char description[16];
    // The pattern shows whether the refused call wrote to the buffer: the 16 bytes must all still
    // be 0xAB afterwards.
    std::fill(std::begin(description), std::end(description), 0xAB);
    EXPECT_EQ(QuvaxGetPropertyDesc(ref, 0x1002, description), QUVAX_ERR_NOT_SUPPORTED);
    for (unsigned char byte : description) EXPECT_EQ(byte, 0xAB);
    // The code differs from the invalid parameter a foreign handle gets, so the handle was
    // recognised and it is the operation that is refused.
    EXPECT_EQ(QuvaxReflectProperty(ref), QUVAX_ERR_NOT_SUPPORTED);
    EXPECT_EQ(QuvaxRelease(ref), 0u);
  }
}

// A host's buffer of exactly size bytes between guard bytes, filled with a
// pattern, so a call that reaches outside it or writes what it may only
// read shows.
class GuardedBytes {
 public:
  // Byte i of the middle holds i * 13 + 1 cut to eight bits: byte 0 is 1, byte 1 is 14 and byte 20
  // is 261 - 256 = 5. Neighbouring bytes differ, so shifted data shows as well as overwritten
  // data.
  explicit GuardedBytes(std::uint32_t size) : size_(size), bytes_(size + 2 * kGuard, kGuardByte) {
    for (std::uint32_t i = 0; i < size; ++i) bytes_[kGuard + i] = static_cast<unsigned char>(i * 13 + 1);
  }
  // Not null even for size 0: it then points at the first byte of the rear guard, so a single byte
  // written there is noticed.
  void* data() { return bytes_.data() + kGuard; }
  // Needs a size of at least 4. The guard's length is a multiple of 4, so the word is as well
  // aligned as the vector's own storage.
  std::uint32_t* word() { return reinterpret_cast<std::uint32_t*>(data()); }
  // Says nothing about the middle, which makes it the check for buffers the call is allowed to
  // fill.
  bool GuardsIntact() const {
    return std::all_of(bytes_.begin(), bytes_.begin() + kGuard, [](unsigned char b) { return b == kGuardByte; }) &&
           std::all_of(bytes_.end() - kGuard, bytes_.end(), [](unsigned char b) { return b == kGuardByte; });
  }
  // Computes the pattern again instead of keeping a copy, so the formula must stay the same as the
  // constructor's.
  bool Unchanged() const {
    for (std::uint32_t i = 0; i < size_; ++i) {
      if (bytes_[kGuard + i] != static_cast<unsigned char>(i * 13 + 1)) return false;
    }
    return GuardsIntact();
  }

 private:
  static constexpr std::size_t kGuard = 16;
  static constexpr unsigned char kGuardByte = 0xA5;
  std::uint32_t size_;
  std::vector<unsigned char> bytes_;
};

// Every selector on every kind, with null pointers, sizes 0, 1 and one short
// of the size the reference answers, and huge sizes without a buffer: each
// call answers, and nothing outside the given bytes is touched.
TEST_F(Exports, PropertyCallsStayInsideTheirBuffers) {
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  for (std::uint32_t kind : {QUVAX_KIND_AUM, QUVAX_KIND_TOV, QUVAX_KIND_LDT}) {
    QuvaxRef ref = nullptr;
    ASSERT_EQ(QuvaxCreateEmptyRef(kind, 0, &ref), QUVAX_OK);
    for (std::uint32_t prop : quvax::testing::PropertySelectors()) {
      SCOPED_TRACE(::testing::Message() << "kind " << std::hex << kind << " property " << prop);
      // The two bits of nulls choose the missing out pointers: 0 passes both, 1 drops the type, 2
      // drops the size and 3 drops both.
      for (int nulls = 0; nulls < 4; ++nulls) {
        GuardedBytes type(4), size(4);
        QuvaxGetPropertySize(ref, prop, 0, 0, 0, nulls & 1 ? nullptr : type.word(), nulls & 2 ? nullptr : size.word());
        EXPECT_TRUE(type.GuardsIntact() && size.GuardsIntact());
      }
      std::uint32_t type = 0, need = 0;
      // A refused query sets need to 0. The test on need below then keeps need - 1 from wrapping
      // to 0xFFFFFFFF; an answer of 96 would give the sizes 0, 1 and 95.
      if (QuvaxGetPropertySize(ref, prop, 0, 0, 0, &type, &need) != QUVAX_OK) need = 0;
      for (std::uint32_t size : {0u, 1u, need > 1 ? need - 1 : 0u}) {
        GuardedBytes out(size), in(size);
        // The code returned is ignored because it depends on the selector and the size; what
        // counts here is which bytes were touched.
        QuvaxGetPropertyData(ref, prop, 0, 0, 0, size, out.data());
        EXPECT_TRUE(out.GuardsIntact()) << "size " << size;
        QuvaxSetPropertyData(ref, prop, 0, 0, 0, size, in.data());
        // A set may only read its input, so the pattern in the middle has to survive as well as
        // the guards.
        EXPECT_TRUE(in.Unchanged()) << "size " << size;
      }
      // 0x7FFFFFFF is the largest positive signed value, and the two above it turn negative when
      // read as signed, so size checks of either signedness are exercised. There is nothing to
      // compare afterwards: returning at all is the pass.
      for (std::uint32_t size : {0u, 1u, need > 1 ? need - 1 : 0u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
        QuvaxGetPropertyData(ref, prop, 0, 0, 0, size, nullptr);
        QuvaxSetPropertyData(ref, prop, 0, 0, 0, size, nullptr);
      }
      GuardedBytes description(0);
      EXPECT_EQ(QuvaxGetPropertyDesc(ref, prop, description.data()), QUVAX_ERR_NOT_SUPPORTED);
      EXPECT_TRUE(description.GuardsIntact());
    }
    EXPECT_EQ(QuvaxRelease(ref), 0u);
  }
}

TEST_F(Exports, RetainIsRefusedAtTheCountsLimit) {
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  QuvaxRef ref = nullptr;
  ASSERT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref), QUVAX_OK);
  // Creation made the count 1, so 65534 retains bring it to 0xFFFF. ASSERT stops at the first
  // wrong answer instead of reporting thousands.
  for (std::uint32_t expected = 2; expected <= 0xFFFF; ++expected) ASSERT_EQ(QuvaxRetain(ref), expected);
  EXPECT_EQ(QuvaxRetain(ref), QUVAX_NOT_A_REFERENCE);
  // The refused retain must leave the count alone: one release from 0xFFFF answers 0xFFFE. The
  // remaining holds are never released, so TearDown's terminate destroys the reference.
  EXPECT_EQ(QuvaxRelease(ref), 0xFFFEu);
}

TEST_F(Exports, TerminateDestroysWhatTheHostStillHolds) {
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  Deaths deaths;
  DaxObjectObserver* observer = RegisterObjectObserver(CountReferenceDeaths, &deaths);
  QuvaxRef a = nullptr, b = nullptr;
  ASSERT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_AUM, 7, &a), QUVAX_OK);
  ASSERT_EQ(QuvaxCreateEmptyRef(QUVAX_KIND_LDT, 7, &b), QUVAX_OK);
  EXPECT_EQ(QuvaxRetain(a), 2u);
  EXPECT_EQ(QuvaxTerminate(), QUVAX_OK);
  // One reference was held twice and the other once, yet the tally is 2: terminate destroys a
  // reference once, whatever its count.
  EXPECT_EQ(deaths.references, 2);
  EXPECT_EQ(QuvaxRelease(a), QUVAX_NOT_A_REFERENCE);
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  // Starting the library again does not bring handles from the earlier run back to life.
  EXPECT_EQ(QuvaxRelease(b), QUVAX_NOT_A_REFERENCE);
  UnregisterObjectObserver(observer);
}

// The lens's source file is downloaded, but until an '.LDT' reference has
// loaded the collect table no row says what the camera expects.
TEST_F(Exports, CameraZtaWithoutCollectTable) {
  TempDir downloads;
  quvax::zta::SourceDescription source;
  ASSERT_TRUE(quvax::zta::MakeSourceForDataCode(5790, {}, 1, &source));
  const std::vector<std::uint8_t> bytes = quvax::zta::MakeSourceFile(source);
  downloads.Write("5790.bin", std::string(bytes.begin(), bytes.end()));
  // The folder setting is process-wide, so the old value is kept here and put back at the end for
  // the tests that follow.
  const std::string folder = GetDownloadFolder();
  SetDownloadFolder(downloads.path().string());
  CollectTable().clear();
  LensInfoRecord info{};
  // The lower 16 bits hold the data code, which has to match the number in 5790.bin; the upper 16
  // bits hold the lens ID.
  info.lens_id_data_code = 0x04FB0000 | 5790;
  EXPECT_EQ(QuvaxGetCameraZTA(info, downloads.File("out.bin").c_str()), QUVAX_ERR_NOT_READY);
  // The refusal has to come before the output is created, or the host would find an empty file.
  EXPECT_FALSE(std::filesystem::exists(downloads.path() / "out.bin"));
  SetDownloadFolder(folder);
}

// The numbers behind the public header's names are what hosts built against
// any earlier header send and compare: the library's own names take their
// values from these, so a slip here would change them all at once.
TEST(PublicNames, KeepTheirNumbers) {
  // These are compile-time checks, so a changed number stops the build and never gets as far as a
  // test run.
  static_assert(QUVAX_OK == 0 && QUVAX_ERR_NOT_READY == 2 && QUVAX_ERR_NO_MEMORY == 3 &&
                QUVAX_ERR_LENS_NOT_IN_DICTIONARY == 6 && QUVAX_ERR_NOT_SUPPORTED == 7 &&
                QUVAX_ERR_NO_DICTIONARY_ENTRY == 10 && QUVAX_ERR_FILE_NOT_FOUND == 34 && QUVAX_ERR_FILE_EXISTS == 43 &&
                QUVAX_ERR_UNKNOWN_KIND == 44 && QUVAX_ERR_PROPERTY_NOT_AVAILABLE == 80 &&
                QUVAX_ERR_LENS_NOT_FOUND == 81 && QUVAX_ERR_NO_CONTAINER == 83 && QUVAX_ERR_INVALID_PARAMETER == 96 &&
                QUVAX_ERR_NO_CHILD_LOADING == 97 && QUVAX_ERR_LIST_INDEX == 99 && QUVAX_ERR_BUFFER_TOO_SMALL == 100 &&
                QUVAX_ERR_NO_CALLBACK == 101 && QUVAX_ERR_STREAM_NOT_OPEN == 161 && QUVAX_ERR_OPEN_FAILED == 163 &&
                QUVAX_ERR_SEEK_FAILED == 165 && QUVAX_ERR_POSITION_FAILED == 166 && QUVAX_ERR_READ_FAILED == 167 &&
                QUVAX_ERR_WRITE_FAILED == 168 && QUVAX_ERR_BAD_OPEN_CODE == 171 && QUVAX_ERR_SEEK_BEYOND_END == 172 &&
                QUVAX_ERR_NOT_REFERENCE == 0xFFFFFFFF && QUVAX_NOT_A_REFERENCE == 0xFFFFFFFF);
  static_assert(QUVAX_TYPE_RAW_BLOCK == 0 && QUVAX_TYPE_TEXT == 2 && QUVAX_TYPE_FIXED_BLOCK == 6 &&
                QUVAX_TYPE_U16_ARRAY == 7 && QUVAX_TYPE_U32 == 9 && QUVAX_TYPE_FILE_BLOCK == 31 &&
                QUVAX_TYPE_U32_ARRAY == 36 && QUVAX_TYPE_TEXT_POINTERS == 38);
  static_assert(QUVAX_TOV_RELOAD_LENS_LIST == 0x2000 && QUVAX_TOV_DATA_CODE == 0x2001 &&
                QUVAX_TOV_STORE_FILE_D == 0x2002 && QUVAX_TOV_DOWNLOAD_FILE == 0x2003 && QUVAX_TOV_DOWNLOADED == 0x2004 &&
                QUVAX_TOV_FLAGS == 0x2005 && QUVAX_TOV_ADDED_LENS_LOG == 0x2006 && QUVAX_TOV_UPDATED_LENS_LOG == 0x2007 &&
                QUVAX_TOV_STORE_FILE_O == 0x2008 && QUVAX_TOV_LENS_COUNT == 0x200A && QUVAX_TOV_LENS_RECORD == 0x200B &&
                QUVAX_TOV_DOWNLOADED_CODES == 0x200C && QUVAX_TOV_DOWNLOAD_VERSION == 0x200D &&
                QUVAX_TOV_FULL_LENS_ID == 0x200E && QUVAX_TOV_LENS_RECORD_SIZE == 96);
  // The master form of a selector is the same number with bit 0x40000000 set, so 0x1003 becomes
  // 0x40001003.
  static_assert(QUVAX_LDT_MASTER_BIT == 0x40000000 && QUVAX_LDT_MASTER_ID(0x1003) == 0x40001003 &&
                QUVAX_LDT_ADDED_LENS_LOG == 0x2006 && QUVAX_LDT_LENS_NAME == 0x40D && QUVAX_LDT_LENS_COUNT == 0x1002 &&
                QUVAX_LDT_LENS_INFO == 0x1003 && QUVAX_LDT_LENS_BLOCK_CAPACITY == 0x1004 &&
                QUVAX_LDT_FREE_LENS_BLOCKS == 0x1005 && QUVAX_LDT_CAMERA_MODEL == 0x1000001 &&
                QUVAX_LDT_CAMERA_BLOCK == 0x100041D && QUVAX_LDT_CAMERA_VERSIONS == 0x1000442 &&
                QUVAX_LDT_CAMERA_ZTA_LIST == 0x1000443 && QUVAX_LDT_MASTER_VERSION == 0x2011 &&
                QUVAX_LDT_LINKED_COUNT == 0x20001002 && QUVAX_LDT_LINKED_INFO == 0x20001003 &&
                QUVAX_LDT_LENS_NAME_SIZE == 64);
  // Kinds share numbers: 0x2006 is the added-lens log in all three, but 0x1000442 is the camera
  // versions for LDT and container A for AUM. A selector therefore has a meaning only together
  // with its kind.
  static_assert(QUVAX_AUM_ADDED_LENS_LOG == 0x2006 && QUVAX_AUM_POSSESSED_LENSES == 0x2020 &&
                QUVAX_AUM_DETECT_FROM_CAMERA == 0x2021 && QUVAX_AUM_DETECT_FROM_DOWNLOAD == 0x2022 &&
                QUVAX_AUM_POSSESSION_CHANGED == 0x2023 && QUVAX_AUM_STATUS_COUNT == 0x2024 &&
                QUVAX_AUM_STATUS_RECORD == 0x2025 && QUVAX_AUM_DETECT_DOWNLOADS == 0x2027 &&
                QUVAX_AUM_CAMERA_SLOTS == 0x2028 && QUVAX_AUM_SLOT_FILE == 0x2029 && QUVAX_AUM_LENS_NAME == 0x40D &&
                QUVAX_AUM_LENS_ID == 0x1000211 && QUVAX_AUM_CONTAINER_B == 0x100041D &&
                QUVAX_AUM_CONTAINER_A == 0x1000442 && QUVAX_AUM_CAMERA_ZTA_LIST == 0x1000453 &&
                QUVAX_AUM_ZTA_STATUS_ONLY == 1 && QUVAX_AUM_STATUS_RECORD_SIZE == 76);
  SUCCEED();
}

TEST(LensInfoRecordLayout, FieldsAtTheirOffsets) {
  static_assert(offsetof(LensInfoRecord, flags) == 0);
  static_assert(offsetof(LensInfoRecord, entry_count) == 4);
  static_assert(offsetof(LensInfoRecord, display_name) == 8);
  static_assert(offsetof(LensInfoRecord, extender_kind) == 72);
  static_assert(offsetof(LensInfoRecord, lens_id_data_code) == 76);
  static_assert(offsetof(LensInfoRecord, status) == 80);
  static_assert(offsetof(LensInfoRecord, wide_end_variant) == 84);
  // The last field starts at 84, so a size of 88 leaves it four bytes and no room for another
  // field after it.
  EXPECT_EQ(sizeof(LensInfoRecord), 88u);
}

}  // namespace
