#include "lensdata/master/master_image.h"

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
  // Without memory for the store file the built-in copy must not stand in
  // for a file that is there: that throws.
  if (ReadWholeFileOrThrow(kLensMasterStorePath, &file) == kDaxOk && file.delivered == file.bytes.size()) {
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
