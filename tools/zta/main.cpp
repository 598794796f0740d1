// quvax-zta-source: writes a per-lens source file for a data code, as the
// host's download leaves it in the download folder ("<folder>/<code>.bin").
//   quvax-zta-source DATA_CODE OUT [--edge N] [--planes P] [--counts A,B,C]
//                    [--rows RB,RC] [--version V]
// One entry per built-in collect row of the data code. OUT may be a drive
// path ("C:/..."), which natively lands under the data root as the library's
// own paths do.
#include <cstdio>
#include <string>

#include "lensdata/zta/zta_source_file.h"
#include "tools/common/tool_files.h"

namespace {

constexpr char kUsage[] =
    "usage: quvax-zta-source DATA_CODE OUT [--edge N] [--planes P] [--counts A,B,C] [--rows RB,RC] [--version V]\n";

void Usage(std::FILE* out) {
  std::fputs(kUsage, out);
  std::fputs("  one entry per built-in collect row of DATA_CODE, written to OUT (\"C:/...\" lies under the\n"
             "  data root natively); exit status 0 done, 1 no such data code or OUT not written, 2 a bad\n"
             "  command line\n",
             out);
}

int UsageFail(const std::string& message) {
  std::fprintf(stderr, "quvax-zta-source: %s\n", message.c_str());
  return 2;
}

bool Number(const std::string& text, std::uint32_t* value) { return quvax::tools::ParseU32(text, value); }

// "a,b" or "a,b,c" into the given places.
bool Numbers(const std::string& text, std::initializer_list<std::uint32_t*> values) {
  std::size_t start = 0;
  std::size_t i = 0;
  for (std::uint32_t* value : values) {
    const std::size_t comma = text.find(',', start);
    const bool last = ++i == values.size();
    if (last != (comma == std::string::npos)) return false;
    if (!Number(text.substr(start, last ? std::string::npos : comma - start), value)) return false;
    start = comma + 1;
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && quvax::tools::IsHelpWord(argv[1])) {
    Usage(stdout);
    return 0;
  }
  if (argc < 3) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  std::uint32_t data_code = 0;
  if (!Number(argv[1], &data_code)) return UsageFail(std::string("bad data code: ") + argv[1]);
  quvax::zta::SourceShape shape;
  std::uint32_t version = 1;
  for (int i = 3; i < argc; ++i) {
    const std::string option = argv[i];
    const bool known = option == "--edge" || option == "--planes" || option == "--counts" || option == "--rows" ||
                       option == "--version";
    if (!known) return UsageFail("unknown option: " + option);
    if (i + 1 >= argc) return UsageFail("option " + option + " needs a value");
    const std::string value = argv[++i];
    bool ok = false;
    if (option == "--edge") ok = Numbers(value, {&shape.grid_edge});
    if (option == "--planes") ok = Numbers(value, {&shape.plane_count});
    if (option == "--counts") ok = Numbers(value, {&shape.count_a, &shape.count_b, &shape.count_c});
    if (option == "--rows") ok = Numbers(value, {&shape.rows_b, &shape.rows_c});
    if (option == "--version") ok = Numbers(value, {&version});
    if (!ok) return UsageFail("bad value for " + option + ": " + value);
  }
  // A file the download could deliver, not one that exhausts the machine.
  const std::uint64_t floats = std::uint64_t{shape.count_a} * shape.count_b * shape.count_c * shape.grid_edge *
                               shape.grid_edge * shape.plane_count * 6;
  if (floats > (std::uint64_t{1} << 28)) {
    std::fprintf(stderr, "quvax-zta-source: grids of %llu floats are beyond a source file\n",
                 static_cast<unsigned long long>(floats));
    return 1;
  }
  quvax::zta::SourceDescription source;
  if (!quvax::zta::MakeSourceForDataCode(data_code, shape, version, &source)) {
    std::fprintf(stderr, "quvax-zta-source: no collect row names data code %u\n", data_code);
    return 1;
  }
  const std::vector<std::uint8_t> bytes = quvax::zta::MakeSourceFile(source);
  std::string error;
  if (!quvax::tools::WriteOutput(argv[2], bytes, &error)) {
    std::fprintf(stderr, "quvax-zta-source: %s\n", error.c_str());
    return 1;
  }
  std::printf("%s: data-file id %u, version %u, %zu entries, %zu bytes\n", argv[2], source.data_file_id,
              source.version, source.entries.size(), bytes.size());
  for (const quvax::zta::EntryDescription& e : source.entries) {
    std::printf("  lens 0x%04X  extender code %u  grid %ux%u, %u planes, %llu grids\n", e.lens_id, e.extender_code,
                e.grid_edge, e.grid_edge, e.plane_count, static_cast<unsigned long long>(quvax::zta::GridCount(e)));
  }
  return 0;
}
