// quvax-host: a small host application. It loads the library at run time,
// resolves its functions as a host does and drives its exchanges, printing
// every call with the code it answered.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "interface/maintenance/data_folder.h"
#include "interface/maintenance/update_logs.h"
#include "interface/tov/tov_properties.h"
#include "lensdata/zta/download_folder.h"
#include "lensdata/dictionary/lens_dictionary.h"
#include "platform/file.h"
#include "tools/common/tool_files.h"
#include "tools/host/aum_commands.h"
#include "tools/host/host_output.h"
#include "tools/host/ldt_commands.h"
#include "tools/host/quvax_api.h"

namespace {

using quvax::host::CallTable;
using quvax::host::Hex;
using quvax::host::HostFailed;
using quvax::host::LibraryFailed;
using quvax::host::LibraryLoader;
using quvax::host::QuvaxApi;
using quvax::host::UsageFailed;

struct Kind {
  const char* name;
  std::uint32_t code;
};

// RunInfo goes through these in order; name only labels the output, code is what the library is
// given.
constexpr Kind kKinds[] = {{".AUM", QUVAX_KIND_AUM}, {".TOV", QUVAX_KIND_TOV}, {".LDT", QUVAX_KIND_LDT}};

// Property descriptions and reflection answer 7 (not supported) here: only
// the calls that must succeed decide the exit status.
int RunInfo(const QuvaxApi& api) {
  CallTable table;
  table.Header("Library exchange: initialise, one reference of each kind, release, terminate");
  const std::uint32_t initialised = table.Row("QuvaxInitialize()", api.Initialize());
  if (initialised != 0) return LibraryFailed("QuvaxInitialize()", initialised);
  // A kind that cannot be created sets this to 1 and the loop goes on, so one refusal does not
  // hide the other kinds.
  int status = 0;
  for (const Kind& kind : kKinds) {
    const std::string k = kind.name;
    QuvaxRef ref = nullptr;
    const std::string create = "QuvaxCreateEmptyRef(" + k + ", 0)";
    const std::uint32_t created = table.Row(create, api.CreateEmptyRef(kind.code, 0, &ref));
    if (created != 0) {
      status = LibraryFailed(create, created);
      continue;
    }
    unsigned char description[64] = {};
    // Any id: no kind describes its properties.
    table.Row("QuvaxGetPropertyDesc(" + k + ", " + Hex(QUVAX_LDT_LENS_COUNT) + ")",
              api.GetPropertyDesc(ref, QUVAX_LDT_LENS_COUNT, description));
    table.Row("QuvaxReflectProperty(" + k + ")", api.ReflectProperty(ref));
    // Creation gives one claim on the reference and Retain a second, so two releases follow: the
    // count goes 1, 2, 1, 0.
    table.Row("QuvaxRetain(" + k + ")", api.Retain(ref));
    table.Row("QuvaxRelease(" + k + ")", api.Release(ref));
    table.Row("QuvaxRelease(" + k + ")", api.Release(ref));
  }
  // Runs after a refused creation too; a refusal here takes the place of the kept status, and both
  // mean 1.
  const std::uint32_t terminated = table.Row("QuvaxTerminate()", api.Terminate());
  return terminated != 0 ? LibraryFailed("QuvaxTerminate()", terminated) : status;
}

// The dictionary as the library's lens data fills it from the data root:
// the built-in records, or ".000L.bin", or "LensDictionary.txt".
int RunDictionary() {
  // Has to run before the list is read. Both functions are called directly, so this command makes
  // no call through QuvaxApi.
  EnsureLensDictionary();
  const LensRecordList& dictionary = LensDictionaryRecords();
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

// Describe and RunInit take a negative length as a missing file, and 0 as an empty file that
// exists.
std::int64_t SizeOf(const std::string& path) { return GetFileLength(path.c_str()); }

std::string Describe(std::int64_t size) { return size < 0 ? "missing" : std::to_string(size) + " bytes"; }

// Counts newline characters, so a last line that does not end in one is left out: two lines with a
// single newline between them give 1. A file that cannot be opened gives 0, and a failed read ends
// the count with what was found so far.
std::size_t LineCount(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  const quvax::platform::FileHandle file =
      quvax::platform::OpenFile(path.c_str(), quvax::platform::FileAccess::Read, quvax::platform::FileDisposition::OpenExisting);
  if (file == quvax::platform::kInvalidFile) return 0;
  std::size_t lines = 0;
  std::uint8_t chunk[4096];
  std::uint32_t got = 0;
  while (quvax::platform::ReadFile(file, chunk, sizeof chunk, &got) && got != 0) {
    for (std::uint32_t i = 0; i < got; ++i) lines += chunk[i] == '\n';
  }
  quvax::platform::CloseFile(file);
  return lines;
}

// Initialises the library against the current data root and shows what its
// maintenance found and did.
int RunInit(const QuvaxApi& api) {
  std::printf("data folder %s\n\nstore files before initialisation\n", DataFolderPath("").c_str());
  // Entry i belongs to row i of kStoreFileTable. The sizes have to be taken now, because
  // initialisation may wipe the store or delete the backup dictionary.
  std::vector<std::int64_t> before;
  for (const StoreFile& file : kStoreFileTable) {
    before.push_back(SizeOf(DataFolderPath(file.name)));
    std::printf("  %-12s %14s   (at least %lld bytes)\n", file.name, Describe(before.back()).c_str(),
                static_cast<long long>(file.minimum_size));
  }
  std::vector<std::string> camzta;
  ListFiles(DataFolderPath(kCamZtaFolder), "*", &camzta);
  // Reads the second row of kStoreFileTable as the backup dictionary, so the order of that table
  // matters here.
  const bool backup = before[1] >= 0;
  std::printf("  %-12s %14zu entries\n\n", kCamZtaFolder, camzta.size());
  const std::uint32_t initialised = api.Initialize();
  std::printf("QuvaxInitialize() answered %u\n\n", initialised);
  if (initialised != 0) return LibraryFailed("QuvaxInitialize()", initialised);
  // Finds the first file that was present but too small. A missing file has a negative size and
  // does not count: with a minimum of 100, a size of 40 is short, while -1 and 100 are not.
  const char* short_file = nullptr;
  for (std::size_t i = 0; i < before.size(); ++i) {
    if (short_file == nullptr && before[i] >= 0 && before[i] < kStoreFileTable[i].minimum_size) {
      short_file = kStoreFileTable[i].name;
    }
  }
  // Measured after initialisation; each comparison adds 1 for a file that is still there.
  std::size_t left = 0;
  for (const StoreFile& file : kStoreFileTable) left += SizeOf(DataFolderPath(file.name)) >= 0;
  if (short_file != nullptr) {
    // This verdict follows from the sizes taken earlier, not from an answer of the library, so the
    // test above has to agree with the library's own rule.
    std::printf("store: wiped (%s was below its minimum); %zu store files left\n", short_file, left);
  } else {
    std::printf("store: kept; update logs %s\n",
                backup ? "written from the backup dictionary, backup deleted" : "untouched (no backup dictionary)");
  }
  const std::string folder_file = DataFolderPath(kDownloadFolderFile);
  std::printf("download folder file: %s\n", Describe(SizeOf(folder_file)).c_str());
  for (const char* log : {kAddTovLog, kUpdateTovLog, kAddJolLog}) {
    const std::string path = UpdateLogPath(log);
    // The size is tested first because LineCount gives 0 both for an empty file and for one it
    // cannot open.
    if (SizeOf(path) < 0) {
      std::printf("  %-14s missing\n", log);
    } else {
      std::printf("  %-14s %zu lines\n", log, LineCount(path));
    }
  }
  const std::uint32_t terminated = api.Terminate();
  std::printf("QuvaxTerminate() answered %u\n", terminated);
  return terminated != 0 ? LibraryFailed("QuvaxTerminate()", terminated) : 0;
}

// Builds the camera ZTA data file of one lens from its downloaded source
// file, with the lens's record as the library's lens information hands it
// out (flags, lens id and data code from the dictionary, no extender).
int RunZta(const QuvaxApi& api, const std::string& code_text, const std::string& destination) {
  std::uint32_t code = 0;
  if (!quvax::tools::ParseU32(code_text, &code) || code == 0) return UsageFailed("bad data code: " + code_text);
  EnsureLensDictionary();
  const LensDictionaryRecord* lens = nullptr;
  for (const LensDictionaryRecord& r : LensDictionaryRecords()) {
    // If several records share the code, the first one in the dictionary is used.
    if (r.data_code == code) {
      lens = &r;
      break;
    }
  }
  if (lens == nullptr) return HostFailed("no lens of the dictionary has data code " + code_text);
  std::string error;
  if (!quvax::tools::MakeFoldersFor(destination, &error)) return HostFailed(error);
  // Starts from zeros, so the fields not set below, the extender's among them, stay 0.
  LensInfoRecord info{};
  info.flags = lens->flags;
  // Cuts a name that is too long for the field and still terminates it.
  std::snprintf(info.display_name, sizeof info.display_name, "%s", lens->name);
  // Lens id in the upper half, data code in the lower: id 0x0012 and code 0x0345 give 0x00120345.
  // The mask keeps a larger code from running into the id.
  info.lens_id_data_code = lens->lens_id << 16 | (lens->data_code & 0xFFFF);
  info.wide_end_variant = lens->wide_end & 0xFFFF;
  CallTable table;
  table.Header("Camera ZTA data file for one lens");
  const std::uint32_t initialised = table.Row("QuvaxInitialize()", api.Initialize());
  if (initialised != 0) return LibraryFailed("QuvaxInitialize()", initialised);
  LoadDownloadFolder();  // the same "DOWNLOAD_FOLDER.TXT" the library just read
  // The file the export names: the low half of the lens-id-and-code word.
  const std::string source = DownloadFilePath(GetDownloadFolder(), info.lens_id_data_code & 0xFFFF);
  std::printf("  lens 0x%04X %s, source %s (%s)\n", lens->lens_id, lens->name, source.c_str(),
              Describe(SizeOf(source)).c_str());
  const std::string call = "QuvaxGetCameraZTA(data code " + std::to_string(code) + ", OUT)";
  const std::uint32_t answer = table.Row(call, api.GetCameraZTA(info, destination.c_str()));
  std::printf("  OUT %s (%s)\n", destination.c_str(), Describe(SizeOf(destination)).c_str());
  // This command hands over no ZTA list itself, so the code gets an explanation of its own; "ldt
  // zta" does both steps in one run.
  if (answer == QUVAX_ERR_NOT_READY) {
    std::printf("  no camera data: the collect table loads when an '.LDT' reference receives the camera's ZTA list\n");
  }
  // Runs after a failed export too; its answer appears in the table, while the exit status follows
  // the export.
  table.Row("QuvaxTerminate()", api.Terminate());
  return answer != 0 ? LibraryFailed(call, answer) : 0;
}

// The '.TOV' lens list, as a host shows it: one lens a line with its data
// code, display name and whether its per-lens file has been downloaded.
int RunLenses(const QuvaxApi& api) {
  const std::uint32_t initialised = api.Initialize();
  if (initialised != 0) return LibraryFailed("QuvaxInitialize()", initialised);
  QuvaxRef ref = nullptr;
  const std::uint32_t created = api.CreateEmptyRef(QUVAX_KIND_TOV, 0, &ref);
  if (created != 0) {
    // The library is already initialised, so this early return has to terminate it; there is no
    // reference to release.
    api.Terminate();
    return LibraryFailed("QuvaxCreateEmptyRef(.TOV)", created);
  }
  std::printf("%-5s %-6s %5s %5s %5s  %-40s %s\n", "index", "id", "wide", "tele", "code", "display name", "downloaded");
  std::uint32_t count = 0;
  std::uint32_t downloaded_count = 0;
  // No count is asked for: the first index not answered with 0 ends the list, so 5 lenses take 6
  // requests.
  for (std::uint32_t index = 0;; ++index) {
    std::uint8_t record[QUVAX_TOV_LENS_RECORD_SIZE];
    if (api.GetPropertyData(ref, QUVAX_TOV_LENS_RECORD, index, 0, 0, sizeof record, record) != 0) break;
    const LensDictionaryRecord lens = tov::ReadLensRecord(record);
    // Stays 0 if the next call is refused and leaves it alone, and the lens then shows as not
    // downloaded. Lens id, wide end and tele end together are the key of that request.
    std::uint32_t downloaded = 0;
    api.GetPropertyData(ref, QUVAX_TOV_DOWNLOADED, lens.lens_id, lens.wide_end, lens.tele_end, sizeof downloaded,
                        &downloaded);
    downloaded_count += downloaded != 0;
    std::printf("%-5u 0x%04X %5u %5u %5u  %-40s %s\n", index, lens.lens_id, lens.wide_end, lens.tele_end,
                lens.data_code, lens.name, downloaded != 0 ? "yes" : "no");
    ++count;
  }
  std::printf("%u lenses, %u downloaded\n", count, downloaded_count);
  // The reference goes while the library is still initialised, the same order as in the early
  // steps undone.
  api.Release(ref);
  api.Terminate();
  return 0;
}

void Usage(std::FILE* out) {
  std::fprintf(out,
               "usage: quvax-host [--library PATH] COMMAND\n"
               "commands:\n"
               "  info         initialise, create one reference of each kind, release them, terminate\n"
               "  dictionary   the lens dictionary loaded from the data root, one lens a line\n"
               "  init         initialise against the data root and show what its maintenance did\n"
               "  lenses       the '.TOV' lens list with data codes, display names and download status\n"
               "  zta CODE OUT build the camera ZTA data file of the lens with data code CODE from its\n"
               "               downloaded source file\n"
               "  aum ...      the '.AUM' exchange with a camera (quvax-host aum help)\n"
               "  ldt ...      the '.LDT' exchange with a camera (quvax-host ldt help):\n");
  // Printed between the two texts so that the ldt lines follow their own heading.
  quvax::host::PrintLdtUsage(out);
  std::fprintf(out,
               "exit status: 0 done, 1 a library call or a file failed (the cause on stderr),\n"
               "2 a command line the host cannot take\n");
}

// The plain commands and the number of words each takes after its name.
struct PlainCommand {
  const char* name;
  // Counts the words after the name, so zta with 2 needs args.size() to be 3.
  std::size_t words;
  const char* usage;
};
constexpr PlainCommand kPlainCommands[] = {
    {"info", 0, "info"}, {"dictionary", 0, "dictionary"}, {"init", 0, "init"},
    {"lenses", 0, "lenses"}, {"zta", 2, "zta CODE OUT"},
};

}  // namespace

int main(int argc, char** argv) {
  std::string library_path;
  std::vector<std::string> args;
  for (int i = 1; i < argc; ++i) {
    // The option is taken out wherever it stands, so args holds only the command and its words;
    // given twice, the last path wins.
    if (std::strcmp(argv[i], "--library") == 0) {
      if (i + 1 >= argc) return UsageFailed("option --library needs a path");
      library_path = argv[++i];
    } else {
      args.emplace_back(argv[i]);
    }
  }
  int status = 0;
  // args[0] is read right after this, so a command line without words has to be answered here.
  if (quvax::tools::AnswerUsage(args, Usage, &status)) return status;
  const std::string& command = args[0];
  const bool aum = command == "aum";
  const bool ldt = command == "ldt";
  if (aum || ldt) {
    // Help that was asked for goes to stdout with status 0; a bare aum or ldt prints its usage on
    // stderr with status 2. Neither loads the library.
    const bool help = args.size() == 2 && quvax::tools::IsHelpWord(args[1]);
    if (args.size() == 1 || help) {
      if (aum) quvax::host::PrintAumUsage(help ? stdout : stderr);
      if (ldt) {
        std::fprintf(help ? stdout : stderr, "usage: quvax-host [--library PATH] ldt COMMAND ARGUMENTS\n");
        quvax::host::PrintLdtUsage(help ? stdout : stderr);
      }
      return help ? 0 : 2;
    }
  } else {
    const PlainCommand* known = nullptr;
    for (const PlainCommand& c : kPlainCommands) known = command == c.name ? &c : known;
    if (known == nullptr) return UsageFailed("unknown command: " + command + " (quvax-host --help lists them)");
    // Checked before the library is loaded, so a wrong command line gives 2 even where the library
    // cannot be found. It also makes args[1] and args[2] valid for zta.
    if (args.size() != known->words + 1) return UsageFailed(std::string("usage: quvax-host ") + known->usage);
  }
  // Declared before api and alive to the end of main, because the functions api holds are found in
  // this library and must not be called once it is unloaded.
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
  // Drops the command name, so for ldt the subcommand becomes the first word.
  const std::vector<std::string> rest(args.begin() + 1, args.end());
  if (command == "info") return RunInfo(api);
  if (command == "dictionary") return RunDictionary();
  if (command == "init") return RunInit(api);
  if (command == "lenses") return RunLenses(api);
  if (command == "zta") return RunZta(api, args[1], args[2]);
  if (aum) return quvax::host::RunAumCommand(api, library, rest);
  // Only ldt gets this far: the other known commands returned above and unknown words were turned
  // away before the library was loaded.
  return quvax::host::RunLdt(api, rest);
}
