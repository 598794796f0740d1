// Fuzz target: the property exports on live references of the three kinds,
// with fuzzed selectors, parameters, sizes (0, 1, just too small, just large
// enough, huge) and null pointers, and with handles that are null, foreign
// or stale. Every buffer is exactly as large as the size the call is given,
// between guard bytes: a call may answer any code, but it touches nothing
// outside the buffer and never writes the data it is only given to read.
//
// Each run starts from a data folder with a small lens list and master data
// of a few built-in lenses in its store. The library is initialised once,
// over that folder, and stays so: each run puts the folder's files back as
// they were and releases every reference it made, as many times as it
// takes, so no run sees a file or a reference an earlier one left.
//
// Input: three 32-bit parameters the references are made with, then calls,
// each an operation byte and its arguments in the order Call below reads
// them (the seeds are written by the same layout). Short input reads as zeros.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "framework/byte_order.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/guarded_buffer.h"
#include "interface/quvax.h"
#include "tests/support/property_selectors.h"

namespace {

using quvax::fuzz::GuardedBuffer;

// The low three bits of the operation byte; bits 3 and 4 make the first and
// second pointer of the call null.
enum Op : std::uint8_t { kSizeQuery, kGetData, kSetData, kGetDesc, kReflect, kRetain, kRelease, kCreate };
constexpr std::uint8_t kFirstNull = 0x08;
constexpr std::uint8_t kSecondNull = 0x10;

constexpr std::uint32_t kKinds[] = {QUVAX_KIND_AUM, QUVAX_KIND_TOV, QUVAX_KIND_LDT};
constexpr std::size_t kMaxCalls = 1024;
constexpr std::size_t kStoreLenses = 8;

// The selectors the parsers answer, so the fuzzer reaches them without
// guessing 32 bits; a selector byte of 0xFF takes a raw one instead.
const std::vector<std::uint32_t>& Selectors() { return quvax::testing::PropertySelectors(); }

class Session {
 public:
  explicit Session(ByteReader* in) : in_(in) {}

  void Run() {
    for (std::size_t k = 0; k < 3; ++k) {
      const std::uint32_t made = QuvaxCreateEmptyRef(kKinds[k], in_->U32(), &refs_[k]);
      QUVAX_FUZZ_CHECK((made == QUVAX_OK) == (refs_[k] != nullptr));
      if (refs_[k] != nullptr) made_.push_back(refs_[k]);
      // An '.LDT' reference is refused for a camera without lens data.
      QUVAX_FUZZ_CHECK(made == QUVAX_OK || (kKinds[k] == QUVAX_KIND_LDT && made == QUVAX_ERR_INVALID_PARAMETER));
    }
    auto* gone = new int(0);
    stale_ = reinterpret_cast<QuvaxRef>(gone);
    delete gone;
    for (std::size_t calls = 0; calls < kMaxCalls && in_->remaining() != 0; ++calls) Call();
    // Retained any number of times, released under another handle, or made
    // again at a freed one's place: each handle made is released until it
    // is no reference, which no count the run's retains reached outlasts.
    for (QuvaxRef ref : made_) {
      for (std::size_t released = 0; QuvaxRelease(ref) != QUVAX_NOT_A_REFERENCE; ++released) {
        QUVAX_FUZZ_CHECK(released <= kMaxCalls);
      }
    }
  }

 private:
  struct Handle {
    QuvaxRef ref;
    bool refused;  // null or foreign: every call must refuse it untouched
    int slot;      // the reference slot it came from, or -1
  };

  Handle PickHandle() {
    const std::uint8_t choice = in_->U8() % 8;
    switch (choice) {
      case 0: case 1: case 2: return {refs_[choice], refs_[choice] == nullptr, refs_[choice] ? choice : -1};
      case 3: return {nullptr, true, -1};
      case 4: return {reinterpret_cast<QuvaxRef>(foreign_.data()), true, -1};
      case 5: return {stale_, false, -1};
      case 6: return {reinterpret_cast<QuvaxRef>(static_cast<std::uintptr_t>(in_->U32())), false, -1};
      default: {
        const int slot = in_->U8() % 3;
        return {refs_[slot], refs_[slot] == nullptr, refs_[slot] ? slot : -1};
      }
    }
  }

  std::uint32_t PickSelector() {
    const std::uint8_t choice = in_->U8();
    return choice == 0xFF ? in_->U32() : Selectors()[choice % Selectors().size()];
  }

  std::uint32_t PickParam() {
    switch (in_->U8() % 8) {
      case 0: return 0;
      case 1: return 1;
      case 2: return 2;
      case 3: return 0xFFFF;
      case 4: return 0xFFFFFFFF;
      case 5: return 0x80000000;
      case 6: return in_->U8();
      default: return in_->U32();
    }
  }

  std::uint32_t PickSize() { return quvax::fuzz::PickSizeAround(in_, need_); }

  // The '.AUM' kind's arrays of text pointers: a host gives pointers to
  // texts it owns, not arbitrary bytes. The texts are the given bytes cut at
  // each 0xFF, every third entry null; the array is repeated over the
  // buffer, which holds at most 64 entries and any part of one more.
  static bool IsTextPointerArray(std::uint32_t prop) {
    return prop == QUVAX_AUM_POSSESSED_LENSES || prop == QUVAX_AUM_CAMERA_SLOTS;
  }
  // The '.AUM' kind copies a camera container whole (its blocks must outlive
  // the call) and later builds an image of the same size: a container said
  // to be gigabytes long would spend a run's memory on those copies alone.
  // Beyond 64 KiB (the most the exchange target gives one) a container or
  // the camera's ZTA list is here only the given bytes repeated: its entries
  // repeat the same reads, thousands of them, in every run that picks a
  // large size.
  static constexpr std::uint32_t kMaxCameraBlock = (1u << 16) + 1;
  static bool IsCameraBlock(std::uint32_t prop) {
    return prop == QUVAX_AUM_CONTAINER_B || prop == QUVAX_AUM_CONTAINER_A || prop == QUVAX_AUM_CAMERA_ZTA_LIST;
  }
  // The '.AUM' kind writes an emptied slot's file as zeros over the whole
  // buffer it is given, as large as the caller says it is: gigabytes of
  // writes and of memory for a size picked huge. Just past the heap's share
  // still gives it a buffer at the top of the reserved mapping.
  static constexpr std::uint32_t kMaxWholeBuffer = static_cast<std::uint32_t>(GuardedBuffer::kHeapLimit) + 1;
  static bool IsWholeBufferAnswer(std::uint32_t prop) { return prop == QUVAX_AUM_SLOT_FILE; }
  static std::uint32_t TextPointers(const std::uint8_t* given, std::size_t count, std::uint32_t size,
                                    std::vector<std::string>* texts, std::vector<std::uint8_t>* pointers) {
    texts->emplace_back();
    for (std::size_t i = 0; i < count; ++i) {
      if (given[i] == 0xFF) {
        texts->emplace_back();
      } else {
        texts->back().push_back(static_cast<char>(given[i]));
      }
    }
    for (std::size_t k = 0; k < texts->size(); ++k) {
      const char* text = k % 3 == 2 ? nullptr : (*texts)[k].c_str();
      const auto* bytes = reinterpret_cast<const std::uint8_t*>(&text);
      pointers->insert(pointers->end(), bytes, bytes + sizeof text);
    }
    return std::min<std::uint32_t>(size, 65 * sizeof(const char*) - 1);
  }

  void Call() {
    const std::uint8_t op_byte = in_->U8();
    const bool first_null = op_byte & kFirstNull;
    const bool second_null = op_byte & kSecondNull;
    const Op op = static_cast<Op>(op_byte & 7);
    if (op == kCreate) return Create(first_null);
    const Handle h = PickHandle();
    std::uint32_t result = 0;
    switch (op) {
      case kSizeQuery: {
        const std::uint32_t prop = PickSelector();
        const std::uint32_t p1 = PickParam(), p2 = PickParam(), p3 = PickParam();
        GuardedBuffer type(sizeof(std::uint32_t)), size(sizeof(std::uint32_t));
        type.Fill(nullptr, 0);
        size.Fill(nullptr, 0);
        auto* type_out = first_null ? nullptr : reinterpret_cast<std::uint32_t*>(type.data());
        auto* size_out = second_null ? nullptr : reinterpret_cast<std::uint32_t*>(size.data());
        result = QuvaxGetPropertySize(h.ref, prop, p1, p2, p3, type_out, size_out);
        if (result == QUVAX_OK && size_out != nullptr) std::memcpy(&need_, size.data(), sizeof need_);
        break;
      }
      case kGetData: {
        const std::uint32_t prop = PickSelector();
        const std::uint32_t p1 = PickParam(), p2 = PickParam(), p3 = PickParam();
        std::uint32_t size = PickSize();
        if (IsWholeBufferAnswer(prop)) size = std::min(size, kMaxWholeBuffer);
        GuardedBuffer out(first_null ? 0 : size);
        result = QuvaxGetPropertyData(h.ref, prop, p1, p2, p3, size, first_null ? nullptr : out.data());
        break;
      }
      case kSetData: {
        const std::uint32_t prop = PickSelector();
        const std::uint32_t p1 = PickParam(), p2 = PickParam(), p3 = PickParam();
        std::uint32_t size = PickSize();
        std::uint8_t given[255];
        const std::uint8_t count = in_->U8();
        in_->Bytes(given, count);
        std::vector<std::string> texts;
        std::vector<std::uint8_t> pointers;
        if (IsTextPointerArray(prop)) size = TextPointers(given, count, size, &texts, &pointers);
        if (IsCameraBlock(prop)) size = std::min(size, kMaxCameraBlock);
        GuardedBuffer data(first_null ? 0 : size);
        if (pointers.empty()) {
          data.Fill(given, count);
        } else {
          data.Fill(pointers.data(), pointers.size());
        }
        data.ProtectLarge();
        result = QuvaxSetPropertyData(h.ref, prop, p1, p2, p3, size, first_null ? nullptr : data.data());
        QUVAX_FUZZ_CHECK(data.Unchanged());
        break;
      }
      case kGetDesc: {
        // The description block is never written: it is given no bytes at all.
        const std::uint32_t prop = PickSelector();
        GuardedBuffer description(0);
        result = QuvaxGetPropertyDesc(h.ref, prop, first_null ? nullptr : description.data());
        break;
      }
      case kReflect: result = QuvaxReflectProperty(h.ref); break;
      case kRetain:
        result = QuvaxRetain(h.ref);
        if (h.refused) QUVAX_FUZZ_CHECK(result == QUVAX_NOT_A_REFERENCE);
        return;
      case kRelease:
        result = QuvaxRelease(h.ref);
        if (h.refused) QUVAX_FUZZ_CHECK(result == QUVAX_NOT_A_REFERENCE);
        if (result == 0 && h.slot >= 0) {
          stale_ = refs_[h.slot];
          refs_[h.slot] = nullptr;
        }
        return;
      case kCreate: break;
    }
    if (h.refused) QUVAX_FUZZ_CHECK(result == QUVAX_ERR_INVALID_PARAMETER);
  }

  void Create(bool null_out) {
    const std::uint8_t choice = in_->U8() % 4;
    const std::uint32_t kind = choice < 3 ? kKinds[choice] : in_->U32();
    const std::uint32_t param = PickParam();
    QuvaxRef ref = nullptr;
    const std::uint32_t result = QuvaxCreateEmptyRef(kind, param, null_out ? nullptr : &ref);
    if (null_out) {
      QUVAX_FUZZ_CHECK(result == QUVAX_ERR_INVALID_PARAMETER);
      return;
    }
    QUVAX_FUZZ_CHECK((result == QUVAX_OK) == (ref != nullptr));
    if (ref == nullptr) return;
    made_.push_back(ref);
    QuvaxRef* empty = std::find(std::begin(refs_), std::end(refs_), nullptr);
    if (empty != std::end(refs_)) {
      *empty = ref;
    } else {
      QUVAX_FUZZ_CHECK(QuvaxRelease(ref) == 0);
    }
  }

  ByteReader* in_;
  QuvaxRef refs_[3] = {};
  std::vector<QuvaxRef> made_;  // every reference the run made
  QuvaxRef stale_ = nullptr;
  GuardedBuffer foreign_{0};
  std::uint32_t need_ = 0;
};

// Writes calls in the layout Session reads them.
struct Program {
  explicit Program(std::uint32_t param) {
    ByteWriter writer(&bytes);
    for (int k = 0; k < 3; ++k) writer.U32(param);
  }
  Program& Add(std::initializer_list<std::uint8_t> call) {
    bytes.insert(bytes.end(), call);
    return *this;
  }
  std::vector<std::uint8_t> bytes;
};

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  SeedList seeds;
  const char* names[] = {"aum", "tov", "ldt"};
  for (std::uint8_t handle = 0; handle < 3; ++handle) {
    Program program(0);
    for (std::size_t s = 0; s < Selectors().size(); ++s) {
      const auto selector = static_cast<std::uint8_t>(s);
      program.Add({kSizeQuery, handle, selector, 0, 0, 0})
          .Add({kGetData, handle, selector, 0, 0, 0, 2})                // just too small
          .Add({kGetData, handle, selector, 0, 0, 0, 3})                // just large enough
          .Add({kGetData | kFirstNull, handle, selector, 0, 0, 0, 5})  // huge, no buffer
          .Add({kSetData, handle, selector, 0, 0, 0, 8, 4, 'n', 'a', 'm', 'e'});
    }
    program.Add({kGetDesc, handle, 0}).Add({kReflect, handle});
    seeds.push_back({std::string("selectors-") + names[handle], program.bytes});
  }
  Program handles(7);
  for (std::uint8_t handle = 3; handle < 7; ++handle) {
    handles.Add({kSizeQuery, handle, 0, 0, 0, 0})
        .Add({kGetData, handle, 1, 0, 0, 0, 5})
        .Add({kSetData | kFirstNull, handle, 0, 0, 0, 0, 1, 0})
        .Add({kRetain, handle})
        .Add({kRelease, handle});
  }
  handles.Add({kRetain, 1}).Add({kRelease, 1}).Add({kRelease, 1}).Add({kReflect, 5}).Add({kCreate, 1, 4});
  seeds.push_back({"handles-and-lifetimes", handles.bytes});
  return seeds;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // Whatever the references read or write there.
  quvax::fuzz::KeptDataRoot([](const quvax::testing::DataRoot& root) {
    QUVAX_FUZZ_CHECK(QuvaxInitialize() == QUVAX_OK);
    // After the initialisation, whose check would take it for a damaged store.
    quvax::fuzz::WriteSmallAumStore(root, kStoreLenses);
  });
  ByteReader in(data, size);
  Session(&in).Run();
  return 0;
}
