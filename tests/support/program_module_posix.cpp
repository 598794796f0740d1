#include "tests/support/program_module.h"

// Natively the resources are compiled-in tables, found whatever the handle.
void quvax::testing::UseProgramAsLibraryModule() {}
