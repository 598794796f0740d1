// The resources a POSIX build carries in place of a resource section.
#include "platform/resource_table.h"

namespace quvax::platform {

const EmbeddedResource* EmbeddedResources() {
  static const EmbeddedResource kTable[] = {
      {nullptr, 0, nullptr, 0},
  };
  return kTable;
}

}  // namespace quvax::platform
