// Fuzz target: the '.TOV' property calls over fuzzed data folder files: the
// dictionary store ".000L.bin", the store files ".000D.bin" and ".000O.bin",
// per-lens files in the download folder, the update logs, and the download
// folder's own name. Property ids lie mostly near the lens list's table
// (0x2000 to 0x200E); lens parameters come from the records the list holds,
// so lookups hit. Every buffer is exactly the size the call is given,
// between guard bytes; no call touches anything outside it.
//
// Input: a count of files, each a kind byte, a 16-bit length and its bytes
// (a download file's name is its first four bytes as a data code); then the
// calls, each an operation byte and its arguments as Call reads them.
#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>

#include "framework/byte_order.h"
#include "framework/whole_file.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/guarded_buffer.h"
#include "interface/maintenance/data_folder.h"
#include "lensdata/dictionary/lens_list_store.h"
#include "interface/quvax.h"
#include "interface/maintenance/update_logs.h"
#include "lensdata/store/store_paths.h"
#include "lensdata/store/store_file.h"
#include "lensdata/zta/download_folder.h"

namespace {

using quvax::fuzz::GuardedBuffer;

enum FileKind : std::uint8_t { kStoreL, kStoreD, kStoreO, kFolderName, kDownload, kAddLog, kUpdateLog, kFileKinds };
enum Op : std::uint8_t { kSizeQuery, kGetData, kSetData, kReload, kOps };
constexpr std::uint8_t kFirstNull = 0x10;
constexpr std::uint8_t kSecondNull = 0x20;
constexpr std::size_t kMaxFiles = 8;
constexpr std::size_t kMaxCalls = 256;
constexpr char kFolderBase[] = "C:/dl";

// The folder's name from fuzzed bytes, kept inside the data root: letters
// and digits appended to a fixed drive path.
std::string FolderName(const std::uint8_t* bytes, std::size_t count) {
  static constexpr char kChars[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string name = kFolderBase;
  for (std::size_t i = 0; i < count && i < 8; ++i) name += kChars[bytes[i] % (sizeof kChars - 1)];
  return name;
}

class Session {
 public:
  Session(ByteReader* in, const quvax::testing::DataRoot& root) : in_(in), root_(root) {}

  void Run() {
    ReadFiles();
    QUVAX_FUZZ_CHECK(QuvaxInitialize() == QUVAX_OK);
    // After the maintenance, which would wipe a store file below its minimum size.
    for (const auto& file : files_) root_.Write(file.first, file.second);
    QUVAX_FUZZ_CHECK(QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref_) == QUVAX_OK && ref_ != nullptr);
    Reload();
    for (std::size_t calls = 0; calls < kMaxCalls && in_->remaining() != 0; ++calls) Call();
    QUVAX_FUZZ_CHECK(QuvaxRelease(ref_) == 0);
    QUVAX_FUZZ_CHECK(QuvaxTerminate() == QUVAX_OK);
    // The download folder lies outside the data folder the next run empties.
    std::error_code ignored;
    std::filesystem::remove_all(root_.Native(folder_), ignored);
  }

 private:
  void ReadFiles() {
    std::string& folder = folder_;
    folder = kFolderBase;
    const std::size_t count = in_->U8() % (kMaxFiles + 1);
    for (std::size_t f = 0; f < count && in_->remaining() != 0; ++f) {
      const std::uint8_t kind = in_->U8() % kFileKinds;
      const std::size_t length = std::min<std::uint64_t>(in_->U16(), in_->remaining());
      std::vector<std::uint8_t> bytes(in_->Here(), in_->Here() + length);
      in_->Skip(length);
      switch (kind) {
        case kStoreL: files_.emplace_back(kLensDictionaryStorePath, bytes); break;
        case kStoreD: files_.emplace_back(kStoreFileDPath, bytes); break;
        case kStoreO: files_.emplace_back(kStoreFileOPath, bytes); break;
        case kFolderName: folder = FolderName(bytes.data(), bytes.size()); break;
        case kDownload: {
          std::uint32_t code = 0;
          if (bytes.size() >= 4) code = ByteReader(bytes.data(), 4).U32();
          downloads_.emplace_back(DownloadFileName(code), bytes);
          break;
        }
        case kAddLog: files_.emplace_back(UpdateLogPath(kAddTovLog), bytes); break;
        default: files_.emplace_back(UpdateLogPath(kUpdateTovLog), bytes); break;
      }
    }
    root_.Write(DataFolderPath(kDownloadFolderFile), folder);
    for (const auto& download : downloads_) files_.emplace_back(folder + "/" + download.first, download.second);
  }

  // The records the reference's list holds now, as the parser loads them:
  // the store file's with a data code, or the built-in table's without the
  // file. A lens is picked by its place in this list, so the file's order
  // serves as well as the parser's, and its sort is not done a second time.
  void Reload() {
    list_.clear();
    WholeFile file;
    if (ReadWholeFile(kLensDictionaryStorePath, &file) != kDaxOk) {
      CopyBuiltinLensTable(&list_, false);
      return;
    }
    DecodeLensStore(&file.bytes, file.delivered, &list_);
    const auto uncoded = [](const LensDictionaryRecord& r) { return r.data_code == 0; };
    list_.erase(std::remove_if(list_.begin(), list_.end(), uncoded), list_.end());
  }

  std::uint32_t PickProp() {
    const std::uint8_t choice = in_->U8();
    if (choice == 0xFF) return in_->U32();
    if (choice >= 0xF0) return 0x2000 + in_->U8();  // around the table
    return 0x2000 + choice % 0x10;
  }

  // A lens's (id, wide, tele) from the list, an index, or raw values.
  void PickParams(std::uint32_t* p1, std::uint32_t* p2, std::uint32_t* p3) {
    const std::uint8_t choice = in_->U8();
    *p1 = *p2 = *p3 = 0;
    switch (choice % 4) {
      case 0:
      case 1:
        if (!list_.empty()) {
          const LensDictionaryRecord& r = list_[in_->U8() % list_.size()];
          *p1 = choice % 4 == 0 ? r.lens_id : (r.lens_id & 0xFF);
          *p2 = r.wide_end;
          *p3 = r.tele_end;
        }
        break;
      case 2: *p1 = in_->U8(); break;  // an index, or a data code
      default:
        *p1 = in_->U32();
        *p2 = in_->U32();
        *p3 = in_->U32();
    }
  }

  std::uint32_t PickSize() { return quvax::fuzz::PickSizeAround(in_, need_); }

  void Call() {
    const std::uint8_t op_byte = in_->U8();
    const bool first_null = op_byte & kFirstNull;
    const bool second_null = op_byte & kSecondNull;
    std::uint32_t p1 = 0, p2 = 0, p3 = 0;
    switch (static_cast<Op>(op_byte % kOps)) {
      case kSizeQuery: {
        const std::uint32_t prop = PickProp();
        PickParams(&p1, &p2, &p3);
        GuardedBuffer type(first_null ? 0 : 4), size(second_null ? 0 : 4);
        type.Fill(nullptr, 0);
        size.Fill(nullptr, 0);
        auto* type_out = first_null ? nullptr : reinterpret_cast<std::uint32_t*>(type.data());
        auto* size_out = second_null ? nullptr : reinterpret_cast<std::uint32_t*>(size.data());
        const std::uint32_t result = QuvaxGetPropertySize(ref_, prop, p1, p2, p3, type_out, size_out);
        if (first_null || second_null) QUVAX_FUZZ_CHECK(result != QUVAX_OK);
        if (result == QUVAX_OK) std::memcpy(&need_, size.data(), sizeof need_);
        break;
      }
      case kGetData: {
        const std::uint32_t prop = PickProp();
        PickParams(&p1, &p2, &p3);
        const std::uint32_t size = PickSize();
        GuardedBuffer out(first_null ? 0 : size);
        const std::uint32_t result = QuvaxGetPropertyData(ref_, prop, p1, p2, p3, size, first_null ? nullptr : out.data());
        if (first_null && result == QUVAX_OK) {
          // A null buffer is taken only for an answer of no bytes.
          std::uint32_t type = 0, needed = 0;
          QUVAX_FUZZ_CHECK(QuvaxGetPropertySize(ref_, prop, p1, p2, p3, &type, &needed) == QUVAX_OK && needed == 0);
        }
        break;
      }
      case kSetData: {
        const std::uint32_t prop = PickProp();
        PickParams(&p1, &p2, &p3);
        const std::uint32_t size = PickSize();
        GuardedBuffer data(first_null ? 0 : size);
        data.Fill(nullptr, 0);
        data.ProtectLarge();
        QuvaxSetPropertyData(ref_, prop, p1, p2, p3, size, first_null ? nullptr : data.data());
        QUVAX_FUZZ_CHECK(data.Unchanged());
        if (prop == QUVAX_TOV_RELOAD_LENS_LIST) Reload();
        break;
      }
      case kReload:
      default: {
        // A new dictionary store between calls, then the reload property.
        const std::size_t length = std::min<std::uint64_t>(in_->U16(), in_->remaining());
        root_.Write(kLensDictionaryStorePath, std::vector<std::uint8_t>(in_->Here(), in_->Here() + length));
        in_->Skip(length);
        QUVAX_FUZZ_CHECK(QuvaxSetPropertyData(ref_, QUVAX_TOV_RELOAD_LENS_LIST, 0, 0, 0, 0, nullptr) == QUVAX_OK);
        Reload();
        break;
      }
    }
  }

  ByteReader* in_;
  const quvax::testing::DataRoot& root_;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> files_;
  std::vector<std::pair<std::string, std::vector<std::uint8_t>>> downloads_;
  std::string folder_;
  LensRecordList list_;
  QuvaxRef ref_ = nullptr;
  std::uint32_t need_ = 0;
};

// Writes files and calls in the layout Session reads them.
struct Program {
  std::vector<std::uint8_t> bytes;
  std::size_t files = 0;
  Program() { bytes.push_back(0); }
  Program& File(std::uint8_t kind, const std::vector<std::uint8_t>& contents) {
    bytes[0] = static_cast<std::uint8_t>(++files);
    // Files come before every call: insert after the files already there.
    std::vector<std::uint8_t> entry{kind};
    ByteWriter(&entry).U16(static_cast<std::uint16_t>(contents.size()));
    entry.insert(entry.end(), contents.begin(), contents.end());
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(file_end), entry.begin(), entry.end());
    file_end += entry.size();
    return *this;
  }
  Program& Add(std::initializer_list<std::uint8_t> call) {
    bytes.insert(bytes.end(), call);
    return *this;
  }
  std::size_t file_end = 1;
};

std::vector<std::uint8_t> DownloadFile(std::uint32_t code) {
  std::vector<std::uint8_t> file = quvax::fuzz::SmallZtaSource(code);
  if (file.empty()) return file;
  // The file's first word is its data file id: the name the seed gives it.
  file.resize(std::min<std::size_t>(file.size(), 64));
  std::vector<std::uint8_t> named;
  ByteWriter(&named).U32(code);
  std::copy(named.begin(), named.end(), file.begin());
  return file;
}

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  const LensRecordList records = BuiltinRecords(8);
  const std::vector<std::uint8_t> store = quvax::store::MakeLensStore(records);
  const std::uint32_t code = records.empty() ? 5790 : records[0].data_code;
  Program every;
  every.File(kStoreL, store)
      .File(kStoreD, Bytes("scrambled D"))
      .File(kStoreO, {})
      .File(kFolderName, Bytes("abc"))
      .File(kDownload, DownloadFile(code))
      .File(kAddLog, Bytes("1,2,3\n"));
  for (std::uint8_t prop = 0; prop <= 0x0E; ++prop) {
    every.Add({kSizeQuery, prop, 0, 0})
        .Add({kGetData, prop, 0, 0, 2})  // just too small
        .Add({kGetData, prop, 0, 0, 3})  // exact
        .Add({kGetData, prop, 0, 0, 4})
        .Add({kGetData | kFirstNull, prop, 2, 0, 5})
        .Add({kGetData, prop, 1, 1, 1});
  }
  Program builtin;
  builtin.Add({kSizeQuery, 0x0A, 2, 0}).Add({kGetData, 0x0A, 2, 0, 3}).Add({kGetData, 0x0B, 2, 3, 3});
  builtin.Add({kSetData, 0, 0, 0, 0}).Add({kReload, 0x10, 0}).Add({kSizeQuery | kSecondNull, 0x03, 0, 0});
  return {{"every-file", every.bytes}, {"builtin-list", builtin.bytes}};
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const quvax::testing::DataRoot& root = quvax::fuzz::FreshDataRoot();
  ByteReader in(data, size);
  Session(&in, root).Run();
  return 0;
}
