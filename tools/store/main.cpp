// quvax-store: makes and reads the data folder's store files as the outside
// writer does. Paths are the library's: "C:/..." lands under the data root
// natively.
#include <cstdio>
#include <string>
#include <vector>

#include "framework/whole_file.h"
#include "lensdata/dictionary/lens_dictionary_record.h"
#include "lensdata/dictionary/lens_dictionary_text.h"
#include "lensdata/master/master_resource.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"
#include "platform/module.h"
#include "tools/common/tool_files.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
using quvax::tools::ReadInput;
using quvax::tools::WriteOutput;

struct Command {
  const char* name;
  const char* arguments;
  const char* what;
};

constexpr Command kCommands[] = {
    {"scramble", "IN OUT", "scramble or unscramble a whole store file"},
    {"lens-store", "TEXT OUT [DATA_VERSION]",
     "a dictionary store (\".000L.bin\") from a text dictionary; each record's data version\n"
     "is its eighth field (0 without one), DATA_VERSION, when given, every record's"},
    {"lens-store-builtin", "OUT", "a dictionary store of the built-in records"},
    {"lens-text", "STORE", "the records of a dictionary store as text lines"},
    {"master-store-builtin", "OUT", "a lens master data store (\".000E.bin\") of the built-in master data"},
    {"master-store", "IMAGE OUT", "a lens master data store of a plain image the library parses"},
    {"master-text", "[--store] FILE", "the records of a master image (or, with --store, of a master store)"},
};

void Usage(std::FILE* out) {
  std::fprintf(out, "usage: quvax-store COMMAND ARGUMENTS\n");
  for (const Command& c : kCommands) {
    std::fprintf(out, "  %s %s\n", c.name, c.arguments);
    std::string what = c.what;
    for (std::size_t at = 0; at != std::string::npos && at < what.size();) {
      const std::size_t end = what.find('\n', at);
      std::fprintf(out, "      %s\n", what.substr(at, end == std::string::npos ? end : end - at).c_str());
      at = end == std::string::npos ? end : end + 1;
    }
  }
  std::fprintf(out, "Paths \"C:/...\" lie under the data root ($QUVAX_ROOT/drive_c/...) natively.\n"
                    "exit status: 0 done, 1 a file that cannot be read, parsed or written, 2 a bad command line\n");
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "quvax-store: %s\n", message.c_str());
  return 1;
}

int UsageFail(const std::string& message) {
  std::fprintf(stderr, "quvax-store: %s\n", message.c_str());
  return 2;
}

int Write(const std::string& path, const Bytes& bytes) {
  std::string error;
  return WriteOutput(path, bytes, &error) ? 0 : Fail(error);
}

int LensStore(const std::vector<std::string>& args) {
  std::uint32_t version = 0;
  if (args.size() == 3 && !quvax::tools::ParseU32(args[2], &version)) return UsageFail("bad data version: " + args[2]);
  Bytes text;
  std::string error;
  if (!ReadInput(args[0], &text, &error)) return Fail(error);
  LensRecordList records;
  std::size_t bad_line = 0;
  if (!ParseWrittenLensText(text.data(), text.size(), &records, &bad_line)) {
    return Fail(args[0] + ":" + std::to_string(bad_line) + ": not a lens record (" +
                "id, tele, wide, flags, f-number, name, data code[, data version]); nothing written");
  }
  if (args.size() == 3) {
    for (LensDictionaryRecord& record : records) record.data_version = version;
  }
  return Write(args[1], quvax::store::MakeLensStore(records));
}

int LensText(const std::string& path) {
  Bytes bytes;
  std::string error;
  if (!ReadInput(path, &bytes, &error)) return Fail(error);
  // No store file carries a mark: only its shape tells one.
  const std::size_t body = bytes.size() < kLensStoreHeaderSize ? 0 : bytes.size() - kLensStoreHeaderSize;
  LensRecordList records;
  if (bytes.size() < kLensStoreHeaderSize || body % kLensDictionaryRecordSize != 0 ||
      !quvax::store::ReadLensStore(bytes, &records)) {
    return Fail(path + " is not a dictionary store: its " + std::to_string(bytes.size()) + " bytes are not a " +
                std::to_string(kLensStoreHeaderSize) + "-byte header and whole " +
                std::to_string(kLensDictionaryRecordSize) + "-byte records");
  }
  std::fputs(FormatLensText(records).c_str(), stdout);
  return 0;
}

const char* ParseFailure(DaxResult code) {
  switch (code) {
    case kErrNotReady: return "shorter than its header or its declared records, or a part of the wrong size";
    case kErrLensNotInDictionary: return "a lens the dictionary lacks";
    default: return "refused";
  }
}

int MasterStore(const std::string& image, const std::string& out) {
  Bytes bytes;
  std::string error;
  if (!ReadInput(image, &bytes, &error)) return Fail(error);
  // The parse the library's '.LDT' master list makes of the store.
  CLensMasterResource3500 master;
  const DaxResult parsed = bytes.size() > kMaxWholeFileSize
                               ? kErrNotReady
                               : master.Parse(bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  if (parsed != kDaxOk) {
    return Fail("the library cannot parse " + image + " as lens master data: " + ParseFailure(parsed) +
                "; nothing written");
  }
  quvax::store::ScrambleWhole(&bytes);
  return Write(out, bytes);
}

int MasterText(const std::string& path, bool store) {
  Bytes bytes;
  std::string error;
  if (!ReadInput(path, &bytes, &error)) return Fail(error);
  if (store) quvax::store::ScrambleWhole(&bytes);
  std::string text;
  if (!quvax::store::FormatMasterText(bytes.data(), bytes.size(), &text)) {
    return Fail(path + " is shorter than a master data header");
  }
  std::fputs(text.c_str(), stdout);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> words(argv + (argc > 0 ? 1 : 0), argv + argc);
  int status = 0;
  if (quvax::tools::AnswerUsage(words, Usage, &status)) return status;
  const std::string& command = words[0];
  const Command* known = nullptr;
  for (const Command& c : kCommands) known = command == c.name ? &c : known;
  if (known == nullptr) return UsageFail("unknown command: " + command + " (quvax-store --help lists them)");
  const std::vector<std::string> args(words.begin() + 1, words.end());
  const std::size_t n = args.size();
  const bool store = n == 2 && args[0] == "--store";
  const bool fits = command == "scramble" || command == "master-store" ? n == 2
                    : command == "lens-store"                          ? n == 2 || n == 3
                    : command == "master-text"                         ? n == 1 || store
                                                                       : n == 1;
  if (!fits) return UsageFail(std::string("usage: quvax-store ") + known->name + " " + known->arguments);
  Bytes bytes;
  std::string error;
  if (command == "scramble") {
    if (!ReadInput(args[0], &bytes, &error)) return Fail(error);
    quvax::store::ScrambleWhole(&bytes);
    return Write(args[1], bytes);
  }
  if (command == "lens-store") return LensStore(args);
  if (command == "lens-store-builtin") {
    LensRecordList records;
    CopyBuiltinLensTable(&records, true);
    return Write(args[0], quvax::store::MakeLensStore(records));
  }
  if (command == "lens-text") return LensText(args[0]);
  if (command == "master-store-builtin") {
    // The tool carries the library's resources itself.
    quvax::platform::ResourceBytes builtin;
    if (!quvax::platform::FindModuleResource(quvax::platform::ProgramModule(), "BIN", 128, &builtin)) {
      return Fail("no built-in master data");
    }
    bytes.assign(builtin.data, builtin.data + builtin.size);
    quvax::store::ScrambleWhole(&bytes);
    return Write(args[0], bytes);
  }
  if (command == "master-store") return MasterStore(args[0], args[1]);
  return MasterText(args.back(), store);
}
