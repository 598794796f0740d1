#include "tools/host/quvax_api.h"

namespace quvax::host {

const ExportSlot kExportSlots[13] = {
    {"QuvaxInitialize", 1},       {"QuvaxTerminate", 2},       {"QuvaxRetain", 3},
    {"QuvaxRelease", 4},          {"QuvaxCreateRef", 5},       {"QuvaxCreateEmptyRef", 6},
    {"QuvaxGetPropertySize", 7},  {"QuvaxGetPropertyData", 8}, {"QuvaxSetPropertyData", 9},
    {"QuvaxGetPropertyDesc", 10}, {"QuvaxReflectProperty", 11}, {"QuvaxCreateRefEx", 13},
    {"QuvaxGetCameraZTA", 14},
};

namespace {

template <typename Fn>
bool Bind(const LibraryLoader& library, const ExportSlot& slot, Fn* out, std::string* missing) {
#ifdef _WIN32
  void* address = library.Ordinal(slot.ordinal);
#else
  void* address = library.Symbol(slot.name);
#endif
  *out = reinterpret_cast<Fn>(address);
  if (address == nullptr && missing != nullptr && missing->empty()) *missing = slot.name;
  return address != nullptr;
}

}  // namespace

bool ResolveApi(const LibraryLoader& library, QuvaxApi* api, std::string* missing) {
  const ExportSlot* s = kExportSlots;
  bool ok = true;
  ok &= Bind(library, s[0], &api->Initialize, missing);
  ok &= Bind(library, s[1], &api->Terminate, missing);
  ok &= Bind(library, s[2], &api->Retain, missing);
  ok &= Bind(library, s[3], &api->Release, missing);
  ok &= Bind(library, s[4], &api->CreateRef, missing);
  ok &= Bind(library, s[5], &api->CreateEmptyRef, missing);
  ok &= Bind(library, s[6], &api->GetPropertySize, missing);
  ok &= Bind(library, s[7], &api->GetPropertyData, missing);
  ok &= Bind(library, s[8], &api->SetPropertyData, missing);
  ok &= Bind(library, s[9], &api->GetPropertyDesc, missing);
  ok &= Bind(library, s[10], &api->ReflectProperty, missing);
  ok &= Bind(library, s[11], &api->CreateRefEx, missing);
  ok &= Bind(library, s[12], &api->GetCameraZTA, missing);
  return ok;
}

}  // namespace quvax::host
