/*
 * Runs the '.LDT' subcommands: RunLdt checks the words against kLdtCommands, parses the numbers
 * and hands over to one function per subcommand. Show, SetLens, ZtaList and Zta read a camera
 * block from a file and give it to a Reference before they ask for lenses; Empty and Master start
 * from the camera id alone, File from a path. Reference's calls return an optional Refusal, empty
 * on success, and one that is set ends the subcommand with its exit status. The Reference then
 * releases its handle and terminates the library on whichever return path was taken.
 */
#include "tools/host/ldt_commands.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>

#include "interface/ldt/download_status.h"
#include "interface/maintenance/data_folder.h"
#include "lensdata/camera/extender_codes.h"
#include "lensdata/camera/zta_list.h"
#include "lensdata/zta/download_folder.h"
#include "tools/common/tool_files.h"
#include "tools/host/host_output.h"

namespace quvax::host {
namespace {

constexpr std::uint32_t kMaster = QUVAX_LDT_MASTER_BIT;
// Used when INDEX comes without :VERSION; the usage text spells out the same 10, so the two change
// together.
constexpr std::uint16_t kDefaultZtaVersion = 10;

// A call the library refused, as the host reports it.
struct Refusal {
  std::string call;
  std::uint32_t code;
};

bool Number(const std::string& text, std::uint32_t* value) { return quvax::tools::ParseU32(text, value); }

// "96: invalid parameter ...", as every command of the host words a code.
std::string Describe(std::uint32_t code) { return std::to_string(code) + ": " + ResultMeaning(code); }

const char* ExtenderKindText(std::uint32_t kind) {
  switch (kind) {
    case 0: return "none";
    case 1: return "extender";
    case 2: return "III";
    default: return "other";
  }
}

// PrintLenses prints the number beside this text, so a status without a case shows as "?" and can
// still be identified.
const char* StatusText(std::uint32_t status) {
  switch (status) {
    case kLensStatusNone: return "-";
    case kLensStatusInCamera: return "in camera";
    case kLensStatusDownloaded: return "downloaded";
    case kLensStatusInCameraAndFile: return "in camera, downloaded";
    case kLensStatusNewerFile: return "in camera, newer file downloaded";
    case kLensStatusNewerData: return "in camera, newer data available";
    default: return "?";
  }
}

// The bounded length covers a name that fills display_name to its last byte without a terminator.
// ZtaList and Zta take an empty result as an index without a lens.
std::string Name(const LensInfoRecord& info) {
  return std::string(info.display_name, strnlen(info.display_name, sizeof info.display_name));
}

// One reference for the length of a subcommand: the library initialised
// before it is made, released and terminated after.
class Reference {
 public:
  // Keeps a reference to the caller's table, not a copy, so the QuvaxApi must outlive this object.
  explicit Reference(const QuvaxApi& api) : api_(api) {}
  // The handle goes before the library is terminated. Each step has its own condition: after a
  // refused Initialize neither runs, and when creation is refused and leaves ref_ null, only
  // Terminate does.
  ~Reference() {
    if (ref_ != nullptr) api_.Release(ref_);
    if (initialised_) api_.Terminate();
  }
  // A copy would release the same handle and terminate the library a second time.
  Reference(const Reference&) = delete;
  Reference& operator=(const Reference&) = delete;

  // Call either this or FromFile, once per object: both initialise the library and fill the one
  // ref_ that the destructor releases. The property calls below need that handle.
  std::optional<Refusal> ForCamera(std::uint32_t camera) {
    if (auto refused = Initialise()) return refused;
    return Check("QuvaxCreateEmptyRef(.LDT, " + Hex(camera) + ")", api_.CreateEmptyRef(QUVAX_KIND_LDT, camera, &ref_));
  }
  std::optional<Refusal> FromFile(const std::string& path) {
    if (auto refused = Initialise()) return refused;
    return Check("QuvaxCreateRef(" + path + ")", api_.CreateRef(path.c_str(), QUVAX_OPEN_EXISTING, QUVAX_ACCESS_READ, &ref_));
  }

  // param selects the item within the property, such as the lens index for QUVAX_LDT_LENS_INFO and
  // QUVAX_LDT_LENS_NAME; the other properties set here pass 0. what serves only the text of a
  // refusal.
  std::optional<Refusal> Set(const std::string& what, std::uint32_t prop, std::uint32_t param, const void* data,
                             std::uint32_t size) {
    return Check("set " + Hex(prop) + " " + what, api_.SetPropertyData(ref_, prop, param, 0, 0, size, data));
  }
  std::optional<Refusal> SetBytes(const std::string& what, std::uint32_t prop, const std::vector<std::uint8_t>& bytes) {
    return Set(what, prop, 0, bytes.data(), static_cast<std::uint32_t>(bytes.size()));
  }
  std::optional<Refusal> U32(std::uint32_t prop, std::uint32_t* value) {
    return Check("get " + Hex(prop), api_.GetPropertyData(ref_, prop, 0, 0, 0, sizeof *value, value));
  }
  // Clears the record before the call, so fields the library leaves alone read as zero and nothing
  // of an earlier lens shows through when a vector is reused.
  std::optional<Refusal> Lens(std::uint32_t prop, std::uint32_t index, LensInfoRecord* info) {
    *info = LensInfoRecord{};
    return Check("get " + Hex(prop) + " [" + std::to_string(index) + "]",
                 api_.GetPropertyData(ref_, prop, index, 0, 0, sizeof *info, info));
  }
  // The lenses of the camera (prop 0x1002/0x1003) or of the master list (with bit 30).
  std::optional<Refusal> Lenses(std::uint32_t bit, std::vector<LensInfoRecord>* lenses) {
    // The count fixes the indexes to ask for: 3 lenses are read as 0, 1 and 2. bit goes into both
    // property ids, so that count and records come from the same list. After a refusal the vector
    // is only partly filled.
    std::uint32_t count = 0;
    if (auto refused = U32(bit | QUVAX_LDT_LENS_COUNT, &count)) return refused;
    lenses->resize(count);
    for (std::uint32_t i = 0; i < count; ++i) {
      if (auto refused = Lens(bit | QUVAX_LDT_LENS_INFO, i, &(*lenses)[i])) return refused;
    }
    return std::nullopt;
  }
  std::optional<Refusal> CameraBlock(std::vector<std::uint8_t>* block) {
    // The library knows the block's length, so it is asked first and the buffer is made to fit.
    // type is an output the call takes and nothing here reads.
    std::uint32_t type = 0, size = 0;
    if (auto refused = Check("size " + Hex(QUVAX_LDT_CAMERA_BLOCK),
                             api_.GetPropertySize(ref_, QUVAX_LDT_CAMERA_BLOCK, 0, 0, 0, &type, &size))) {
      return refused;
    }
    block->assign(size, 0);
    return Check("get " + Hex(QUVAX_LDT_CAMERA_BLOCK),
                 api_.GetPropertyData(ref_, QUVAX_LDT_CAMERA_BLOCK, 0, 0, 0, size, block->data()));
  }

  const QuvaxApi& api() const { return api_; }

 private:
  // The flag is set only after success, so a refused Initialize is not followed by a Terminate.
  std::optional<Refusal> Initialise() {
    if (auto refused = Check("QuvaxInitialize()", api_.Initialize())) return refused;
    initialised_ = true;
    return std::nullopt;
  }
  static std::optional<Refusal> Check(const std::string& call, std::uint32_t code) {
    // Code 0 becomes an empty optional. This is the reverse of a bool result: where a caller tests
    // refused, the branch taken is the failure.
    if (code == 0) return std::nullopt;
    return Refusal{call, code};
  }

  const QuvaxApi& api_;
  QuvaxRef ref_ = nullptr;
  bool initialised_ = false;
};

int Refused(const Refusal& refusal) { return LibraryFailed(refusal.call, refusal.code); }

int Failed(const std::string& what) { return HostFailed(what); }

bool ReadFileBytes(const std::string& path, std::vector<std::uint8_t>* bytes, std::string* error) {
  return quvax::tools::ReadInput(path, bytes, error);
}

bool WriteFileBytes(const std::string& path, const std::vector<std::uint8_t>& bytes, std::string* error) {
  return quvax::tools::WriteOutput(path, bytes, error);
}

void PrintLenses(const char* title, const std::vector<LensInfoRecord>& lenses) {
  std::printf("%s: %zu\n", title, lenses.size());
  if (lenses.empty()) return;
  std::printf("  %-5s %-6s %-5s %-8s %-7s %-36s %s\n", "index", "id", "code", "extender", "entries", "status",
              "display name");
  for (std::size_t i = 0; i < lenses.size(); ++i) {
    const LensInfoRecord& r = lenses[i];
    // The lens id is the upper half of lens_id_data_code, so 0x00120345 prints as 0x0012. A
    // one-digit status, a space and 34 columns of text together fill the 36 columns of the header.
    std::printf("  %-5zu 0x%04X %-5u %-8s %-7u %u %-34s %s\n", i, r.lens_id_data_code >> 16, BlockDataCode(r),
                ExtenderKindText(r.extender_kind), r.entry_count, r.status, StatusText(r.status), Name(r).c_str());
  }
}

// The camera's lenses with their status, and the download folder they were
// looked up in.
int ShowCamera(Reference& reference, std::size_t block_size) {
  std::vector<LensInfoRecord> lenses;
  if (auto refused = reference.Lenses(0, &lenses)) return Refused(*refused);
  // Arrives unsigned and is printed signed, so 0xFFFFFFFF shows as -1 and not as 4294967295.
  std::uint32_t free_blocks = 0;
  if (auto refused = reference.U32(QUVAX_LDT_FREE_LENS_BLOCKS, &free_blocks)) return Refused(*refused);
  // Called directly and not through the QuvaxApi table; the load has to come before
  // GetDownloadFolder is asked.
  LoadDownloadFolder();  // the same "DOWNLOAD_FOLDER.TXT" the library read
  std::printf("camera block of %zu bytes, %d lens blocks free; downloads in %s\n", block_size,
              static_cast<std::int32_t>(free_blocks), GetDownloadFolder().c_str());
  PrintLenses("lenses in the camera", lenses);
  return 0;
}

// The reference for a camera with its block.
std::optional<Refusal> OpenCamera(Reference& reference, std::uint32_t camera, const std::vector<std::uint8_t>& block) {
  if (auto refused = reference.ForCamera(camera)) return refused;
  return reference.SetBytes("(camera block)", QUVAX_LDT_CAMERA_BLOCK, block);
}

// Only the 3900 Ex generation keeps the camera's ZTA list (the others
// answer 7); the collect table is loaded whatever the answer.
std::optional<Refusal> HandZtaList(Reference& reference, const std::vector<std::uint8_t>& list, const std::string& path) {
  auto refused = reference.SetBytes("(camera ZTA list)", QUVAX_LDT_CAMERA_ZTA_LIST, list);
  // This one code is turned into success, so the callers go on with their work; another code is
  // handed back and ends the command.
  if (refused && refused->code == QUVAX_ERR_NOT_SUPPORTED) {
    std::printf("camera ZTA list %s: the camera's generation keeps none (%s)\n", path.c_str(),
                Describe(refused->code).c_str());
    return std::nullopt;
  }
  if (!refused) std::printf("camera ZTA list %s handed to the reference\n", path.c_str());
  return refused;
}

struct Arguments {
  std::vector<std::string> plain;
  std::string zta_list;  // --zta-list FILE
};

bool Parse(const std::vector<std::string>& args, Arguments* out) {
  // Starts at 1 because args[0] is the subcommand itself. The option may stand anywhere among the
  // words, and the last one wins; the word after it is taken as its value whatever it looks like.
  // Parsing fails only when that word is absent.
  for (std::size_t i = 1; i < args.size(); ++i) {
    if (args[i] == "--zta-list") {
      if (i + 1 >= args.size()) return false;
      out->zta_list = args[++i];
    } else {
      out->plain.push_back(args[i]);
    }
  }
  return true;
}

int Empty(const QuvaxApi& api, std::uint32_t camera, const std::string& out) {
  Reference reference(api);
  std::vector<std::uint8_t> block;
  if (auto refused = reference.ForCamera(camera)) return Refused(*refused);
  // No block is set first: a reference made for the camera model alone hands out a block without
  // lenses.
  if (auto refused = reference.CameraBlock(&block)) return Refused(*refused);
  std::string error;
  if (!WriteFileBytes(out, block, &error)) return Failed(error);
  std::printf("camera %s: an empty camera block of %zu bytes written to %s\n", Hex(camera).c_str(), block.size(),
              out.c_str());
  return 0;
}

int Show(const QuvaxApi& api, std::uint32_t camera, const std::string& block_path, const std::string& zta_list) {
  std::vector<std::uint8_t> block;
  std::string error;
  // Read before the library is touched, so an unreadable file ends the command without
  // initialising it.
  if (!ReadFileBytes(block_path, &block, &error)) return Failed(error);
  Reference reference(api);
  if (auto refused = OpenCamera(reference, camera, block)) return Refused(*refused);
  // Comes after the block and before ShowCamera, so that the statuses printed are those the
  // library gives once it has the list.
  if (!zta_list.empty()) {
    std::vector<std::uint8_t> list;
    if (!ReadFileBytes(zta_list, &list, &error)) return Failed(error);
    if (auto refused = HandZtaList(reference, list, zta_list)) return Refused(*refused);
  }
  return ShowCamera(reference, block.size());
}

int Master(const QuvaxApi& api, std::uint32_t camera) {
  Reference reference(api);
  if (auto refused = reference.ForCamera(camera)) return Refused(*refused);
  std::vector<LensInfoRecord> lenses;
  if (auto refused = reference.Lenses(kMaster, &lenses)) return Refused(*refused);
  std::printf("camera %s\n", Hex(camera).c_str());
  PrintLenses("master lenses available for the camera", lenses);
  return 0;
}

// LENS is a display name, or "#N" for the master list's lens at index N.
int SetLens(const QuvaxApi& api, std::uint32_t camera, const std::string& block_path, std::uint32_t index,
            const std::string& lens, const std::string& out) {
  std::vector<std::uint8_t> block;
  std::string error;
  if (!ReadFileBytes(block_path, &block, &error)) return Failed(error);
  Reference reference(api);
  if (auto refused = OpenCamera(reference, camera, block)) return Refused(*refused);
  // With 3 lenses, indexes 0 to 2 replace one, 3 adds one and 4 is turned down below.
  std::uint32_t count = 0;
  if (auto refused = reference.U32(QUVAX_LDT_LENS_COUNT, &count)) return Refused(*refused);
  // The library answers 0 for an index past the end and changes nothing:
  // the host refuses it, and leaves the block as it was.
  if (index > count) {
    return Failed("index " + std::to_string(index) + " is past the end of the camera's " + std::to_string(count) +
                  " lenses (" + std::to_string(count) + " adds one): " + block_path + " not rewritten");
  }
  std::uint32_t master_index = 0;
  // "#7" means master index 7: its record is read and then set at the camera's index. A lone "#",
  // or one before something that is not a number, falls through to the else branch and is tried as
  // a display name. That name is sent with its terminating null, hence size() + 1.
  if (lens.size() > 1 && lens[0] == '#' && Number(lens.substr(1), &master_index)) {
    LensInfoRecord info;
    if (auto refused = reference.Lens(kMaster | QUVAX_LDT_LENS_INFO, master_index, &info)) return Refused(*refused);
    std::printf("master lens %u: %s\n", master_index, Name(info).c_str());
    if (auto refused = reference.Set("(lens information) at " + std::to_string(index), QUVAX_LDT_LENS_INFO, index, &info,
                                     sizeof info)) {
      return Refused(*refused);
    }
  } else if (auto refused = reference.Set("\"" + lens + "\" at " + std::to_string(index), QUVAX_LDT_LENS_NAME, index,
                                          lens.c_str(), static_cast<std::uint32_t>(lens.size() + 1))) {
    return Refused(*refused);
  }
  std::vector<std::uint8_t> rebuilt;
  // Nothing is written until the library has accepted the lens and given the block back. A refusal
  // so leaves the file as it was, which matters because OUT defaults to BLOCK.
  if (auto refused = reference.CameraBlock(&rebuilt)) return Refused(*refused);
  if (!WriteFileBytes(out, rebuilt, &error)) return Failed(error);
  std::printf("rebuilt camera block written to %s\n", out.c_str());
  return ShowCamera(reference, rebuilt.size());
}

// INDEX[:VERSION]: the camera's lens at INDEX holds ZTA data of VERSION.
int ZtaList(const QuvaxApi& api, std::uint32_t camera, const std::string& block_path, const std::string& out,
            const std::vector<std::string>& held) {
  std::vector<std::uint8_t> block;
  std::string error;
  if (!ReadFileBytes(block_path, &block, &error)) return Failed(error);
  Reference reference(api);
  if (auto refused = OpenCamera(reference, camera, block)) return Refused(*refused);
  std::vector<ZtaListItem> items;
  for (const std::string& text : held) {
    // "2:12" gives index 2 and version 12; "2" gives index 2 and version 10, as substr(0, npos)
    // takes the whole text. A version above 65535 is refused because the item is given it as 16
    // bits.
    const std::size_t colon = text.find(':');
    std::uint32_t index = 0, version = kDefaultZtaVersion;
    if (!Number(text.substr(0, colon), &index) ||
        (colon != std::string::npos && (!Number(text.substr(colon + 1), &version) || version > 0xFFFF))) {
      return UsageFailed("not INDEX[:VERSION]: " + text);
    }
    LensInfoRecord info;
    if (auto refused = reference.Lens(QUVAX_LDT_LENS_INFO, index, &info)) return Refused(*refused);
    // An answer of 0 is not taken as proof of a lens at this index. The record was cleared before
    // the call, so an empty name marks an index without one.
    if (Name(info).empty()) return Failed("the camera holds no lens at index " + std::to_string(index));
    // Focal length 0: the item stands for the lens at any wide end.
    items.push_back(MakeZtaListItem(info.lens_id_data_code >> 16, 0, ZtaExtenderCode(info),
                                    static_cast<std::uint16_t>(version), static_cast<std::uint16_t>(BlockDataCode(info))));
    std::printf("  %s: version %u\n", Name(info).c_str(), version);
  }
  // Reached only when each argument was accepted, so a bad one writes no file. With no arguments
  // the list is written without lenses.
  if (!WriteFileBytes(out, MakeZtaListImage(items), &error)) return Failed(error);
  std::printf("camera ZTA list of %zu lenses written to %s\n", items.size(), out.c_str());
  return 0;
}

// The ZTA list handed over (which loads the collect table), then the camera
// ZTA data file of the camera's lens at INDEX built from its download.
int Zta(const QuvaxApi& api, std::uint32_t camera, const std::string& block_path, const std::string& list_path,
        std::uint32_t index, const std::string& out) {
  std::vector<std::uint8_t> block, list;
  std::string error;
  if (!ReadFileBytes(block_path, &block, &error) || !ReadFileBytes(list_path, &list, &error)) return Failed(error);
  Reference reference(api);
  if (auto refused = OpenCamera(reference, camera, block)) return Refused(*refused);
  // Must come before GetCameraZTA, which is passed no reference and relies on what this step
  // loaded into the library.
  if (auto refused = HandZtaList(reference, list, list_path)) return Refused(*refused);
  LensInfoRecord info;
  if (auto refused = reference.Lens(QUVAX_LDT_LENS_INFO, index, &info)) return Refused(*refused);
  if (Name(info).empty()) return Failed("the camera holds no lens at index " + std::to_string(index));
  // The library is given just the path, so the folders of OUT are made before the call.
  if (!quvax::tools::MakeFoldersFor(out, &error)) return Failed(error);
  const std::uint32_t built = api.GetCameraZTA(info, out.c_str());
  const std::string call = "QuvaxGetCameraZTA(" + Name(info) + ", data code " + std::to_string(BlockDataCode(info)) + ")";
  if (built != 0) return LibraryFailed(call, built);
  std::printf("%s answered %s\n", call.c_str(), Describe(built).c_str());
  std::vector<std::uint8_t> file;
  if (!ReadFileBytes(out, &file, &error)) return Failed(error);
  std::printf("camera ZTA data file %s: %zu bytes\n", out.c_str(), file.size());
  return 0;
}

int File(const QuvaxApi& api, const std::string& path, const std::optional<std::uint32_t>& camera) {
  Reference reference(api);
  if (auto refused = reference.FromFile(path)) return Refused(*refused);
  std::vector<LensInfoRecord> lenses;
  // No camera is selected yet, so this is the file's own list; the same request after
  // QUVAX_LDT_CAMERA_MODEL is set answers for that camera.
  if (auto refused = reference.Lenses(kMaster, &lenses)) return Refused(*refused);
  PrintLenses(("master lenses of " + path).c_str(), lenses);
  if (!camera) return 0;
  if (auto refused = reference.Set(Hex(*camera), QUVAX_LDT_CAMERA_MODEL, 0, &*camera, sizeof *camera)) {
    return Refused(*refused);
  }
  if (auto refused = reference.Lenses(kMaster, &lenses)) return Refused(*refused);
  std::printf("camera %s selected\n", Hex(*camera).c_str());
  PrintLenses("master lenses available for the camera", lenses);
  std::vector<std::uint8_t> block;
  if (auto refused = reference.CameraBlock(&block)) return Refused(*refused);
  return ShowCamera(reference, block.size());
}

}  // namespace

void PrintLdtUsage(std::FILE* out) {
  std::fprintf(out,
               "  ldt empty CAMERA OUT       an empty camera block for the camera model id, written to OUT\n"
               "  ldt show CAMERA BLOCK [--zta-list LIST]\n"
               "                             the lenses the camera block holds, with their download and\n"
               "                             version status (after the camera's ZTA list, when given)\n"
               "  ldt master CAMERA          the master lenses available for the camera\n"
               "  ldt set CAMERA BLOCK INDEX LENS [OUT]\n"
               "                             add (INDEX = the lens count) or replace the lens at INDEX by its\n"
               "                             display name or as #N, the master lens at index N; the rebuilt\n"
               "                             block is written to OUT (default: BLOCK)\n"
               "  ldt zta-list CAMERA BLOCK OUT [INDEX[:VERSION]...]\n"
               "                             the camera's ZTA list: its lenses at these indexes hold ZTA data\n"
               "                             of VERSION (default 10)\n"
               "  ldt zta CAMERA BLOCK LIST INDEX OUT\n"
               "                             hand the camera's ZTA list over, then build the camera ZTA data\n"
               "                             file of the lens at INDEX from its downloaded source file\n"
               "  ldt file PATH [CAMERA]     a host's '.LDT' file: its master lenses, then selected for CAMERA\n");
}

// Each subcommand's words, as its usage line and its counts of plain words.
struct LdtCommand {
  const char* name;
  const char* usage;
  // Counts the words left after Parse, without the subcommand name and the --zta-list option. The
  // -1 cast to size_t is its largest value, so zta-list has no upper limit.
  std::size_t fewest, most;
};

constexpr LdtCommand kLdtCommands[] = {
    {"empty", "CAMERA OUT", 2, 2},
    {"show", "CAMERA BLOCK [--zta-list LIST]", 2, 2},
    {"master", "CAMERA", 1, 1},
    {"set", "CAMERA BLOCK INDEX LENS [OUT]", 4, 5},
    {"zta-list", "CAMERA BLOCK OUT [INDEX[:VERSION]...]", 3, static_cast<std::size_t>(-1)},
    {"zta", "CAMERA BLOCK LIST INDEX OUT", 5, 5},
    {"file", "PATH [CAMERA]", 1, 2},
};

int RunLdt(const QuvaxApi& api, const std::vector<std::string>& args) {
  if (args.empty()) {
    PrintLdtUsage(stderr);
    return 2;
  }
  const std::string& command = args[0];
  const LdtCommand* known = nullptr;
  for (const LdtCommand& c : kLdtCommands) known = command == c.name ? &c : known;
  if (known == nullptr) return UsageFailed("unknown ldt command: " + command + " (quvax-host ldt help lists them)");
  Arguments a;
  // Refers to a.plain, which is still empty here and is filled by Parse below.
  const std::vector<std::string>& p = a.plain;
  const std::string usage = std::string("usage: quvax-host ldt ") + known->name + " " + known->usage;
  if (!Parse(args, &a)) return UsageFailed("option --zta-list needs a value");
  if (!a.zta_list.empty() && command != "show") return UsageFailed(usage);
  // Makes the p[...] accesses below valid: set, for example, needs at least 4 words, so p[3]
  // exists.
  if (p.size() < known->fewest || p.size() > known->most) return UsageFailed(usage);
  std::uint32_t camera = 0, index = 0;
  const bool file = command == "file";
  // For file the camera is optional: "0" takes its place so that the number check passes, and the
  // last line then hands on nullopt. An explicit 0 is handed on as a camera id. The temporary
  // string lives as long as the const reference bound to it.
  const std::string& camera_text = file ? (p.size() == 2 ? p[1] : std::string("0")) : p[0];
  if (!Number(camera_text, &camera)) return UsageFailed("bad camera id: " + camera_text + " (a camera model id such as 0x4001)");
  // 0 means that the subcommand has no index word; position 0 holds the camera or the path, so it
  // cannot be an index.
  const std::size_t index_at = command == "set" ? 2 : command == "zta" ? 3 : 0;
  if (index_at != 0 && !Number(p[index_at], &index)) return UsageFailed("bad index: " + p[index_at]);
  if (command == "empty") return Empty(api, camera, p[1]);
  if (command == "show") return Show(api, camera, p[1], a.zta_list);
  if (command == "master") return Master(api, camera);
  if (command == "set") return SetLens(api, camera, p[1], index, p[3], p.size() == 5 ? p[4] : p[1]);
  // The minimum of 3 words keeps p.begin() + 3 within the vector; with exactly 3 the list is
  // empty.
  if (command == "zta-list") return ZtaList(api, camera, p[1], p[2], std::vector<std::string>(p.begin() + 3, p.end()));
  if (command == "zta") return Zta(api, camera, p[1], p[2], index, p[4]);
  return File(api, p[0], p.size() == 2 ? std::optional<std::uint32_t>(camera) : std::nullopt);
}

}  // namespace quvax::host
