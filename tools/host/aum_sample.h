// Camera data for trying the '.AUM' commands, as a camera of the given
// model would hand it over and as the outside writer leaves CAMZTA files:
// containers A and B and a ZTA list in the camera's format, naming lenses
// of the master data with current and newer camera data, a lens the master
// does not know, and CAMZTA files of some of them. Written with the
// library's own writers.
#pragma once

#include <cstdint>
#include <string>

namespace quvax::host {


// dir gets container-a.bin, container-b.bin and zta-list.bin; the CAMZTA
// folder of the data folder the files. Answers the exit status.
int WriteAumSample(std::uint32_t camera, const std::string& dir);

}  // namespace quvax::host
