# Toolchain: 32-bit Windows (i686-w64-mingw32, posix thread model),
# fully static runtime, tests run under Wine.
#
#   cmake -S . -B build-win32 -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake

set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(QUVAX_MINGW_TRIPLE i686-w64-mingw32)

set(CMAKE_C_COMPILER   ${QUVAX_MINGW_TRIPLE}-gcc-posix)
set(CMAKE_CXX_COMPILER ${QUVAX_MINGW_TRIPLE}-g++-posix)
set(CMAKE_RC_COMPILER  ${QUVAX_MINGW_TRIPLE}-windres)
# Binutils: CMake would otherwise probe for them, sometimes picking host tools.
set(CMAKE_AR      ${QUVAX_MINGW_TRIPLE}-ar      CACHE FILEPATH "")
set(CMAKE_RANLIB  ${QUVAX_MINGW_TRIPLE}-ranlib  CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${QUVAX_MINGW_TRIPLE}-objdump CACHE FILEPATH "")
set(CMAKE_STRIP   ${QUVAX_MINGW_TRIPLE}-strip   CACHE FILEPATH "")

# Search headers/libraries only in the target sysroot, programs only on host.
set(CMAKE_FIND_ROOT_PATH /usr/${QUVAX_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# SSE2 floating point (no x87 excess precision, same results as x86-64).
set(CMAKE_C_FLAGS_INIT   "-msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-msse2 -mfpmath=sse")

# Static runtime: libgcc, libstdc++ and winpthread linked in, so a DLL/EXE
# imports only Windows system DLLs. "-static" alone also forces the static
# libwinpthread.a (the posix g++ otherwise pulls libwinpthread-1.dll).
set(QUVAX_MINGW_STATIC "-static -static-libgcc -static-libstdc++")
set(CMAKE_EXE_LINKER_FLAGS_INIT    "${QUVAX_MINGW_STATIC}")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "${QUVAX_MINGW_STATIC}")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "${QUVAX_MINGW_STATIC}")

# windres: run the C preprocessor from the same cross gcc.
set(CMAKE_RC_FLAGS_INIT "--preprocessor=${QUVAX_MINGW_TRIPLE}-gcc-posix --preprocessor-arg=-E --preprocessor-arg=-xc-header --preprocessor-arg=-DRC_INVOKED")

# CTest / add_test / gtest_discover_tests run target executables through Wine.
find_program(QUVAX_WINE NAMES wine REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${QUVAX_WINE})
