// A test program carries the library's resources itself (it links the
// library statically): this makes it the module whose resources the library
// looks up, as the library's own entry point does when it is loaded.
#pragma once

namespace quvax::testing {

void UseProgramAsLibraryModule();

}  // namespace quvax::testing
