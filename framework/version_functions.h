// Version functions of the framework: the running Windows version as a
// code, the product version of a module file packed into 32 bits, and the
// paths and version of the host maker's libraries beside the framework's
// module.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/module.h"

// The module the sibling libraries are looked for beside. Nothing sets it,
// so it stays null, which names the host's executable.
extern quvax::platform::ModuleHandle g_FrameworkModule;

// Paths of modules and siblings, terminator included.
inline constexpr std::size_t kModulePathChars = 260;

inline constexpr std::uint32_t kSiblingImageLibrary = 0;
inline constexpr std::uint32_t kSiblingPropertySetLibrary = 3;

// The camera SDK version assumed when its library cannot be read.
inline constexpr std::uint32_t kDefaultSdkVersion = 0x21101000u;

// The code of a Windows version record (major, minor, platform family):
// 1 3.51, 2 4.0 consumer, 6 4.0 NT, 3 4.10, 5 4.90, 7 5.0, 8 5.1/5.2, 9 6.x,
// 0 anything else.
std::uint32_t WindowsVersionCode(std::uint32_t major, std::uint32_t minor, std::uint32_t platform);
// The code of the running system; 0 where there is no Windows version record.
std::uint32_t GetWindowsVersionCode();

// a.b.c.d from a text of comma-separated fields, each read as a hexadecimal
// number (missing fields count 0), packed as a<<28 | b<<20 | c<<12 | d.
std::uint32_t PackProductVersion(const char* text);
// 1 when the file's product version was read (and packed into *packed when
// given), else 0.
std::uint32_t GetFileProductVersion(const char* path, std::uint32_t* packed);

// The drive and folder of module_path joined with file_name into out; false,
// with out untouched, when either text is missing, the module path is not
// shorter than kModulePathChars, or the result does not fit out_size.
bool JoinSiblingPath(const char* module_path, const char* file_name, char* out, std::size_t out_size);
// Kind 0: the image library's path, kind 3: the property-set library's, each
// in its own holder slot; null for other kinds, and when the framework's
// module path cannot be taken or the result does not fit.
char* GetSiblingModulePath(std::uint32_t kind);
// The packed product version of the camera SDK library beside the module,
// or kDefaultSdkVersion.
std::uint32_t GetSiblingSdkVersion();
