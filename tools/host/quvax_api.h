// The library's thirteen functions, resolved from a loaded module the way a
// host resolves them: by ordinal on Windows, by name elsewhere.
#pragma once

#include <string>

#include "interface/quvax.h"
#include "tools/host/library_loader.h"

namespace quvax::host {

struct QuvaxApi {
  QuvaxInitializeFn Initialize = nullptr;
  QuvaxTerminateFn Terminate = nullptr;
  QuvaxRetainFn Retain = nullptr;
  QuvaxReleaseFn Release = nullptr;
  QuvaxCreateRefFn CreateRef = nullptr;
  QuvaxCreateEmptyRefFn CreateEmptyRef = nullptr;
  QuvaxGetPropertySizeFn GetPropertySize = nullptr;
  QuvaxGetPropertyDataFn GetPropertyData = nullptr;
  QuvaxSetPropertyDataFn SetPropertyData = nullptr;
  QuvaxGetPropertyDescFn GetPropertyDesc = nullptr;
  QuvaxReflectPropertyFn ReflectProperty = nullptr;
  QuvaxCreateRefExFn CreateRefEx = nullptr;
  QuvaxGetCameraZTAFn GetCameraZTA = nullptr;
};

struct ExportSlot {
  const char* name;
  unsigned ordinal;
};

// Every export with its ordinal, in ordinal order (12 has no function).
extern const ExportSlot kExportSlots[13];

// Fills every pointer; on failure names the first function that is missing.
bool ResolveApi(const LibraryLoader& library, QuvaxApi* api, std::string* missing);

}  // namespace quvax::host
