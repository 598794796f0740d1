// The host's '.LDT' exchange with a camera, one subcommand per step of the
// typical request, against camera blocks and ZTA lists kept in files (the
// library makes them: an empty camera, lenses added, the block written).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "tools/host/quvax_api.h"

namespace quvax::host {

// args: what follows "ldt" on the command line. 0 on success, 1 when the
// library refused a call (its code and meaning printed), 2 for a usage error.
int RunLdt(const QuvaxApi& api, const std::vector<std::string>& args);
void PrintLdtUsage(std::FILE* out);

}  // namespace quvax::host
