// ByteReader and ByteWriter: the one place where the library turns bytes of
// a file, a resource or a camera block into numbers and back. Every read is
// checked against the bytes that remain; a short read fails (and stays
// failed), it never reaches past the end. Offsets and sizes are 64-bit.
// ByteWriter appends to a growing vector (and can leave room for a number,
// a length say, that is patched once the body after it is written);
// SpanWriter writes in place into a caller's fixed buffer, never past it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace byte_order_detail {

inline std::uint16_t Swapped(std::uint16_t v) { return static_cast<std::uint16_t>(v >> 8 | v << 8); }
inline std::uint32_t Swapped(std::uint32_t v) {
  return (v >> 24) | ((v >> 8) & 0xFF00u) | ((v << 8) & 0xFF0000u) | (v << 24);
}

// Copies count numbers of T's width from src to dst with the bytes of each
// reversed; the two do not overlap. Sixteen bytes at a time with SSE2 (both
// builds have it; compilers leave the plain loop scalar at -O2), the rest
// one number at a time.
template <typename T>
void CopySwapped(void* dst, const void* src, std::size_t count) {
  auto* out = static_cast<std::uint8_t*>(dst);
  const auto* in = static_cast<const std::uint8_t*>(src);
  std::size_t done = 0;
#if defined(__SSE2__)
  static_assert(sizeof(T) == 2 || sizeof(T) == 4, "runs of 16- and 32-bit numbers");
  auto swap = [](__m128i v) {
    if constexpr (sizeof(T) == 4) v = _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xB1), 0xB1);  // halves
    return _mm_or_si128(_mm_slli_epi16(v, 8), _mm_srli_epi16(v, 8));                           // bytes
  };
  constexpr std::size_t per_vector = 16 / sizeof(T);
  for (; done + 2 * per_vector <= count; done += 2 * per_vector) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done * sizeof(T)));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done * sizeof(T) + 16));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done * sizeof(T)), swap(a));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done * sizeof(T) + 16), swap(b));
  }
  for (; done + per_vector <= count; done += per_vector) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + done * sizeof(T)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + done * sizeof(T)), swap(a));
  }
#endif
  for (; done < count; ++done) {
    T value;
    std::memcpy(&value, in + done * sizeof(T), sizeof(T));
    value = Swapped(value);
    std::memcpy(out + done * sizeof(T), &value, sizeof(T));
  }
}

// Runs of numbers between bytes in a stated order and host values: a copy
// where the orders agree, a copy with the bytes swapped where they differ.
template <typename T>
void BytesToNumbers(T* out, const std::uint8_t* p, std::size_t count, bool big) {
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ || __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
  if (big != (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)) {
    CopySwapped<T>(out, p, count);
  } else if (count != 0) {
    std::memcpy(out, p, count * sizeof(T));
  }
#else
  constexpr int width = sizeof(T);
  for (std::size_t k = 0; k < count; ++k, p += width) {
    T value = 0;
    for (int i = 0; i < width; ++i) value = static_cast<T>(value | T(p[i]) << (big ? 8 * (width - 1 - i) : 8 * i));
    out[k] = value;
  }
#endif
}

template <typename T>
void NumbersToBytes(std::uint8_t* p, const T* values, std::size_t count, bool big) {
#if defined(__BYTE_ORDER__) && (__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__ || __BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)
  if (big != (__BYTE_ORDER__ == __ORDER_BIG_ENDIAN__)) {
    CopySwapped<T>(p, values, count);
  } else if (count != 0) {
    std::memcpy(p, values, count * sizeof(T));
  }
#else
  constexpr int width = sizeof(T);
  for (std::size_t k = 0; k < count; ++k, p += width) {
    for (int i = 0; i < width; ++i) p[i] = static_cast<std::uint8_t>(values[k] >> (big ? 8 * (width - 1 - i) : 8 * i));
  }
#endif
}

inline std::uint64_t LoadNumber(const std::uint8_t* p, int width, bool big) {
  std::uint64_t value = 0;
  if (big) {
    for (int i = 0; i < width; ++i) value = (value << 8) | p[i];
    return value;
  }
#if defined(__BYTE_ORDER__) && __BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__
  switch (width) {
    case 2: { std::uint16_t v; std::memcpy(&v, p, 2); return v; }
    case 4: { std::uint32_t v; std::memcpy(&v, p, 4); return v; }
    case 8: { std::uint64_t v; std::memcpy(&v, p, 8); return v; }
    default: break;
  }
#endif
  for (int i = 0; i < width; ++i) value |= std::uint64_t{p[i]} << (8 * i);
  return value;
}

inline void StoreNumber(std::uint8_t* p, std::uint64_t value, int width, bool big) {
  for (int i = 0; i < width; ++i) p[i] = static_cast<std::uint8_t>(value >> (big ? 8 * (width - 1 - i) : 8 * i));
}

}  // namespace byte_order_detail

// Byte-order selectors of the record readers.
inline constexpr std::uint32_t kBigEndian = 0x4D4D;
inline constexpr std::uint32_t kLittleEndian = 0x4949;
inline constexpr std::uint32_t kAsStored = 0;  // the library's own (little-endian) order

class ByteReader {
 public:
  ByteReader(const void* data, std::uint64_t size, std::uint32_t order = kLittleEndian)
      : data_(static_cast<const std::uint8_t*>(data)), size_(data != nullptr ? size : 0), big_(order == kBigEndian) {}

  bool ok() const { return ok_; }
  std::uint64_t size() const { return size_; }
  std::uint64_t position() const { return position_; }
  std::uint64_t remaining() const { return ok_ ? size_ - position_ : 0; }
  std::uint32_t order() const { return big_ ? kBigEndian : kLittleEndian; }

  // Each answers the value, or 0 once the reader has failed.
  std::uint8_t U8() { return static_cast<std::uint8_t>(Number(1)); }
  std::uint16_t U16() { return static_cast<std::uint16_t>(Number(2)); }
  std::uint32_t U32() { return static_cast<std::uint32_t>(Number(4)); }
  std::int16_t I16() { return static_cast<std::int16_t>(U16()); }
  std::int32_t I32() { return static_cast<std::int32_t>(U32()); }
  float F32() {
    const std::uint32_t bits = U32();
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  double F64() {
    const std::uint64_t bits = Number(8);
    double value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
  }
  bool Bytes(void* out, std::uint64_t count) {
    if (!Take(count)) {
      if (out != nullptr && count != 0) std::memset(out, 0, static_cast<std::size_t>(count));
      return false;
    }
    if (count != 0) std::memcpy(out, data_ + position_ - count, static_cast<std::size_t>(count));
    return true;
  }
  // Runs of numbers of one width, read at once: large tables. On a short
  // read the reader fails and the whole run is zero.
  bool U16s(std::uint16_t* out, std::size_t count) { return Numbers(out, count); }
  bool U32s(std::uint32_t* out, std::size_t count) { return Numbers(out, count); }
  bool Skip(std::uint64_t count) { return Take(count); }
  bool Seek(std::uint64_t position) {
    if (!ok_ || position > size_) return ok_ = false;
    position_ = position;
    return true;
  }
  // The bytes at the current position, for a caller that takes them as they are.
  const std::uint8_t* Here() const { return ok_ ? data_ + position_ : nullptr; }

  // A reader of its own over [offset, offset + count) of this reader's bytes,
  // in the same order; a failed, empty reader when the slice does not lie
  // wholly inside them. This reader does not move.
  ByteReader Slice(std::uint64_t offset, std::uint64_t count) const {
    if (!ok_ || offset > size_ || count > size_ - offset) return Failed();
    return ByteReader(data_ + offset, count, order());
  }
  // The next count bytes as a reader of their own; this reader moves past
  // them (or fails, answering a failed reader, when fewer remain).
  ByteReader Split(std::uint64_t count) {
    ByteReader part = Slice(position_, count);
    if (!part.ok()) {
      ok_ = false;
      return part;
    }
    position_ += count;
    return part;
  }

 private:
  ByteReader Failed() const {
    ByteReader failed(nullptr, 0, order());
    failed.ok_ = false;
    return failed;
  }
  bool Take(std::uint64_t count) {
    if (!ok_ || count > size_ - position_) return ok_ = false;
    position_ += count;
    return true;
  }
  std::uint64_t Number(int width) {
    if (!Take(static_cast<std::uint64_t>(width))) return 0;
    return byte_order_detail::LoadNumber(data_ + position_ - width, width, big_);
  }
  template <typename T>
  bool Numbers(T* out, std::size_t count) {
    const std::uint64_t bytes = std::uint64_t{count} * sizeof(T);
    if (!Take(bytes)) {
      if (out != nullptr && count != 0) std::memset(out, 0, count * sizeof(T));
      return false;
    }
    byte_order_detail::BytesToNumbers(out, data_ + position_ - bytes, count, big_);
    return true;
  }

  const std::uint8_t* data_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
  bool big_;
  bool ok_ = true;
};

class ByteWriter {
 public:
  explicit ByteWriter(std::vector<std::uint8_t>* out, std::uint32_t order = kLittleEndian)
      : out_(out), big_(order == kBigEndian) {}

  // Room for a number whose value is known only later (a length, a count).
  struct Reserved {
    std::size_t at;
    int width;
    std::size_t end() const { return at + static_cast<std::size_t>(width); }
  };

  std::size_t size() const { return out_->size(); }

  void U8(std::uint8_t value) { Number(value, 1); }
  void U16(std::uint16_t value) { Number(value, 2); }
  void U32(std::uint32_t value) { Number(value, 4); }
  void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void F32(float value) {
    std::uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    U32(bits);
  }
  void F64(double value) {
    std::uint64_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    Number(bits, 8);
  }
  void Bytes(const void* data, std::size_t count) {
    const auto* p = static_cast<const std::uint8_t*>(data);
    out_->insert(out_->end(), p, p + count);
  }
  void Zeros(std::size_t count) { out_->insert(out_->end(), count, 0); }
  // Runs of numbers of one width, grown once: large tables and grids.
  void U16s(const std::uint16_t* values, std::size_t count) { Numbers(values, count); }
  void U32s(const std::uint32_t* values, std::size_t count) { Numbers(values, count); }

  // Writes zeros where the number goes; Patch fills them in.
  Reserved ReserveU16() { return Reserve(2); }
  Reserved ReserveU32() { return Reserve(4); }
  // The value is cut to the reserved width.
  void Patch(Reserved field, std::uint64_t value) {
    if (field.end() > out_->size()) return;
    byte_order_detail::StoreNumber(out_->data() + field.at, value, field.width, big_);
  }
  // The number of bytes written after the field, as its value.
  void PatchLength(Reserved field) { Patch(field, out_->size() - field.end()); }

 private:
  Reserved Reserve(int width) {
    const Reserved field{out_->size(), width};
    Zeros(static_cast<std::size_t>(width));
    return field;
  }
  template <typename T>
  void Numbers(const T* values, std::size_t count) {
    const std::size_t start = out_->size();
    out_->resize(start + count * sizeof(T));
    byte_order_detail::NumbersToBytes(out_->data() + start, values, count, big_);
  }
  void Number(std::uint64_t value, int width) {
    std::uint8_t bytes[8];
    byte_order_detail::StoreNumber(bytes, value, width, big_);
    out_->insert(out_->end(), bytes, bytes + width);
  }

  std::vector<std::uint8_t>* out_;
  bool big_;
};

// Writes into a fixed buffer at a position that can be set. A write that
// does not fit writes nothing and fails the writer (for good), so a caller
// checks ok() once after a run of writes.
class SpanWriter {
 public:
  SpanWriter(void* data, std::uint64_t size, std::uint32_t order = kLittleEndian)
      : data_(static_cast<std::uint8_t*>(data)), size_(data != nullptr ? size : 0), big_(order == kBigEndian) {}

  bool ok() const { return ok_; }
  std::uint64_t size() const { return size_; }
  std::uint64_t position() const { return position_; }
  std::uint64_t remaining() const { return ok_ ? size_ - position_ : 0; }
  std::uint32_t order() const { return big_ ? kBigEndian : kLittleEndian; }

  bool Seek(std::uint64_t position) {
    if (!ok_ || position > size_) return ok_ = false;
    position_ = position;
    return true;
  }
  bool Skip(std::uint64_t count) {
    if (!ok_ || count > size_ - position_) return ok_ = false;
    position_ += count;
    return true;
  }

  void U8(std::uint8_t value) { Number(value, 1); }
  void U16(std::uint16_t value) { Number(value, 2); }
  void U32(std::uint32_t value) { Number(value, 4); }
  void I16(std::int16_t value) { U16(static_cast<std::uint16_t>(value)); }
  void I32(std::int32_t value) { U32(static_cast<std::uint32_t>(value)); }
  void Bytes(const void* data, std::uint64_t count) {
    std::uint8_t* p = Take(count);
    if (p != nullptr && count != 0) std::memcpy(p, data, static_cast<std::size_t>(count));
  }
  void Zeros(std::uint64_t count) {
    std::uint8_t* p = Take(count);
    if (p != nullptr && count != 0) std::memset(p, 0, static_cast<std::size_t>(count));
  }
  void U16s(const std::uint16_t* values, std::size_t count) { Numbers(values, count); }
  void U32s(const std::uint32_t* values, std::size_t count) { Numbers(values, count); }

  // A writer of its own over [offset, offset + count) of this writer's
  // buffer; a failed one when the slice does not lie wholly inside it.
  SpanWriter Slice(std::uint64_t offset, std::uint64_t count) const {
    if (!ok_ || offset > size_ || count > size_ - offset) {
      SpanWriter failed(nullptr, 0, order());
      failed.ok_ = false;
      return failed;
    }
    return SpanWriter(data_ + offset, count, order());
  }

 private:
  std::uint8_t* Take(std::uint64_t count) {
    if (!ok_ || count > size_ - position_) {
      ok_ = false;
      return nullptr;
    }
    std::uint8_t* p = data_ + position_;
    position_ += count;
    return p;
  }
  void Number(std::uint64_t value, int width) {
    std::uint8_t* p = Take(static_cast<std::uint64_t>(width));
    if (p != nullptr) byte_order_detail::StoreNumber(p, value, width, big_);
  }
  template <typename T>
  void Numbers(const T* values, std::size_t count) {
    std::uint8_t* p = Take(std::uint64_t{count} * sizeof(T));
    if (p != nullptr) byte_order_detail::NumbersToBytes(p, values, count, big_);
  }

  std::uint8_t* data_;
  std::uint64_t size_;
  std::uint64_t position_ = 0;
  bool big_;
  bool ok_ = true;
};
