// The calling convention of everything that crosses the module boundary:
// stdcall in the 32-bit Windows build, the platform default elsewhere.
#pragma once

#if defined(_WIN32) && !defined(_WIN64)
#define QUVAX_CALL __stdcall
#else
#define QUVAX_CALL
#endif
