/*
 * Runs the "aum" actions of the host tool: parses the words and options, drives the library and
 * prints what it answers. Most actions go through the exported functions by way of AumReference,
 * which keeps initialising, creating, releasing and terminating in order even when an action
 * returns early. Building an image instead uses the parser linked into the host, pointed at the
 * loaded library's resources. Actions that change the possessed lenses end by releasing the
 * reference, which writes the file, and then compare that file with the list shown. Functions that
 * return int give the command's exit status.
 */
#include "tools/host/aum_commands.h"

#include <cstdio>

#include "framework/byte_order.h"
#include "interface/aum/aum_parser.h"
#include "interface/aum/lens_status_list.h"
#include "interface/aum/possession_list.h"
#include "interface/maintenance/data_folder.h"
#include "platform/module.h"
#include "tools/common/tool_files.h"
#include "tools/host/aum_sample.h"
#include "tools/host/host_output.h"

namespace quvax::host {
namespace {

// A 3900 body that takes per-camera lenses (flags 0x100 and 0x10000).
constexpr std::uint32_t kDefaultCamera = 0x3156;

// One set of options serves all actions. Each action reads the ones it knows, and an option it
// does not use is accepted without a message.
struct AumOptions {
  std::string action;
  std::vector<std::string> words;  // what follows the action, options aside
  std::uint32_t camera = kDefaultCamera;
  std::string container_a, container_b, zta_list;
  bool status_only = false;         // the ZTA list for the camera statuses only
  std::vector<std::string> wanted;  // display names wanted in the camera slots
  std::string files;                // where the slots' files go
  bool all = false;                 // every status record, not only those with a status
};

using quvax::tools::ParseU32;

// Must name every option whose branch in ParseOptions takes args[++i]: the check for a missing
// value relies on this list, and an option left out could read past the end of args.
constexpr const char* kValueOptions[] = {"--camera", "--container-a", "--container-b", "--zta-list", "--want", "--files"};

// False with the word it could not take in error.
bool ParseOptions(const std::vector<std::string>& args, AumOptions* options, std::string* error) {
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    const bool has_value = i + 1 < args.size();
    bool takes_value = false;
    for (const char* option : kValueOptions) takes_value = takes_value || arg == option;
    // Checked once here, so the branches below can take args[++i] without looking at the size
    // again.
    if (takes_value && !has_value) {
      *error = "option " + arg + " needs a value";
      return false;
    }
    if (arg == "--camera") {
      if (!ParseU32(args[++i], &options->camera)) {
        *error = "bad camera id: " + args[i] + " (a camera model id such as 0x3156)";
        return false;
      }
    } else if (arg == "--container-a") {
      options->container_a = args[++i];
    } else if (arg == "--container-b") {
      options->container_b = args[++i];
    } else if (arg == "--zta-list") {
      options->zta_list = args[++i];
    } else if (arg == "--want") {
      // Each --want adds a name, in command line order; the other options with a value keep only
      // the last one given.
      options->wanted.push_back(args[++i]);
    } else if (arg == "--files") {
      options->files = args[++i];
    } else if (arg == "--status-only") {
      options->status_only = true;
    } else if (arg == "--all") {
      options->all = true;
    } else if (arg.rfind("--", 0) == 0) {
      *error = "unknown option: " + arg;
      return false;
    } else if (options->action.empty()) {
      // The first plain word is the action and later ones are its words, wherever options stand
      // between them: "possessed --camera 0x3156 add X" gives action "possessed" and words "add",
      // "X".
      options->action = arg;
    } else {
      options->words.push_back(arg);
    }
  }
  if (options->action.empty()) *error = "aum needs an action (quvax-host aum help lists them)";
  return !options->action.empty();
}

// Functions that return bool write Failed(...) == 0 or HostFailed(...) == 0: the failure is
// reported and, the status being nonzero, the result is false.
int Failed(const std::string& what, std::uint32_t code) { return LibraryFailed(what, code); }

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// A file as a call's argument: its name, the folder left out.
std::string FileLabel(const std::string& path) { return path.substr(path.find_last_of("/\\") + 1); }

// Two codes share the words "camera ZTA current"; RunStatus prints the number beside them, which
// tells them apart. A code not listed gives "?".
const char* Status1Meaning(std::uint32_t code) {
  switch (code) {
    case lens_status::kNone: return "-";
    case lens_status::kZtaCurrent: return "camera ZTA current";
    case lens_status::kZtaNewerFile: return "newer CAMZTA file";
    case lens_status::kCameraTakes: return "camera takes it";
    case lens_status::kZtaCurrentStatusOnly: return "camera ZTA current";
    case lens_status::kNotTaken: return "not taken";
    case lens_status::kNotSupported: return "not supported";
    default: return "?";
  }
}

// Not interchangeable with Status1Meaning: some codes occur in both, but the ones about containers
// A and B are named only here.
const char* Status2Meaning(std::uint32_t code) {
  switch (code) {
    case lens_status::kNone: return "-";
    case lens_status::kInBCurrent: return "in B, current";
    case lens_status::kInAOlderMaster: return "in A, camera newer";
    case lens_status::kInBOlderMaster: return "in B, camera newer";
    case lens_status::kCameraTakes: return "camera takes it";
    case lens_status::kInACurrent: return "in A, current";
    case lens_status::kNotTaken: return "not taken";
    case lens_status::kNotSupported: return "not supported";
    default: return "?";
  }
}

// The host side of one '.AUM' reference: the library initialised, the
// reference made for the camera, every call printed with its answer.
class AumReference {
 public:
  explicit AumReference(const QuvaxApi& api) : api_(api) {}
  // Makes every early return of an action release the reference and terminate the library.
  ~AumReference() { Close(); }

  // The data folder is made first: releasing a reference whose possessed
  // lenses were loaded saves them there.
  bool Open(std::uint32_t camera) {
    std::string error;
    if (!quvax::tools::MakeFolders(DataFolderPath(""), &error)) return HostFailed(error) == 0;
    table_.Header(("'.AUM' reference for camera " + Hex(camera)).c_str());
    const std::uint32_t initialised = table_.Row("QuvaxInitialize()", api_.Initialize());
    if (initialised != 0) return Failed("QuvaxInitialize", initialised) == 0;
    // Set before the reference is asked for, so that Close terminates the library even when
    // creating the reference fails.
    initialised_ = true;
    const std::uint32_t created = table_.Row("QuvaxCreateEmptyRef(.AUM, " + Hex(camera) + ")",
                                             api_.CreateEmptyRef(QUVAX_KIND_AUM, camera, &ref_));
    if (created != 0) return Failed("QuvaxCreateEmptyRef", created) == 0;
    return true;
  }
  // Releasing the reference saves the possessed lenses when they were loaded or set.
  void Close() {
    // The reference goes before the library is terminated. Both members are reset, so the
    // destructor does nothing after an explicit Close.
    if (ref_ != nullptr) table_.Row("QuvaxRelease(.AUM)", api_.Release(ref_));
    ref_ = nullptr;
    if (initialised_) table_.Row("QuvaxTerminate()", api_.Terminate());
    initialised_ = false;
  }

  // Answers the library's code and leaves reporting to the caller. The text in what only stands
  // for the data in the printed row.
  std::uint32_t Set(std::uint32_t prop, std::uint32_t param, const void* data, std::size_t size, const std::string& what) {
    return table_.Row("QuvaxSetPropertyData(" + Hex(prop) + ", " + std::to_string(param) + ", " + what + ")",
                      api_.SetPropertyData(ref_, prop, param, 0, 0, static_cast<std::uint32_t>(size), data));
  }
  // False means that the failure, of the file or of the call, has already been reported, so
  // callers just stop.
  bool SetFile(std::uint32_t prop, std::uint32_t param, const std::string& path) {
    std::vector<std::uint8_t> bytes;
    std::string error;
    if (!quvax::tools::ReadInput(path, &bytes, &error)) return HostFailed(error) == 0;
    const std::uint32_t set = Set(prop, param, bytes.data(), bytes.size(), FileLabel(path));
    return set == 0 || Failed("QuvaxSetPropertyData(" + Hex(prop) + ")", set) == 0;
  }
  // Only setting container A and the full ZTA list rebuild the status list.
  // A full list goes last, so that its rebuild sees both containers, and B
  // before A for A's; a statuses-only list goes first, so that A's rebuild
  // shows the statuses it set.
  bool GiveCameraData(const AumOptions& options) {
    const bool list = !options.zta_list.empty();
    // With all three files given, a statuses-only list goes list, B, A, and a full list goes B, A,
    // list. An absent file skips its step, and the first failure ends the sequence.
    if (list && options.status_only && !SetFile(QUVAX_AUM_CAMERA_ZTA_LIST, QUVAX_AUM_ZTA_STATUS_ONLY, options.zta_list)) return false;
    if (!options.container_b.empty() && !SetFile(QUVAX_AUM_CONTAINER_B, 0, options.container_b)) return false;
    if (!options.container_a.empty() && !SetFile(QUVAX_AUM_CONTAINER_A, 0, options.container_a)) return false;
    if (list && !options.status_only && !SetFile(QUVAX_AUM_CAMERA_ZTA_LIST, 0, options.zta_list)) return false;
    if (list && options.status_only && options.container_a.empty()) {
      std::printf("  (the camera statuses show once the status list is rebuilt: give --container-a too)\n");
    }
    return true;
  }

  // The property's type is received because the call hands it out, but nothing here uses it.
  // Unlike Set, the queries print no row.
  std::uint32_t Size(std::uint32_t prop, std::uint32_t param, std::uint32_t* size) {
    std::uint32_t type = 0;
    return api_.GetPropertySize(ref_, prop, param, 0, 0, &type, size);
  }
  std::uint32_t Data(std::uint32_t prop, std::uint32_t param, void* out, std::size_t size) {
    return api_.GetPropertyData(ref_, prop, param, 0, 0, static_cast<std::uint32_t>(size), out);
  }
  // Reads a property of exactly four bytes; on false the failure has been reported and value
  // should not be used.
  bool U32(std::uint32_t prop, std::uint32_t* value) {
    const std::uint32_t answer = Data(prop, 0, value, sizeof *value);
    return answer == 0 || Failed("QuvaxGetPropertyData(" + Hex(prop) + ")", answer) == 0;
  }
  // A list of names the library hands out as pointers to its own texts.
  bool Texts(std::uint32_t prop, std::vector<std::string>* texts) {
    std::uint32_t size = 0;
    std::uint32_t answer = Size(prop, 0, &size);
    if (answer != 0) return Failed("QuvaxGetPropertySize(" + Hex(prop) + ")", answer) == 0;
    // The size is in bytes, one pointer for each name: 24 bytes are 3 names where a pointer takes
    // 8.
    std::vector<const char*> pointers(size / sizeof(const char*));
    answer = Data(prop, 0, pointers.data(), size);
    if (answer != 0) return Failed("QuvaxGetPropertyData(" + Hex(prop) + ")", answer) == 0;
    // Copies every text into a string of its own. ShowAndSavePossessed depends on that, as it uses
    // the names after the reference is released.
    texts->assign(pointers.begin(), pointers.end());
    return true;
  }
  std::uint32_t SetTexts(std::uint32_t prop, const std::vector<std::string>& texts, const std::string& what) {
    // These pointers borrow from texts, which stays alive and unchanged for the length of the
    // call. Their order is the order of the names.
    std::vector<const char*> pointers;
    for (const std::string& text : texts) pointers.push_back(text.c_str());
    return Set(prop, 0, pointers.data(), pointers.size() * sizeof(const char*), what);
  }

 private:
  // Not owned: the function table must outlive this object, whose destructor still calls through
  // it.
  const QuvaxApi& api_;
  CallTable table_;
  // Null until Open succeeds and again after Close, which is how Close knows whether there is
  // something to release.
  QuvaxRef ref_ = nullptr;
  bool initialised_ = false;
};

int RunStatus(const QuvaxApi& api, const AumOptions& options) {
  AumReference ref(api);
  // Open must come first, since the camera data is set on the reference it creates; || stops at
  // the first failure.
  if (!ref.Open(options.camera) || !ref.GiveCameraData(options)) return 1;
  std::uint32_t count = 0;
  if (!ref.U32(QUVAX_AUM_STATUS_COUNT, &count)) return 1;
  std::printf("\n%-5s %-22s %-20s %-10s  %s\n", "index", "status1", "status2", "flags", "display name");
  std::uint32_t shown = 0;
  for (std::uint32_t i = 0; i < count; ++i) {
    // The record arrives as raw bytes and is decoded by ReadLensStatusRecord, so the struct's own
    // layout in memory does not matter.
    std::uint8_t bytes[QUVAX_AUM_STATUS_RECORD_SIZE];
    const std::uint32_t answer = ref.Data(QUVAX_AUM_STATUS_RECORD, i, bytes, sizeof bytes);
    if (answer != 0) return Failed("QuvaxGetPropertyData(" + Hex(QUVAX_AUM_STATUS_RECORD) + ", " + std::to_string(i) + ")", answer);
    LensStatusRecord record{};
    ByteReader in(bytes, sizeof bytes);
    ReadLensStatusRecord(&in, &record);
    // Skipped records still use up their index, so the printed numbers may have gaps: of 5 records
    // with a status only at 1 and 4, rows 1 and 4 appear and the summary says 5 records, 2 shown.
    if (!options.all && record.status1 == 0 && record.status2 == 0) continue;
    ++shown;
    std::printf("%-5u %u %-20s %u %-18s 0x%08X  %s\n", i, record.status1, Status1Meaning(record.status1), record.status2,
                Status2Meaning(record.status2), record.flags, record.name);
  }
  std::printf("%u lens status records, %u shown%s\n\n", count, shown, options.all ? "" : " (those with a status; --all for every one)");
  return 0;
}

// Prints the list and switches and hands the same values back in shown, so the caller can compare
// the saved file with what the user saw. shown is filled only when every query succeeded.
bool ShowPossessed(AumReference& ref, PossessionFileContent* shown) {
  std::vector<std::string> names;
  std::uint32_t camera = 0, download = 0, changed = 0;
  if (!ref.Texts(QUVAX_AUM_POSSESSED_LENSES, &names) || !ref.U32(QUVAX_AUM_DETECT_FROM_CAMERA, &camera) ||
      !ref.U32(QUVAX_AUM_DETECT_FROM_DOWNLOAD, &download) || !ref.U32(QUVAX_AUM_POSSESSION_CHANGED, &changed)) {
    return false;
  }
  // The switches are shown and kept as signed numbers: a stored 0xFFFFFFFF appears as -1.
  std::printf("\nDetectLensFromCamera %d, DetectLensFromDownload %d, changed %u\n", static_cast<std::int32_t>(camera),
              static_cast<std::int32_t>(download), changed);
  for (std::size_t i = 0; i < names.size(); ++i) std::printf("  %-3zu %s\n", i, names[i].c_str());
  std::printf("%zu possessed lenses\n\n", names.size());
  shown->detect_from_camera = static_cast<std::int32_t>(camera);
  shown->detect_from_download = static_cast<std::int32_t>(download);
  // Moved last, as the printing above still needs the names.
  shown->names = std::move(names);
  return true;
}

// The list as it stands, then the reference released (which saves it) and
// whether the file holds that list now. The library reports no failure of
// its save, so the host reads the file back; a change that did not reach it
// fails the command.
int ShowAndSavePossessed(AumReference& ref, bool changed) {
  PossessionFileContent shown;
  if (!ShowPossessed(ref, &shown)) return 1;
  // The list must be read before this and the file after it: releasing the reference writes the
  // file, and no query is possible afterwards.
  ref.Close();
  const std::string path = DataFolderPath(kPossessionFile);
  // The text the file should hold, compared byte for byte, so a difference in formatting counts as
  // not saved too.
  const std::string expected = FormatPossessionText(shown);
  std::vector<std::uint8_t> saved;
  std::string error;
  if (!quvax::tools::ReadInput(path, &saved, &error)) {
    // A missing folder or a folder in the file's place explains more than the failed read; when
    // neither is found, the read's own error is used.
    const std::string cause = quvax::tools::MissingFileCause(path);
    error = "cannot save the possessed lenses to " + path + ": " + (cause.empty() ? error : cause);
  } else if (std::string(saved.begin(), saved.end()) != expected) {
    error = "the possessed lenses were not saved: " + path + " does not hold the list above";
  } else {
    std::printf("%s: %zu bytes, the list above\n", kPossessionFile, saved.size());
    return 0;
  }
  HostFailed(error);
  // Merely showing the list succeeds even if the file does not match, though the message is still
  // printed.
  return changed ? 1 : 0;
}

// The words are checked before the reference is opened, so a mistyped command neither makes the
// data folder nor calls the library.
int RunPossessed(const QuvaxApi& api, const AumOptions& options) {
  const std::string what = options.words.empty() ? "show" : options.words[0];
  // The first word is the sub-action and the rest are names: "add X Y" gives X and Y. With no
  // words the offset is 0, as begin() + 1 would lie past the end.
  const std::vector<std::string> names(options.words.begin() + (options.words.empty() ? 0 : 1), options.words.end());
  if (what != "show" && what != "add" && what != "set") {
    return UsageFailed("unknown aum possessed action: " + what + " (show, add NAME... or set NAME...)");
  }
  if (what == "show" && !names.empty()) return UsageFailed("aum possessed show takes no names");
  // "set" has no such check: without names it passes an empty list.
  if (what == "add" && names.empty()) return UsageFailed("aum possessed add needs a NAME");
  AumReference ref(api);
  if (!ref.Open(options.camera)) return 1;
  if (what == "add") {
    for (const std::string& name : names) {
      // One call for each name, its size counting the terminator. The first refused name ends the
      // command, and the reference is then released by its destructor.
      const std::uint32_t answer = ref.Set(QUVAX_AUM_LENS_NAME, 0, name.c_str(), name.size() + 1, Quoted(name));
      if (answer != 0) return Failed("QuvaxSetPropertyData(" + Hex(QUVAX_AUM_LENS_NAME) + ")", answer);
    }
    // The switch is read back because the calls above can answer 0 without adding a name; the note
    // explains a list that did not grow.
    std::uint32_t camera = 0;
    if (!ref.U32(QUVAX_AUM_DETECT_FROM_CAMERA, &camera)) return 1;
    if (camera == 0) std::printf("  (DetectLensFromCamera is 0: the library adds no name through 0x40D)\n");
  } else if (what == "set") {
    const std::uint32_t answer = ref.SetTexts(QUVAX_AUM_POSSESSED_LENSES, names, std::to_string(names.size()) + " names");
    if (answer != 0) return Failed("QuvaxSetPropertyData(" + Hex(QUVAX_AUM_POSSESSED_LENSES) + ")", answer);
  }
  // Only "add" and "set" count as changes, so only they fail when the file does not hold the list.
  return ShowAndSavePossessed(ref, what != "show");
}

int RunSwitch(const QuvaxApi& api, const AumOptions& options) {
  if (options.words.size() != 2) return UsageFailed("usage: quvax-host aum switch camera|download 0|1");
  if (options.words[0] != "camera" && options.words[0] != "download") {
    return UsageFailed("unknown switch: " + options.words[0] + " (camera or download)");
  }
  // Compared as text, so other spellings of the same number, such as "01" or "0x1", are refused.
  if (options.words[1] != "0" && options.words[1] != "1") {
    return UsageFailed("aum switch " + options.words[0] + " takes 0 or 1, not " + options.words[1]);
  }
  const std::uint32_t value = options.words[1] == "1" ? 1 : 0;
  AumReference ref(api);
  if (!ref.Open(options.camera)) return 1;
  const std::uint32_t prop = options.words[0] == "camera" ? QUVAX_AUM_DETECT_FROM_CAMERA : QUVAX_AUM_DETECT_FROM_DOWNLOAD;
  // Asking the size loads the list, so the switch is saved with it.
  std::uint32_t size = 0;
  // Only the loading matters here: neither the size nor the call's answer is looked at.
  ref.Size(prop, 0, &size);
  const std::uint32_t answer = ref.Set(prop, 0, &value, sizeof value, std::to_string(value));
  if (answer != 0) return Failed("QuvaxSetPropertyData(" + Hex(prop) + ")", answer);
  // Passed as a change, so a switch that did not reach the file fails the command.
  return ShowAndSavePossessed(ref, true);
}

int RunDetect(const QuvaxApi& api, const AumOptions& options) {
  AumReference ref(api);
  if (!ref.Open(options.camera)) return 1;
  std::uint32_t size = 0;
  // Asked before the detection runs, so that the lenses it finds join the saved list.
  ref.Size(QUVAX_AUM_POSSESSED_LENSES, 0, &size);  // the list as the file has it
  // The detection's property has no data: its data query runs it and
  // answers 7, its one answer.
  const std::uint32_t answer = ref.Data(QUVAX_AUM_DETECT_DOWNLOADS, 0, nullptr, 0);
  // Here the "not supported" code is the expected answer; anything else, 0 included, is reported
  // as a failure.
  if (answer != QUVAX_ERR_NOT_SUPPORTED) return Failed("QuvaxGetPropertyData(" + Hex(QUVAX_AUM_DETECT_DOWNLOADS) + ")", answer);
  std::printf("  download detection (%s) ran\n", Hex(QUVAX_AUM_DETECT_DOWNLOADS).c_str());
  return ShowAndSavePossessed(ref, true);
}

// The position in names is the slot number, and an empty name is an unused slot. Each slot's file
// size is a query of its own, and the first that fails ends the table.
bool ShowSlots(AumReference& ref, std::vector<std::string>* names) {
  if (!ref.Texts(QUVAX_AUM_CAMERA_SLOTS, names)) return false;
  std::printf("\n%-4s %-8s %s\n", "slot", "file", "display name");
  for (std::uint32_t i = 0; i < names->size(); ++i) {
    std::uint32_t size = 0;
    const std::uint32_t answer = ref.Size(QUVAX_AUM_SLOT_FILE, i, &size);
    if (answer != 0) return Failed("QuvaxGetPropertySize(" + Hex(QUVAX_AUM_SLOT_FILE) + ", " + std::to_string(i) + ")", answer) == 0;
    std::printf("%-4u %-8u %s\n", i, size, (*names)[i].empty() ? "(none)" : (*names)[i].c_str());
  }
  std::printf("%zu camera slots\n\n", names->size());
  return true;
}

// Each slot's file as the library hands it out, into dir/slot-NN.bin; a
// slot whose file cannot be had is reported and the others still written.
int WriteSlotFiles(AumReference& ref, std::size_t slots, const std::string& dir) {
  std::string error;
  if (!quvax::tools::MakeFolders(dir, &error)) return HostFailed(error);
  // Holds the status of the last slot whose data could not be had, so the command fails even
  // though the loop went on.
  int status = 0;
  for (std::uint32_t i = 0; i < slots; ++i) {
    std::uint32_t size = 0;
    std::uint32_t answer = ref.Size(QUVAX_AUM_SLOT_FILE, i, &size);
    // A failed size query ends the command; only a failed data query lets the loop continue with
    // the next slot.
    if (answer != 0) return Failed("QuvaxGetPropertySize(" + Hex(QUVAX_AUM_SLOT_FILE) + ", " + std::to_string(i) + ")", answer);
    std::vector<std::uint8_t> file(size);
    answer = ref.Data(QUVAX_AUM_SLOT_FILE, i, file.data(), file.size());
    char name[32];
    // At least two digits, so slot 7 becomes slot-07.bin and names sort in slot order up to 99.
    // The buffer has room for the longest 32-bit number.
    std::snprintf(name, sizeof name, "/slot-%02u.bin", i);
    if (answer != 0) {
      status = Failed("QuvaxGetPropertyData(" + Hex(QUVAX_AUM_SLOT_FILE) + ", " + std::to_string(i) + ")", answer);
    } else if (file.empty()) {
      std::printf("  slot %u: nothing to write\n", i);
    } else {
      const std::string path = dir + name;
      // A file that cannot be written stops the loop, unlike a slot the library does not hand out.
      if (!quvax::tools::WriteOutput(path, file, &error)) return HostFailed(error);
      std::printf("  slot %u: %s (%zu bytes)\n", i, path.c_str(), file.size());
    }
  }
  return status;
}

int RunSlots(const QuvaxApi& api, const AumOptions& options) {
  // Refused before the reference is opened, as the slots come from this list.
  if (options.zta_list.empty()) return UsageFailed("aum slots needs the camera's ZTA list (--zta-list FILE)");
  AumReference ref(api);
  if (!ref.Open(options.camera) || !ref.GiveCameraData(options)) return 1;
  std::vector<std::string> names;
  if (!ShowSlots(ref, &names)) return 1;
  // The slots are shown before and after the request, so its effect can be seen. The second
  // ShowSlots replaces names, and the count passed to WriteSlotFiles is then the new one.
  if (!options.wanted.empty()) {
    std::string what;
    for (const std::string& name : options.wanted) what += (what.empty() ? "" : ", ") + Quoted(name);
    const std::uint32_t answer = ref.SetTexts(QUVAX_AUM_CAMERA_SLOTS, options.wanted, what);
    if (answer != 0) return Failed("QuvaxSetPropertyData(" + Hex(QUVAX_AUM_CAMERA_SLOTS) + ")", answer);
    if (!ShowSlots(ref, &names)) return 1;
  }
  return options.files.empty() ? 0 : WriteSlotFiles(ref, names.size(), options.files);
}

// The library's code linked into the host gives it the same data: its
// built-in master data is the loaded library's resource.
bool GiveInProcess(DaxAsymmetryUMParser& parser, std::uint32_t prop, std::uint32_t param, const std::string& path) {
  // An option not given is no failure. RunImage has already insisted on container B, so this
  // concerns container A and the ZTA list.
  if (path.empty()) return true;
  std::vector<std::uint8_t> bytes;
  std::string error;
  if (!quvax::tools::ReadInput(path, &bytes, &error)) return HostFailed(error) == 0;
  const std::uint32_t set = CallTable().Row(
      "SetPropertyData(" + Hex(prop) + ", " + std::to_string(param) + ", " + FileLabel(path) + ")",
      parser.SetPropertyData(prop, param, 0, 0, static_cast<std::uint32_t>(bytes.size()), bytes.data()));
  return set == 0 || Failed("SetPropertyData(" + Hex(prop) + ")", set) == 0;
}

int RunImage(const LibraryLoader& library, const AumOptions& options) {
  if (options.container_b.empty() || options.words.size() != 1) {
    return UsageFailed("usage: quvax-host aum image --container-b FILE [OPTIONS] OUT");
  }
  // Must precede the parser's Initialize: the linked-in code looks up its master data in the
  // module set here, and the host itself is not the module that holds it.
  quvax::platform::SetModuleHandle(library.native_handle());
  CallTable table;
  table.Header(("Camera lens-correction image for camera " + Hex(options.camera) + " (the library's builder, linked in)").c_str());
  DaxAsymmetryUMParser parser;
  const std::uint32_t made = table.Row("Initialize(" + Hex(options.camera) + ")", parser.Initialize(options.camera));
  if (made != 0) return Failed("Initialize", made);
  // Container B goes in before A, as in GiveCameraData, and the first failure, already reported,
  // ends the command.
  if (!GiveInProcess(parser, QUVAX_AUM_CONTAINER_B, 0, options.container_b) ||
      !GiveInProcess(parser, QUVAX_AUM_CONTAINER_A, 0, options.container_a) ||
      !GiveInProcess(parser, QUVAX_AUM_CAMERA_ZTA_LIST, options.status_only ? QUVAX_AUM_ZTA_STATUS_ONLY : 0, options.zta_list)) {
    return 1;
  }
  // Setting the property can succeed without leaving a usable container, so the parsed result is
  // checked before building from it.
  if (parser.CameraContainerB() == nullptr) {
    return HostFailed("the library could not read container B from " + options.container_b);
  }
  std::vector<std::uint8_t> image;
  const std::uint32_t built = table.Row("BuildCameraCorrectionImage()", parser.BuildCameraCorrectionImage(&image));
  if (built != 0) return Failed("BuildCameraCorrectionImage", built);

  // The finished image is parsed again, so the table below shows what the bytes hold and not what
  // the builder was asked for.
  DaxAberrationCorrectionCamera read;
  read.Read(image.data(), static_cast<std::uint32_t>(image.size()));
  std::printf("\n%-5s %-10s %5s %4s %4s %8s  %s\n", "entry", "lens id", "focal", "ext", "0x80", "offset", "lens");
  // Entries carried over come first in the image, so an index below this count is enough to
  // recognise one.
  const std::size_t carried = parser.CarriedOverEntries().size();
  for (std::size_t i = 0; i < read.GetItemCount(); ++i) {
    const CCameraCollectListItem& entry = read.GetItem(i);
    // Looked up by lens id, focal length and extender code together; null, shown as "?", when no
    // master record matches.
    const DaxLensCorrectionData* record =
        parser.FindMasterRecord(entry.GetLensId(), entry.GetFocalLength(), entry.GetExtenderCode());
    const std::string lens = i < carried ? "(carried over from container B)" : record != nullptr ? record->DisplayName() : "?";
    std::printf("%-5zu 0x%08X %5u %4u %4u %8u  %s\n", i, entry.GetLensId(), entry.GetFocalLength(),
                entry.GetExtenderCode(), entry.GetFlag80(), entry.GetOffset(), lens.c_str());
  }
  const std::uint32_t block_size = read.GetLensBlockSize();
  // The lens blocks start right after the entry table, and each entry's offset counts from this
  // point, not from the start of the image.
  const std::uint64_t area = read.GetHeader().Fields().entry_table_offset + GetCollectListSize(read.GetHeader());
  std::uint32_t blocks = 0;
  // Counts blocks that at least one entry points to. With area 200, blocks of 100 bytes and an
  // image of 500, the starts are 200, 300 and 400; entries with offsets 0, 200 and 0 use the first
  // and third, so 3 entries give 2 blocks.
  for (std::uint64_t at = area; at + block_size <= image.size(); at += block_size) {
    bool used = false;
    // Stops at the first entry that matches, so a block shared by several entries counts once.
    for (std::size_t i = 0; i < read.GetItemCount() && !used; ++i) used = read.GetItem(i).GetOffset() == at - area;
    blocks += used;
  }
  std::printf("%zu entries, %u of %d lens blocks written (%u bytes each)\n", read.GetItemCount(), blocks,
              read.GetDataSetCount(), block_size);
  const std::string& out = options.words[0];
  std::string error;
  // The table is printed before this, so it can be read even when the output file cannot be
  // written.
  if (!quvax::tools::WriteOutput(out, image, &error)) return HostFailed(error);
  std::printf("wrote %s (%zu bytes)\n", out.c_str(), image.size());
  return 0;
}

}  // namespace

// The text is a printf format: its one conversion takes kDefaultCamera, and a literal percent sign
// added to it would have to be doubled.
void PrintAumUsage(std::FILE* out) {
  std::fprintf(out,
               "usage: quvax-host aum ACTION [ARGS] [OPTIONS]\n"
               "actions:\n"
               "  status                 the lens status list for the camera\n"
               "  possessed [show]       the possessed lenses and the two switches\n"
               "  possessed add NAME...  add lens names (as the camera reports them, property 0x40D)\n"
               "  possessed set NAME...  replace the possessed lenses\n"
               "  switch camera|download 0|1\n"
               "                         set DetectLensFromCamera or DetectLensFromDownload\n"
               "  detect                 add the downloaded lenses to the possessed lenses\n"
               "  slots                  the camera slots from its ZTA list, each with the size of its file\n"
               "  image OUT              build the lens-correction image for container B and write it\n"
               "  sample DIR             write camera data for trying these (container-a.bin,\n"
               "                         container-b.bin, zta-list.bin in DIR, CAMZTA files in the data folder)\n"
               "options:\n"
               "  --camera ID            camera model id (default 0x%X)\n"
               "  --container-a FILE     the camera's container A (0x1000442)\n"
               "  --container-b FILE     the camera's lens-correction container B (0x100041D)\n"
               "  --zta-list FILE        the camera's ZTA list (0x1000453)\n"
               "  --status-only          give the ZTA list for the camera statuses only\n"
               "  --want NAME            slots: a display name wanted in the camera (repeatable)\n"
               "  --files DIR            slots: write each slot's file into DIR\n"
               "  --all                  status: every record, also those without a status\n",
               kDefaultCamera);
}

int RunAumCommand(const QuvaxApi& api, const LibraryLoader& library, const std::vector<std::string>& args) {
  AumOptions options;
  std::string error;
  if (!ParseOptions(args, &options, &error)) return UsageFailed(error);
  const std::string& action = options.action;
  const bool no_words = options.words.empty();
  // Only these three actions take no words at all; the others check their own words, each with a
  // usage line that fits.
  if ((action == "status" || action == "detect" || action == "slots") && !no_words) {
    return UsageFailed("aum " + action + " takes no " + options.words[0]);
  }
  if (action == "status") return RunStatus(api, options);
  if (action == "possessed") return RunPossessed(api, options);
  if (action == "switch") return RunSwitch(api, options);
  if (action == "detect") return RunDetect(api, options);
  if (action == "slots") return RunSlots(api, options);
  if (action == "image") return RunImage(library, options);
  if (action == "sample") {
    if (options.words.size() != 1) return UsageFailed("usage: quvax-host aum sample DIR [--camera ID]");
    // As for the image, the linked-in code gets the loaded library's module before the sample is
    // made.
    quvax::platform::SetModuleHandle(library.native_handle());
    return WriteAumSample(options.camera, options.words[0]);
  }
  return UsageFailed("unknown aum action: " + action + " (quvax-host aum help lists them)");
}

}  // namespace quvax::host
