/* A host written in C that links the library at build time (the import
 * library on Windows): the public header must serve it as it is. */
#include <stdio.h>

#include "interface/quvax.h"

int main(void) {
  QuvaxRef ref = 0;
  unsigned failures = 0;
  failures += QuvaxInitialize() != 0;
  failures += QuvaxCreateEmptyRef(QUVAX_KIND_TOV, 0, &ref) != 0;
  failures += QuvaxRetain(ref) != 2;
  failures += QuvaxRelease(ref) != 1;
  failures += QuvaxRelease(ref) != 0;
  failures += QuvaxRelease(ref) != QUVAX_NOT_A_REFERENCE;
  failures += QuvaxTerminate() != 0;
  printf("%u failed\n", failures);
  return failures == 0 ? 0 : 1;
}
