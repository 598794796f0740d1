// File names of the host maker's libraries that lie beside the framework's
// module. Invented product data; each build names its own platform's files.
#pragma once

namespace quvax::catalogue {

#ifdef _WIN32
inline constexpr char kImageLibraryFile[] = "LensImaging.dll";
inline constexpr char kPropertySetLibraryFile[] = "LensPropertySets.dll";
inline constexpr char kCameraSdkLibraryFile[] = "CameraControlSdk.dll";
#else
inline constexpr char kImageLibraryFile[] = "libLensImaging.so";
inline constexpr char kPropertySetLibraryFile[] = "libLensPropertySets.so";
inline constexpr char kCameraSdkLibraryFile[] = "libCameraControlSdk.so";
#endif

}  // namespace quvax::catalogue
