// The thirteen functions the host calls. No exception crosses them: each
// body runs under Guard, which turns whatever escapes into a result code.
#include <new>

#include "framework/dax_exception.h"
#include "interface/camera_zta_export.h"
#include "interface/dax_parse.h"
#include "interface/maintenance/data_folder.h"
#include "interface/library_state.h"
#include "interface/maintenance/update_logs.h"
#include "interface/tov/tov_properties.h"
#include "interface/quvax.h"

namespace {

template <typename Body>
std::uint32_t Guard(Body body, std::uint32_t on_exception) noexcept {
  try {
    return body();
  } catch (...) {
    return on_exception != 0 ? on_exception : CodeOfCurrentException();
  }
}

template <typename Body>
std::uint32_t Guard(Body body) noexcept {
  return Guard(body, 0);
}

// A property call reaches a reference only when the library is initialised
// and the handle is a live reference of its registry.
template <typename Call>
std::uint32_t WithReference(QuvaxRef ref, Call call) noexcept {
  return Guard([&]() -> std::uint32_t {
    const RegistryUse use;
    CRefRegistry* registry = use.registry();
    if (registry == nullptr) return kErrNotReady;
    // Held for the whole call: a release on another thread waits for it.
    const CRefRegistry::Use found(*registry, ref);
    if (found.reference() == nullptr) return kErrInvalidParameter;
    return call(found.reference());
  });
}

template <typename Create>
std::uint32_t CreateReference(QuvaxRef* out, Create create) noexcept {
  if (out == nullptr) return kErrInvalidParameter;
  *out = nullptr;
  return Guard([&]() -> std::uint32_t {
    // Pinned for the whole create: a terminate meanwhile waits for it, so the
    // new reference is listed in a live registry and then destroyed with it.
    const RegistryUse use;
    CRefRegistry* registry = use.registry();
    if (registry == nullptr) return kErrNotReady;
    auto* reference = new (std::nothrow) CDaxParse;
    if (reference == nullptr) return kErrNoMemory;
    DaxResult result;
    try {
      result = create(reference);
    } catch (...) {
      result = CodeOfCurrentException();
    }
    if (result != kDaxOk) {
      delete reference;
      return result;
    }
    reference->Retain();
    reference->InternalRelease();
    try {
      registry->Add(reference);
    } catch (...) {
      // An unlisted reference could never be checked or released again.
      delete reference;
      return kErrNoMemory;
    }
    *out = reinterpret_cast<QuvaxRef>(reference);
    return kDaxOk;
  });
}

// The data folder's upkeep at initialisation: what interrupted saves left,
// the download folder, then either the wipe of a damaged store or the
// update logs. A step that runs out of memory ends it with 3; the next
// initialisation runs it all again.
DaxResult MaintainDataFolder() noexcept {
  try {
    RemoveWriteLeftovers();
    LoadDownloadFolder();
    if (CheckStoreFiles()) {
      WriteUpdateLogs();
    } else {
      WipeStore();
    }
    return kDaxOk;
  } catch (...) {
    return CodeOfCurrentException();
  }
}

}  // namespace

extern "C" {

QUVAX_EXPORT uint32_t QUVAX_API QuvaxInitialize(void) {
  return Guard([]() -> std::uint32_t {
    if (!BeginInitialize()) return kErrNotReady;
    auto* registry = new (std::nothrow) CRefRegistry;
    // A registry without its whole lock would let concurrent hosts corrupt
    // the list: the library stays uninitialised and says so.
    const bool usable = registry != nullptr && registry->IsValid();
    const DaxResult maintained = MaintainDataFolder();
    if (!usable || maintained != kDaxOk) {
      // As before the call, so that a retry runs everything again.
      delete registry;
      FinishInitialize(nullptr);
      return maintained != kDaxOk ? maintained : kErrNoMemory;
    }
    FinishInitialize(registry);
    return kDaxOk;
  });
}

QUVAX_EXPORT uint32_t QUVAX_API QuvaxTerminate(void) {
  return Guard([]() -> std::uint32_t {
    // Withdrawn first: no call uses the registry once it is handed over.
    CRefRegistry* registry = BeginTerminate();
    if (registry == nullptr) return kDaxOk;
    for (CDaxParse* reference : registry->TakeAll()) delete reference;
    delete registry;
    FinishTerminate();
    return kDaxOk;
  });
}

QUVAX_EXPORT uint32_t QUVAX_API QuvaxRetain(QuvaxRef ref) {
  return Guard(
      [&]() -> std::uint32_t {
        const RegistryUse use;
        return use.registry() == nullptr ? kErrNotReference : use.registry()->Retain(ref);
      },
      kErrNotReference);
}

QUVAX_EXPORT uint32_t QUVAX_API QuvaxRelease(QuvaxRef ref) {
  return Guard(
      [&]() -> std::uint32_t {
        const RegistryUse use;
        return use.registry() == nullptr ? kErrNotReference : use.registry()->Release(ref);
      },
      kErrNotReference);
}

QUVAX_EXPORT uint32_t QUVAX_API QuvaxCreateRef(const char* path, uint32_t disposition, uint32_t access,
                                               QuvaxRef* out) {
  return CreateReference(out, [&](CDaxParse* r) { return r->CreateFromFile(path, disposition, access); });
}

QUVAX_EXPORT uint32_t QUVAX_API QuvaxCreateEmptyRef(uint32_t kind, uint32_t param, QuvaxRef* out) {
  return CreateReference(out, [&](CDaxParse* r) { return r->CreateEmpty(kind, param); });
}

QUVAX_EXPORT uint32_t QUVAX_API QuvaxCreateRefEx(const QuvaxWChar* path, uint32_t disposition, uint32_t access,
                                                 QuvaxRef* out) {
  return CreateReference(out, [&](CDaxParse* r) { return r->CreateFromFileW(path, disposition, access); });
}

QUVAX_EXPORT uint32_t QUVAX_API QuvaxGetPropertySize(QuvaxRef ref, uint32_t prop, uint32_t param, uint32_t param2,
                                                     uint32_t param3, uint32_t* type, uint32_t* size) {
  return WithReference(ref, [&](CDaxParse* r) {
    // The download folder's listing is sized against the folder named on disk
    // now (the '.TOV' kind's id, re-read whatever the reference's kind).
    if (prop == tov::kPropDownloadedCodes) LoadDownloadFolder();
    return r->GetPropertySizeEx(prop, param, param2, param3, type, size);
  });
}

QUVAX_EXPORT uint32_t QUVAX_API QuvaxGetPropertyData(QuvaxRef ref, uint32_t prop, uint32_t param, uint32_t param2,
                                                     uint32_t param3, uint32_t size, void* out) {
  return WithReference(ref, [&](CDaxParse* r) { return r->GetPropertyDataEx(prop, param, param2, param3, size, out); });
}

QUVAX_EXPORT uint32_t QUVAX_API QuvaxSetPropertyData(QuvaxRef ref, uint32_t prop, uint32_t param, uint32_t param2,
                                                     uint32_t param3, uint32_t size, const void* data) {
  return WithReference(ref, [&](CDaxParse* r) {
    if (prop == tov::kPropReloadLensList) LoadDownloadFolder();
    return r->SetPropertyDataEx(prop, param, param2, param3, size, data);
  });
}

QUVAX_EXPORT uint32_t QUVAX_API QuvaxGetPropertyDesc(QuvaxRef ref, uint32_t prop, void* description) {
  return WithReference(ref, [&](CDaxParse* r) { return r->GetPropertyDesc(prop, description); });
}

// The same checks as the property calls: a null or stale handle is refused, not followed.
QUVAX_EXPORT uint32_t QUVAX_API QuvaxReflectProperty(QuvaxRef ref) {
  return WithReference(ref, [](CDaxParse* r) { return r->Reflect(); });
}

QUVAX_EXPORT uint32_t QUVAX_API QuvaxGetCameraZTA(LensInfoRecord info, const char* path) {
  return Guard([&]() -> std::uint32_t { return BuildCameraZtaForHost(info, path); });
}

}  // extern "C"
