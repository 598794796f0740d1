#include "framework/file_stream.h"

#include <cstring>

CDaxFileStream::CDaxFileStream(const char* path, std::uint32_t access, std::uint32_t disposition)
    : CDaxStream(kTypeFileStream), path_{}, disposition_(disposition), access_(access), aux_value_(0) {
  if (path != nullptr) {
    const std::size_t length = strnlen(path, kMaxPathChars);
    if (length < kMaxPathChars) std::memcpy(path_, path, length + 1);
  }
}

CDaxFileStream::CDaxFileStream(const DaxWideChar*, std::uint32_t access, std::uint32_t disposition)
    : CDaxStream(kTypeFileStream), path_{}, disposition_(disposition), access_(access), aux_value_(0) {}

CDaxFileStream::~CDaxFileStream() = default;

const char* CDaxFileStream::GetPath() { return path_; }
std::uint32_t CDaxFileStream::GetAuxValue() { return aux_value_; }
