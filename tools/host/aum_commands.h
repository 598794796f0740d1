// quvax-host aum ...: the '.AUM' exchange with a camera as a host
// application runs it through the library's exports (the lens status list,
// the possessed lenses and their switches, the download detection, the
// camera slots and their files), the camera's lens-correction image built
// by the library's own code linked in (no property hands it out), and a
// generator of the camera data these commands take.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/host/quvax_api.h"

namespace quvax::host {

void PrintAumUsage(std::FILE* out);

// args: the words after "aum". Answers the program's exit status.
int RunAumCommand(const QuvaxApi& api, const LibraryLoader& library, const std::vector<std::string>& args);

}  // namespace quvax::host
