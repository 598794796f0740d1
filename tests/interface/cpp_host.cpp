// The plain-C host of c_host.c built as C++: a C++ host that links the
// library at build time compiles with the public header and its names too.
#include "c_host.c"
