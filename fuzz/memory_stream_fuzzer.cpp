// Fuzz target: the memory stream under sequences of writes, reads, seeks and
// copies with fuzzed sizes and origins, over a buffer of its own or one it
// is lent (between guard bytes). A plain model of the bytes, length and
// position follows every call; the stream must agree with it after each.
//
// Input: a byte choosing an owned or lent stream and its starting size,
// then operations, each an operation byte and its arguments as Step reads them.
#include <algorithm>
#include <cstring>

#include "framework/byte_order.h"
#include "framework/memory_stream.h"
#include "fuzz/support/fuzz_support.h"
#include "fuzz/support/guarded_buffer.h"

namespace {

using quvax::fuzz::GuardedBuffer;

enum Op : std::uint8_t { kWrite, kRead, kSeek, kCopy, kOps };
// The null flag leaves the operation alone because 0x80 is a multiple of kOps (4): 0x81 % 4 is 1,
// kRead, just as 0x01 is. A seek takes no pointer, so there the bit has no effect.
constexpr std::uint8_t kNullBuffer = 0x80;
// Together with kMaxWrite this bounds growth: 512 writes of 65536 bytes add 32 MiB, so the model's
// length always fits the 32-bit casts below.
constexpr std::size_t kMaxSteps = 512;
// Writes carry real bytes: their sizes stay small, while reads and copies
// may ask for any count.
constexpr std::uint32_t kMaxWrite = 1u << 16;

// Invariant: position never exceeds bytes.size(). Every accepted call keeps it, and the
// subtractions of position from length rely on it not to wrap.
struct Model {
  std::vector<std::uint8_t> bytes;
  std::uint32_t position = 0;
  bool lent = false;
};

// Run makes the stream and has to come before any Step or Check; the constructor only keeps the
// reader.
class Session {
 public:
  explicit Session(ByteReader* in) : in_(in) {}

  void Run() {
    const std::uint8_t kind = in_->U8();
    const std::uint32_t size = in_->U8() * 16u;
    model_.lent = (kind & 1) != 0;
    // Made for an owned stream too, with size zero, so that the guard checks need no test for the
    // kind.
    lent_ = std::make_unique<GuardedBuffer>(model_.lent ? size : 0);
    lent_->Fill(nullptr, 0);
    model_.bytes.assign(size, 0);
    // The model starts from whatever the lent buffer holds after Fill, whereas an owned stream is
    // expected to start as zeros.
    if (model_.lent && size != 0) std::memcpy(model_.bytes.data(), lent_->data(), size);
    stream_ = new CDaxMemoryStream(size, model_.lent ? lent_->data() : nullptr);
    Check();
    for (std::size_t steps = 0; steps < kMaxSteps && in_->remaining() != 0; ++steps) {
      Step();
      Check();
    }
    // Released while the lent buffer still exists, and before the last guard check, so a stray
    // write during release is caught as well.
    stream_->InternalRelease();
    lent_->CheckGuards();
  }

 private:
  std::uint32_t PickSize() {
    const std::uint32_t length = static_cast<std::uint32_t>(model_.bytes.size());
    switch (in_->U8() % 8) {
      case 0: return 0;
      case 1: return 1;
      // Exactly what is left, then one byte more: at length 32 and position 20 these give 12 and
      // 13, either side of the boundary.
      case 2: return length - model_.position;
      case 3: return length - model_.position + 1;
      case 4: return 0xFFFFFFFF;
      case 5: return 0x80000000;
      case 6: return in_->U8();
      default: return in_->U16();
    }
  }

  std::int32_t PickOffset() {
    const auto length = static_cast<std::int64_t>(model_.bytes.size());
    switch (in_->U8() % 6) {
      case 0: return 0;
      case 1: return -1;
      case 2: return static_cast<std::int32_t>(length);
      case 3: return static_cast<std::int32_t>(-length);
      // The signed cast makes small steps both ways: 0xFF becomes -1.
      case 4: return static_cast<std::int8_t>(in_->U8());
      default: return static_cast<std::int32_t>(in_->U32());
    }
  }

  void Step() {
    const std::uint8_t op_byte = in_->U8();
    const bool null = (op_byte & kNullBuffer) != 0;
    switch (static_cast<Op>(op_byte % kOps)) {
      case kWrite: {
        std::uint32_t size = PickSize();
        // A null write needs no bytes behind it, so it keeps even a size of 0xFFFFFFFF.
        if (!null) size = std::min(size, kMaxWrite);
        GuardedBuffer data(null ? 0 : size);
        const std::uint8_t pattern = in_->U8();
        data.Fill(&pattern, 1);
        // A nonzero start value, so a count the stream fails to set cannot pass for zero.
        std::uint32_t done = 0xDEAD;
        const DaxResult result = stream_->Write(size, null ? nullptr : data.data(), &done);
        QUVAX_FUZZ_CHECK(data.Unchanged());
        const std::uint64_t end = std::uint64_t{model_.position} + size;
        // Tested before the bounds: null with a nonzero size fails even where the bytes would fit.
        // Null with size zero goes on to the cases below.
        if (size != 0 && null) {
          QUVAX_FUZZ_CHECK(result == kErrWriteFailed && done == 0);
        } else if (end > model_.bytes.size() && model_.lent) {
          // A write past a lent buffer is refused whole: at length 32 and position 30, four bytes
          // write none, not two, and the model stays put.
          QUVAX_FUZZ_CHECK(result == kErrWriteFailed && done == 0);
        } else if (size == 0 && model_.bytes.empty() && !model_.lent) {
          // Nothing to write and no buffer made yet: either answer leaves the stream as it was.
          QUVAX_FUZZ_CHECK(result == kDaxOk || result == kErrNoMemory);
        } else {
          QUVAX_FUZZ_CHECK(result == kDaxOk && done == size);
          // Resize before taking iterators, since it may move the storage. With length 7 and
          // position 3, one byte leaves the length at 7 and moves the position to 4.
          if (end > model_.bytes.size()) model_.bytes.resize(end);
          std::fill(model_.bytes.begin() + model_.position, model_.bytes.begin() + static_cast<std::ptrdiff_t>(end),
                    pattern);
          model_.position = static_cast<std::uint32_t>(end);
        }
        break;
      }
      case kRead: {
        const std::uint32_t size = PickSize();
        const std::uint32_t left = static_cast<std::uint32_t>(model_.bytes.size()) - model_.position;
        // Unlike a write, a read is cut short and still succeeds: four bytes asked at position 30
        // of 32 give two.
        const std::uint32_t n = std::min(size, left);
        GuardedBuffer out(null ? 0 : size);
        std::uint32_t done = 0xDEAD;
        const DaxResult result = stream_->Read(size, null ? nullptr : out.data(), &done);
        if (model_.bytes.empty() && !model_.lent) {
          // An owned stream that never grew has no buffer yet.
          QUVAX_FUZZ_CHECK(done == 0);
          break;
        }
        // A null buffer is an error only when there are bytes to deliver; at the end of the stream
        // the same call succeeds with a count of zero.
        if (n != 0 && null) {
          QUVAX_FUZZ_CHECK(result == kErrReadFailed && done == 0);
          break;
        }
        QUVAX_FUZZ_CHECK(result == kDaxOk && done == n);
        if (n != 0) QUVAX_FUZZ_CHECK(std::memcmp(out.data(), model_.bytes.data() + model_.position, n) == 0);
        model_.position += n;
        break;
      }
      case kSeek: {
        const std::int32_t offset = PickOffset();
        const std::uint32_t origin = in_->U8() % 5;
        const DaxResult result = stream_->Seek(offset, origin);
        std::int64_t target = 0;
        switch (origin) {
          // Summed in 64 bits, so an offset of 0x7FFFFFFF cannot overflow.
          case kSeekCurrent: target = std::int64_t{model_.position} + offset; break;
          case kSeekBegin: target = offset; break;
          case kSeekEnd: target = static_cast<std::int64_t>(model_.bytes.size()) + offset; break;
          // An origin other than these three is expected to succeed and go to the start, whatever
          // the offset.
          default: target = 0;
        }
        // The end itself is a valid position: with length 32, a target of 32 is accepted and 33
        // refused. A refused seek must leave the position where it was.
        if (target < 0 || target > static_cast<std::int64_t>(model_.bytes.size())) {
          QUVAX_FUZZ_CHECK(result == kErrSeekFailed);
        } else {
          QUVAX_FUZZ_CHECK(result == kDaxOk);
          model_.position = static_cast<std::uint32_t>(target);
        }
        break;
      }
      case kCopy:
      default: {
        // From a second owned stream of fuzzed bytes and position.
        const std::uint8_t count = in_->U8();
        std::vector<std::uint8_t> bytes(count);
        in_->Bytes(bytes.data(), count);
        // The modulus is count + 1 so that the source may also stand at its end, where nothing is
        // left to copy: count 4 and byte 9 give 4.
        const std::uint32_t from = count != 0 ? in_->U8() % (count + 1u) : 0;
        const std::uint32_t size = PickSize();
        auto* source = new CDaxMemoryStream(0, nullptr);
        if (count != 0) QUVAX_FUZZ_CHECK(source->Write(count, bytes.data(), nullptr) == kDaxOk);
        QUVAX_FUZZ_CHECK(source->Seek(static_cast<std::int32_t>(from), kSeekBegin) == kDaxOk);
        const DaxResult result = stream_->CopyFrom(size, null ? nullptr : source);
        // The copy stops at the source's end, so a huge size is harmless to the model: n is at
        // most 255.
        const std::uint32_t n = std::min(size, count - from);
        const std::uint64_t end = std::uint64_t{model_.position} + n;
        // A null source is refused even for size zero, unlike a null buffer in a write or read.
        if (null) {
          QUVAX_FUZZ_CHECK(result == kErrInvalidParameter);
        } else if (n != 0 && end > model_.bytes.size() && model_.lent) {
          QUVAX_FUZZ_CHECK(result == kErrWriteFailed);
        } else {
          QUVAX_FUZZ_CHECK(result == kDaxOk);
          if (end > model_.bytes.size()) model_.bytes.resize(end);
          std::copy(bytes.begin() + from, bytes.begin() + from + n, model_.bytes.begin() + model_.position);
          model_.position = static_cast<std::uint32_t>(end);
        }
        source->InternalRelease();
        break;
      }
    }
  }

  void Check() {
    std::uint32_t position = 0, length = 0;
    QUVAX_FUZZ_CHECK(stream_->GetPosition(&position) == kDaxOk && stream_->GetLength(&length) == kDaxOk);
    QUVAX_FUZZ_CHECK(position == model_.position && length == model_.bytes.size());
    const auto* buffer = static_cast<const std::uint8_t*>(stream_->GetPointer());
    // A lent stream must keep using the caller's memory and never swap in a buffer of its own.
    if (model_.lent) QUVAX_FUZZ_CHECK(buffer == lent_->data());
    // The pointer is fetched anew at each check because growth may move the buffer; an empty
    // stream may have none.
    if (length != 0) QUVAX_FUZZ_CHECK(buffer != nullptr && std::memcmp(buffer, model_.bytes.data(), length) == 0);
    lent_->CheckGuards();
  }

  ByteReader* in_;
  Model model_;
  std::unique_ptr<GuardedBuffer> lent_;
  CDaxMemoryStream* stream_ = nullptr;
};

}  // namespace

quvax::fuzz::SeedList quvax::fuzz::Seeds() {
  // Bytes stand in the order they are read: in the first seed 0, 0 makes an empty owned stream,
  // then kWrite, 6, 7, 0x41 picks size case 6, which takes 7 as the size, and writes seven bytes
  // of 0x41.
  return {
      {"owned-grow", {0, 0, kWrite, 6, 7, 0x41, kSeek, 0, kSeekBegin, kRead, 6, 3, kWrite, 1, 0x42, kCopy, 4, 'a',
                      'b', 'c', 'd', 1, 7, kRead, 4}},
      {"lent-bounded", {1, 2, kWrite, 7, 200, 0x55, kWrite, 3, 0x56, kSeek, 3, kSeekEnd, kRead, 4, kSeek, 5, 0xFF,
                        0xFF, 0xFF, 0x7F, kSeekCurrent, kCopy, 8, 1, 2, 3, 4, 5, 6, 7, 8, 0, 4}},
      {"nulls", {0, 1, kWrite | kNullBuffer, 1, kRead | kNullBuffer, 6, 4, kCopy | kNullBuffer, 0, 0, kSeek, 4, 9, 4}},
  };
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ByteReader in(data, size);
  // A new session for each input, so no stream or model state carries over between runs.
  Session(&in).Run();
  return 0;
}
