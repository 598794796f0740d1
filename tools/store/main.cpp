// quvax-store: makes and reads the data folder's store files as the outside
// writer does.
//   quvax-store scramble IN OUT          scramble or unscramble a whole store file
//   quvax-store lens-store TEXT OUT [V]  a dictionary store (".000L.bin") from a
//                                        text dictionary, data version V (default 0)
//   quvax-store lens-store-builtin OUT   a dictionary store of the built-in records
//   quvax-store lens-text STORE          the records of a dictionary store as text lines
//   quvax-store master-store-builtin OUT a lens master data store (".000E.bin") of the
//                                        built-in master data
//   quvax-store master-store IMAGE OUT   a lens master data store of a plain image
//   quvax-store master-text [--store] FILE
//                                        the records of a master image (or, with --store,
//                                        of a master data store) as text lines
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "lensdata/dictionary/lens_dictionary_text.h"
#include "lensdata/store/store_file.h"
#include "platform/module.h"

namespace {

bool ReadFile(const char* path, std::vector<std::uint8_t>* bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes->assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return true;
}

bool WriteFile(const char* path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  return static_cast<bool>(out);
}

int Fail(const std::string& message) {
  std::fprintf(stderr, "quvax-store: %s\n", message.c_str());
  return 1;
}

int Usage() {
  std::fprintf(stderr,
               "usage: quvax-store scramble IN OUT\n"
               "       quvax-store lens-store TEXT OUT [DATA_VERSION]\n"
               "       quvax-store lens-store-builtin OUT\n"
               "       quvax-store lens-text STORE\n"
               "       quvax-store master-store-builtin OUT\n"
               "       quvax-store master-store IMAGE OUT\n"
               "       quvax-store master-text [--store] FILE\n");
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string command = argc > 1 ? argv[1] : "";
  std::vector<std::uint8_t> bytes;
  if (command == "scramble" && argc == 4) {
    if (!ReadFile(argv[2], &bytes)) return Fail(std::string("cannot read ") + argv[2]);
    quvax::store::ScrambleWhole(&bytes);
    return WriteFile(argv[3], bytes) ? 0 : Fail(std::string("cannot write ") + argv[3]);
  }
  if (command == "lens-store" && (argc == 4 || argc == 5)) {
    if (!ReadFile(argv[2], &bytes)) return Fail(std::string("cannot read ") + argv[2]);
    LensRecordList records;
    ParseLensDictionaryText(bytes.data(), bytes.size(), &records);
    const auto version = argc == 5 ? static_cast<std::uint32_t>(std::strtoul(argv[4], nullptr, 0)) : 0u;
    for (LensDictionaryRecord& record : records) record.data_version = version;
    return WriteFile(argv[3], quvax::store::MakeLensStore(records)) ? 0 : Fail(std::string("cannot write ") + argv[3]);
  }
  if (command == "lens-store-builtin" && argc == 3) {
    LensRecordList records;
    CopyBuiltinLensTable(&records, true);
    return WriteFile(argv[2], quvax::store::MakeLensStore(records)) ? 0 : Fail(std::string("cannot write ") + argv[2]);
  }
  if (command == "lens-text" && argc == 3) {
    LensRecordList records;
    if (!ReadFile(argv[2], &bytes) || !quvax::store::ReadLensStore(bytes, &records)) {
      return Fail(std::string("not a dictionary store: ") + argv[2]);
    }
    std::fputs(FormatLensText(records).c_str(), stdout);
    return 0;
  }
  if (command == "master-store-builtin" && argc == 3) {
    // The tool carries the library's resources itself.
    quvax::platform::ResourceBytes builtin;
    if (!quvax::platform::FindModuleResource(quvax::platform::ProgramModule(), "BIN", 128, &builtin)) {
      return Fail("no built-in master data");
    }
    bytes.assign(builtin.data, builtin.data + builtin.size);
    quvax::store::ScrambleWhole(&bytes);
    return WriteFile(argv[2], bytes) ? 0 : Fail(std::string("cannot write ") + argv[2]);
  }
  if (command == "master-store" && argc == 4) {
    if (!ReadFile(argv[2], &bytes)) return Fail(std::string("cannot read ") + argv[2]);
    quvax::store::ScrambleWhole(&bytes);
    return WriteFile(argv[3], bytes) ? 0 : Fail(std::string("cannot write ") + argv[3]);
  }
  const bool store = argc == 4 && std::string(argv[2]) == "--store";
  if (command == "master-text" && (argc == 3 || store)) {
    const char* path = argv[argc - 1];
    if (!ReadFile(path, &bytes)) return Fail(std::string("cannot read ") + path);
    if (store) quvax::store::ScrambleWhole(&bytes);
    std::string text;
    if (!quvax::store::FormatMasterText(bytes.data(), bytes.size(), &text)) {
      return Fail(std::string("shorter than a master data header: ") + path);
    }
    std::fputs(text.c_str(), stdout);
    return 0;
  }
  return Usage();
}
