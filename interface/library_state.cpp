#include "interface/library_state.h"

#include <atomic>
#include <cstdint>

#include "framework/mutex.h"

namespace {

enum Phase : int { kUninitialised, kChanging, kInitialised };

std::atomic<int> g_phase{kUninitialised};
std::atomic<CRefRegistry*> g_registry{nullptr};
// Calls that may hold the registry they found, counted per group of
// threads (calls on many threads write no common line). A call counts
// itself before it looks, and a terminate withdraws the registry before it
// waits for the counts to reach 0, so a call either sees no registry or is
// waited for.
ReaderSlots g_calls;

}  // namespace

RegistryUse::RegistryUse() : registry_(nullptr) {
  // Without a registry a call is not counted at all: calls that find none
  // must not keep a terminate waiting for the count to fall to 0.
  if (g_registry.load() == nullptr) return;
  count_ = &g_calls.Mine();
  count_->fetch_add(1);
  registry_ = g_registry.load();
}

RegistryUse::~RegistryUse() {
  if (count_ != nullptr) count_->fetch_sub(1);
}

bool BeginInitialize() {
  int expected = kUninitialised;
  return g_phase.compare_exchange_strong(expected, kChanging);
}

void FinishInitialize(CRefRegistry* registry) {
  g_registry.store(registry);
  g_phase.store(registry != nullptr ? kInitialised : kUninitialised);
}

CRefRegistry* BeginTerminate() {
  int expected = kInitialised;
  if (!g_phase.compare_exchange_strong(expected, kChanging)) return nullptr;
  CRefRegistry* registry = g_registry.exchange(nullptr);
  g_calls.WaitUntilEmpty();
  return registry;
}

void FinishTerminate() { g_phase.store(kUninitialised); }

CRefRegistry* GetRegistry() { return g_registry.load(); }

// Defined beside the registry, which every export reaches: wherever the
// exports are linked, from the shared library or from a static archive,
// this file and so the log manager come with them.
CWinLogManager g_LogManager;
