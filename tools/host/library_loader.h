// Loads the library at run time, as a host application does, and resolves
// its functions by name or by ordinal (ordinals exist only on Windows).
#pragma once

#include <string>

namespace quvax::host {

class LibraryLoader {
 public:
  LibraryLoader() = default;
  ~LibraryLoader();
  LibraryLoader(const LibraryLoader&) = delete;
  LibraryLoader& operator=(const LibraryLoader&) = delete;

  // An empty path loads the library that sits next to the host.
  bool Open(const std::string& path);
  void* Symbol(const char* name) const;
  void* Ordinal(unsigned ordinal) const;  // null where ordinals do not exist
  const std::string& error() const { return error_; }
  void* native_handle() const { return handle_; }
  static const char* DefaultName();

 private:
  void* handle_ = nullptr;
  std::string error_;
};

}  // namespace quvax::host
