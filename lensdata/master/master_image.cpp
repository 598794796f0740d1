#include "lensdata/master/master_image.h"

#include <new>

#include "framework/whole_file.h"
#include "lensdata/store/store_file.h"
#include "lensdata/store/store_paths.h"

namespace {

constexpr char kMasterResourceType[] = "BIN";
constexpr std::uint32_t kMasterResourceId = 128;

}  // namespace

MasterImage LoadMasterImage() {
  MasterImage image;
  WholeFile file;
  const DaxResult read = ReadWholeFile(kLensMasterStorePath, &file);
  // No memory for the store file is no verdict on it: the built-in copy must
  // not stand in for a file that is there.
  if (read == kErrNoMemory) throw std::bad_alloc();
  if (read == kDaxOk && file.delivered == file.bytes.size()) {
    image.store_ = std::move(file.bytes);
    quvax::store::ScrambleWhole(&image.store_);
    image.source_ = MasterImageSource::kStore;
    return image;
  }
  if (quvax::platform::FindModuleResource(quvax::platform::GetModuleHandle(), kMasterResourceType, kMasterResourceId,
                                          &image.builtin_)) {
    image.source_ = MasterImageSource::kBuiltin;
  }
  return image;
}
