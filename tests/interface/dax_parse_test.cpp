/*
 * Checks how a reference is made from a path or stream, and how it passes property calls on to its
 * parser. The path tests go through the exported functions with real files in a temporary folder,
 * and since the library's state is shared by the whole process, they terminate and initialise it
 * around each test. The later tests need no initialised library: they build a CDaxParse directly
 * and give it a parser that records its arguments and throws on demand. What the parser recorded
 * then shows which name, size and parameters came through.
 */
#include "interface/dax_parse.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "framework/dax_exception.h"
#include "interface/lens_name_rewrite.h"
#include "interface/quvax.h"
#include "resources/catalogue.h"
#include "tests/support/master_records.h"
#include "tests/support/temp_dir.h"

namespace {

using quvax::testing::TempDir;
namespace names = quvax::catalogue;

// One file name with the code expected from each entry point, because the narrow and wide calls do
// not judge every name alike.
struct PathCase {
  const char* file;    // created in a fresh folder unless it starts with "missing"
  std::uint32_t narrow;
  std::uint32_t wide;
};

class CreateFromPath : public ::testing::TestWithParam<PathCase> {
 protected:
  void SetUp() override {
    // An initialise on a library that is already up is refused, so anything left by an earlier
    // test is taken down first. The answer is ignored, as there may be nothing to terminate.
    QuvaxTerminate();
    ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  }
  void TearDown() override { QuvaxTerminate(); }
};

TEST_P(CreateFromPath, ExtensionRulesOfBothPaths) {
  const PathCase& c = GetParam();
  TempDir dir;
  // The folder has a dot in its own name, so that "a.b/c" shows a folder's dot is not taken for
  // the file's extension.
  std::filesystem::create_directories(dir.path() / "a.b");
  const std::string name = c.file;
  // Every file holds a master image of no records: a '.LDT' reference takes it.
  const std::vector<std::uint8_t> image = quvax::testing::MakeMasterImage({});
  // Searching backwards from position 0 can only match at the start, so this is a prefix test. A
  // "missing" name gets a path but no file.
  const std::string path =
      name.rfind("missing", 0) == 0 ? dir.File(name) : dir.Write(name, std::string(image.begin(), image.end()));

  QuvaxRef ref = nullptr;
  EXPECT_EQ(QuvaxCreateRef(path.c_str(), QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, &ref), c.narrow) << name;
  // A handle must come back exactly when the code is OK; an error that leaves one behind fails
  // here.
  EXPECT_EQ(ref != nullptr, c.narrow == QUVAX_OK);
  if (ref != nullptr) QuvaxRelease(ref);

  const std::u16string wide16 = quvax::testing::ToUtf16(path);
  // The text is copied unit by unit into the library's own wide character type, since a char16_t
  // pointer does not convert to it.
  const std::basic_string<QuvaxWChar> wide(wide16.begin(), wide16.end());
  // Without this reset the handle released above would still be in ref, and the null check below
  // could not tell it from a new one.
  ref = nullptr;
  EXPECT_EQ(QuvaxCreateRefEx(wide.c_str(), QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, &ref), c.wide) << name;
  EXPECT_EQ(ref != nullptr, c.wide == QUVAX_OK);
  if (ref != nullptr) QuvaxRelease(ref);
}

// The two rules part at "lens.ldt.bak" and "c.ldtx": the narrow path wants the name to end in the
// extension, while the wide one accepts more text after it. Case does not matter to either.
// "missing.xyz" answers file not found and not unknown kind, so the file is opened before its
// extension is judged.
INSTANTIATE_TEST_SUITE_P(Reference, CreateFromPath,
                         ::testing::Values(PathCase{"lens.ldt", QUVAX_OK, QUVAX_OK},
                                           PathCase{"LENS.LDT", QUVAX_OK, QUVAX_OK},
                                           PathCase{"Lens.LdT", QUVAX_OK, QUVAX_OK},
                                           PathCase{"lens.ld", QUVAX_ERR_UNKNOWN_KIND, QUVAX_ERR_UNKNOWN_KIND},
                                           PathCase{"lens", QUVAX_ERR_UNKNOWN_KIND, QUVAX_ERR_UNKNOWN_KIND},
                                           PathCase{"lens.aum", QUVAX_ERR_UNKNOWN_KIND, QUVAX_ERR_UNKNOWN_KIND},
                                           PathCase{"lens.tov", QUVAX_ERR_UNKNOWN_KIND, QUVAX_ERR_UNKNOWN_KIND},
                                           PathCase{"lens.ldt.bak", QUVAX_ERR_UNKNOWN_KIND, QUVAX_OK},
                                           PathCase{"c.ldtx", QUVAX_ERR_UNKNOWN_KIND, QUVAX_OK},
                                           PathCase{"a.b/c.ldt", QUVAX_OK, QUVAX_OK},
                                           PathCase{"a.b/c", QUVAX_ERR_UNKNOWN_KIND, QUVAX_ERR_UNKNOWN_KIND},
                                           PathCase{".ldt", QUVAX_OK, QUVAX_OK},
                                           PathCase{"missing.xyz", QUVAX_ERR_FILE_NOT_FOUND, QUVAX_ERR_FILE_NOT_FOUND},
                                           PathCase{"missing.ldt", QUVAX_ERR_FILE_NOT_FOUND, QUVAX_ERR_FILE_NOT_FOUND}));

// "there.xyz" has no known extension, yet the answers are about opening, which shows that the open
// and access codes are checked before the kind.
TEST(CreateFromPathCodes, OpenCodesComeFirst) {
  QuvaxTerminate();
  ASSERT_EQ(QuvaxInitialize(), QUVAX_OK);
  TempDir dir;
  const std::string existing = dir.Write("there.xyz", "x");
  QuvaxRef ref = nullptr;
  EXPECT_EQ(QuvaxCreateRef(existing.c_str(), QUVAX_CREATE_NEW, QUVAX_ACCESS_WRITE, &ref), QUVAX_ERR_FILE_EXISTS);
  EXPECT_EQ(QuvaxCreateRef(existing.c_str(), 9, QUVAX_ACCESS_READ, &ref), QUVAX_ERR_BAD_OPEN_CODE);
  EXPECT_EQ(QuvaxCreateRef(existing.c_str(), QUVAX_OPEN_EXISTING, 9, &ref), QUVAX_ERR_BAD_OPEN_CODE);
  // The new file opens; being empty it holds no master data.
  EXPECT_EQ(QuvaxCreateRef(dir.File("new.ldt").c_str(), QUVAX_CREATE_NEW, QUVAX_ACCESS_READ_WRITE, &ref),
            QUVAX_ERR_NO_MEMORY);
  EXPECT_EQ(ref, nullptr);
  // The file stays on disk even though no reference could be made from it.
  EXPECT_TRUE(std::filesystem::exists(dir.File("new.ldt")));
  QuvaxTerminate();
}

TEST(KindFromPath, WideRuleLooksAtTheFileName) {
  const char16_t dotted_folder[] = u"C:\\Users\\first.last\\lens.ldt";
  // Taking one off the end leaves out the literal's terminating NUL, which would otherwise become
  // a character of the string.
  const std::basic_string<DaxWideChar> wide(std::begin(dotted_folder), std::end(dotted_folder) - 1);
  EXPECT_EQ(KindFromWidePath(wide.c_str()), kKindLDT);
  EXPECT_EQ(KindFromNarrowPath("C:\\Users\\first.last\\lens.ldt"), kKindLDT);
  EXPECT_EQ(KindFromNarrowPath("C:\\Users\\first.last\\lens"), 0u);
  EXPECT_EQ(KindFromNarrowPath(nullptr), 0u);
  EXPECT_EQ(KindFromWidePath(nullptr), 0u);
}

// A parser that records what reaches it and can throw on demand.
class SpyParser : public CDaxFileParser {
 public:
  DaxResult InitializeEx(CDaxStream*) override { return 0; }
  DaxResult Reflect() override { return Throw(); }
  DaxResult GetPropertySize(std::uint32_t prop, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t*,
                            std::uint32_t*) override {
    // The arguments are stored before Throw is called, so a test can still read them after an
    // exception.
    last_prop = prop;
    return Throw();
  }
  DaxResult GetPropertyData(std::uint32_t prop, std::uint32_t, std::uint32_t, std::uint32_t, std::uint32_t,
                            void*) override {
    last_prop = prop;
    return Throw();
  }
  DaxResult SetPropertyData(std::uint32_t prop, std::uint32_t param, std::uint32_t param2, std::uint32_t param3,
                            std::uint32_t size, const void* data) override {
    last_prop = prop;
    last_params = {param, param2, param3};
    last_size = size;
    // The length is bounded by the given size, so text without a NUL is read no further than that.
    // A null pointer is stored as "<null>" to keep it apart from an empty string.
    last_text = data != nullptr ? std::string(static_cast<const char*>(data), strnlen(static_cast<const char*>(data), size)) : "<null>";
    return Throw();
  }

  int throw_kind = 0;  // 0 none, 1 CDaxException(81), 2 bad_alloc
  std::uint32_t last_prop = 0;
  std::vector<std::uint32_t> last_params;
  std::uint32_t last_size = 0;
  std::string last_text;

 private:
  // With throw_kind at 0 this returns 0, so by default the overrides that call it report success.
  DaxResult Throw() {
    if (throw_kind == 1) throw CDaxException(81);
    if (throw_kind == 2) throw std::bad_alloc();
    return 0;
  }
};

class SpyReference : public CDaxParse {
 public:
  // The assignment inside the argument keeps a typed pointer to the very parser the reference
  // forwards to, so tests can set throw_kind and read what was recorded.
  SpyReference() { AdoptParser(spy = new SpyParser); }
  SpyParser* spy;
};

TEST(Reference, WithoutParserEveryForwardAnswers2) {
  CDaxParse reference;
  std::uint32_t type = 0, size = 0;
  EXPECT_EQ(reference.GetPropertySizeEx(1, 0, 0, 0, &type, &size), 2u);
  EXPECT_EQ(reference.GetPropertyDataEx(1, 0, 0, 0, 0, nullptr), 2u);
  EXPECT_EQ(reference.SetPropertyDataEx(0x40D, 0, 0, 0, 4, "abc"), 2u);
  EXPECT_EQ(reference.GetPropertyDesc(1, nullptr), 2u);
  EXPECT_EQ(reference.Reflect(), 2u);
  EXPECT_EQ(reference.GetType(), kTypeReference);
  // The call without "Ex" takes another way: it answers 80 for a missing property list, not the 2
  // of a missing parser.
  EXPECT_EQ(reference.GetPropertySize(1, 0, &type, &size), 80u);  // no property list
}

// No exception leaves the reference: a CDaxException gives its own code, here 81, and a bad_alloc
// gives 3.
TEST(Reference, ExceptionsFromTheParserBecomeCodes) {
  SpyReference reference;
  std::uint32_t type = 0, size = 0;
  reference.spy->throw_kind = 1;
  EXPECT_EQ(reference.GetPropertySizeEx(5, 0, 0, 0, &type, &size), 81u);
  EXPECT_EQ(reference.Reflect(), 81u);
  reference.spy->throw_kind = 2;
  EXPECT_EQ(reference.GetPropertyDataEx(6, 0, 0, 0, 0, nullptr), 3u);
  reference.spy->throw_kind = 0;
  EXPECT_EQ(reference.GetPropertyDataEx(6, 0, 0, 0, 0, nullptr), 0u);  // still usable
  EXPECT_EQ(reference.spy->last_prop, 6u);
  // SpyParser does not override the description call, so 7 comes from its base class; with no
  // parser at all the same call answers 2.
  EXPECT_EQ(reference.GetPropertyDesc(1, nullptr), 7u);  // the base parser's answer
}

struct RewriteCase {
  std::string given;
  std::string forwarded;
};

// GoogleTest finds this by argument lookup and prints the given name for a failing case instead of
// the struct's raw bytes.
void PrintTo(const RewriteCase& c, std::ostream* os) { *os << '"' << c.given << '"'; }

class LensNameRewrite : public ::testing::TestWithParam<RewriteCase> {};

TEST_P(LensNameRewrite, ForwardsTheRewrittenName) {
  SpyReference reference;
  const RewriteCase& c = GetParam();
  // The size passed includes the terminating NUL. The parameters 3, 4 and 5 differ so that a
  // swapped or dropped one would show.
  EXPECT_EQ(reference.SetPropertyDataEx(0x40D, 3, 4, 5, static_cast<std::uint32_t>(c.given.size() + 1), c.given.c_str()), 0u);
  EXPECT_EQ(reference.spy->last_text, c.forwarded);
  EXPECT_EQ(reference.spy->last_params, (std::vector<std::uint32_t>{3, 4, 5}));
  // The forwarded size follows the rewritten text, not the caller's size: a name cut to 63
  // characters is forwarded with size 64.
  EXPECT_EQ(reference.spy->last_size, c.forwarded.size() + 1);
}

const std::string kFirst = names::kRewrittenModelName1;
const std::string kSecond = names::kRewrittenModelName2;
const std::string kCombined = names::kCombinedModelName;
const std::string kMarked = names::kMarkedModelName;
// The expected result of the marked name is the same name without its last four characters; text
// after the mark, such as " II", is kept.
const std::string kUnmarked = kMarked.substr(0, kMarked.size() - 4);

// A fixed name counts only when it is whole and at the start: "New " in front or a cut to 20
// characters leaves the text as given. What follows a matched name is carried over.
INSTANTIATE_TEST_SUITE_P(
    Reference, LensNameRewrite,
    ::testing::Values(RewriteCase{kFirst, kCombined}, RewriteCase{kSecond, kCombined},
                      RewriteCase{kSecond + " + 1.4x", kCombined + " + 1.4x"},
                      RewriteCase{kMarked, kUnmarked}, RewriteCase{kMarked + " II", kUnmarked + " II"},
                      RewriteCase{"New " + kFirst, "New " + kFirst},
                      RewriteCase{kFirst.substr(0, 20), kFirst.substr(0, 20)},
                      RewriteCase{"", ""},
                      // The combined name with a long tail is cut at 63 characters.
                      RewriteCase{kFirst + std::string(60, 't'), (kCombined + std::string(60, 't')).substr(0, 63)}));

TEST(Reference, RewriteReadsNoFurtherThanTheSize) {
  SpyReference reference;
  // Not terminated within the size the caller gave: only those bytes count.
  char name[40];
  std::memcpy(name, kFirst.data(), kFirst.size());
  // The rest of the buffer is filled with 'x' and has no NUL, so reading past the given size would
  // show up in the forwarded text. The first name must be shorter than the 40 bytes for the fill
  // length to hold.
  std::memset(name + kFirst.size(), 'x', sizeof name - kFirst.size());
  EXPECT_EQ(reference.SetPropertyDataEx(0x40D, 0, 0, 0, static_cast<std::uint32_t>(kFirst.size()), name), 0u);
  EXPECT_EQ(reference.spy->last_text, kCombined);
  EXPECT_EQ(reference.SetPropertyDataEx(0x40D, 0, 0, 0, 10, name), 0u);  // shorter than any fixed name
  EXPECT_EQ(reference.spy->last_size, 10u);
  EXPECT_EQ(reference.SetPropertyDataEx(0x40D, 0, 0, 0, 64, nullptr), 0u);
  EXPECT_EQ(reference.spy->last_text, "<null>");
  // This is a name that would be rewritten under 0x40D, so its unchanged arrival shows that the
  // property id decides.
  EXPECT_EQ(reference.SetPropertyDataEx(0x40E, 0, 0, 0, static_cast<std::uint32_t>(kFirst.size() + 1), kFirst.c_str()), 0u);
  EXPECT_EQ(reference.spy->last_text, kFirst);  // other properties are never rewritten
}

TEST(Reference, CreateFromStreamKinds) {
  CDaxParse reference;
  EXPECT_EQ(reference.CreateFromStream(0, nullptr), 96u);
  EXPECT_EQ(reference.CreateFromStream(kKindTOV, nullptr), 44u);
  EXPECT_EQ(reference.CreateFromStream(kKindLDT, nullptr), 96u);
  // The failed calls above still leave the reference with a parser.
  EXPECT_NE(reference.GetParser(), nullptr);
}

}  // namespace
