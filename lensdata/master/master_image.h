// The lens master data image the '.LDT' and '.AUM' references parse: the
// store file ".000E.bin" of the data folder, unscrambled whole, when it opens
// and reads whole; else the library's built-in resource "BIN"/128 (the DLL's
// resource, the same bytes compiled in natively), as stored.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/module.h"

enum class MasterImageSource {
  kNone,     // no store file and no built-in resource: the image is empty
  kBuiltin,  // the module's resource, read in place
  kStore,    // ".000E.bin", unscrambled
};

class MasterImage {
 public:
  const std::uint8_t* data() const { return source_ == MasterImageSource::kStore ? store_.data() : builtin_.data; }
  std::uint32_t size() const {
    return source_ == MasterImageSource::kStore ? static_cast<std::uint32_t>(store_.size()) : builtin_.size;
  }
  MasterImageSource source() const { return source_; }

 private:
  friend MasterImage LoadMasterImage();
  MasterImageSource source_ = MasterImageSource::kNone;
  quvax::platform::ResourceBytes builtin_;
  std::vector<std::uint8_t> store_;
};

// A store file that opens but cannot be read whole (a short or failed read,
// more than 2 GiB) is never handed on: the built-in copy takes its place.
// Without memory for the file it throws std::bad_alloc: that says nothing of
// the file, so the built-in copy must not pass for it. The image is not
// checked here; the readers bound it.
MasterImage LoadMasterImage();
