/*
 * Registers the test program's own module handle as the library's.
 */
#include "tests/support/program_module.h"

#include "platform/module.h"

void quvax::testing::UseProgramAsLibraryModule() { quvax::platform::SetModuleHandle(quvax::platform::ProgramModule()); }
