// The library's process-wide state: initialised exactly while a registry is
// published, and the one log manager of the loaded module. Used by the
// exports only.
//
// A host may call from several threads, also against the order it is asked
// to keep (a create racing a terminate). Every export that uses the registry
// pins it with a RegistryUse for the length of the call; QuvaxTerminate
// withdraws it and waits until no call pins it before it destroys anything.
#pragma once

#include "framework/win_log_manager.h"
#include "interface/ref_registry.h"

// The published registry, pinned while this lives; null when the library is
// not initialised.
class RegistryUse {
 public:
  RegistryUse();
  ~RegistryUse();
  RegistryUse(const RegistryUse&) = delete;
  RegistryUse& operator=(const RegistryUse&) = delete;
  CRefRegistry* registry() const { return registry_; }

 private:
  CRefRegistry* registry_;
  std::atomic<std::uint32_t>* count_ = nullptr;
};

// Initialisation and termination take turns: one of them at a time changes
// the state, and a second caller answers as if it came just before or after.
// BeginInitialize is false while initialised or while another call is
// changing the state; the change then ends with FinishInitialize, with the
// registry to publish or null when initialisation failed.
bool BeginInitialize();
void FinishInitialize(CRefRegistry* registry);
// The published registry, withdrawn: once this answers, no call uses it and
// none will. Null when the library was not initialised (or another call is
// changing the state); FinishTerminate then follows only for a registry.
CRefRegistry* BeginTerminate();
void FinishTerminate();

// The published registry without pinning it, for tests that look at it
// while no other thread changes the state.
CRefRegistry* GetRegistry();

// Constructed when the module loads, so the log settings are read then and
// the log file made; destroyed when it unloads, after which the writers
// write nothing.
extern CWinLogManager g_LogManager;
