// quvax-host: a small host application. It loads the library at run time,
// resolves its functions as a host does and drives its exchanges, printing
// every call with the code it answered.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "lensdata/lens_dictionary.h"
#include "tools/host/quvax_api.h"

namespace {

using quvax::host::LibraryLoader;
using quvax::host::QuvaxApi;

struct Kind {
  const char* name;
  std::uint32_t code;
};

constexpr Kind kKinds[] = {{".AUM", QUVAX_KIND_AUM}, {".TOV", QUVAX_KIND_TOV}, {".LDT", QUVAX_KIND_LDT}};

class CallTable {
 public:
  std::uint32_t Row(const std::string& call, std::uint32_t answer) {
    std::printf("  %-46s %10u\n", call.c_str(), answer);
    return answer;
  }
  void Header(const char* title) { std::printf("%s\n  %-46s %10s\n", title, "call", "answer"); }
};

std::string Hex(std::uint32_t value) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%X", value);
  return text;
}

int RunInfo(const QuvaxApi& api) {
  CallTable table;
  table.Header("Library exchange: initialise, one reference of each kind, release, terminate");
  table.Row("QuvaxInitialize()", api.Initialize());
  for (const Kind& kind : kKinds) {
    const std::string k = kind.name;
    QuvaxRef ref = nullptr;
    const std::uint32_t created = table.Row("QuvaxCreateEmptyRef(" + k + ", 0)", api.CreateEmptyRef(kind.code, 0, &ref));
    if (created != 0) continue;
    unsigned char description[64] = {};
    table.Row("QuvaxGetPropertyDesc(" + k + ", " + Hex(0x1002) + ")", api.GetPropertyDesc(ref, 0x1002, description));
    table.Row("QuvaxReflectProperty(" + k + ")", api.ReflectProperty(ref));
    table.Row("QuvaxRetain(" + k + ")", api.Retain(ref));
    table.Row("QuvaxRelease(" + k + ")", api.Release(ref));
    table.Row("QuvaxRelease(" + k + ")", api.Release(ref));
  }
  table.Row("QuvaxTerminate()", api.Terminate());
  return 0;
}

// The dictionary as the library's lens data fills it from the data root:
// the built-in records, or ".000L.bin", or "LensDictionary.txt".
int RunDictionary() {
  EnsureLensDictionary();
  const LensRecordList& dictionary = LensDictionary();
  std::printf("%-6s %-6s %5s %5s %-10s %5s  %-32s %5s %4s\n", "index", "id", "wide", "tele", "flags", "f", "name",
              "code", "ver");
  for (std::size_t i = 0; i < dictionary.size(); ++i) {
    const LensDictionaryRecord& r = dictionary[i];
    std::printf("%-6zu 0x%04X %5u %5u 0x%08X %5.1f  %-32s %5u %4u\n", i, r.lens_id, r.wide_end, r.tele_end, r.flags,
                r.open_fnumber, r.name, r.data_code, r.data_version);
  }
  std::printf("%zu lenses\n", dictionary.size());
  return 0;
}

void Usage() {
  std::fprintf(stderr,
               "usage: quvax-host [--library PATH] COMMAND\n"
               "commands:\n"
               "  info         initialise, create one reference of each kind, release them, terminate\n"
               "  dictionary   the lens dictionary loaded from the data root, one lens a line\n");
}

}  // namespace

int main(int argc, char** argv) {
  std::string library_path;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--library") == 0 && i + 1 < argc) {
      library_path = argv[++i];
    } else {
      args.emplace_back(argv[i]);
    }
  }
  if (args.size() != 1 || args[0] == "--help") {
    Usage();
    return args.size() == 1 ? 0 : 2;
  }
  LibraryLoader library;
  if (!library.Open(library_path)) {
    std::fprintf(stderr, "quvax-host: %s\n", library.error().c_str());
    return 1;
  }
  QuvaxApi api;
  std::string missing;
  if (!quvax::host::ResolveApi(library, &api, &missing)) {
    std::fprintf(stderr, "quvax-host: the library lacks %s\n", missing.c_str());
    return 1;
  }
  if (args[0] == "info") return RunInfo(api);
  if (args[0] == "dictionary") return RunDictionary();
  Usage();
  return 2;
}
