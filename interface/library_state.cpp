#include "interface/library_state.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <thread>

namespace {

enum Phase : int { kUninitialised, kChanging, kInitialised };

std::atomic<int> g_phase{kUninitialised};
std::atomic<CRefRegistry*> g_registry{nullptr};
// Calls that may hold the registry they found. A call counts itself before
// it looks, and a terminate withdraws the registry before it waits for the
// count to reach 0, so a call either sees no registry or is waited for.
std::atomic<std::uint32_t> g_calls{0};

void WaitForCalls() {
  for (int round = 0; g_calls.load() != 0; ++round) {
    if (round < 1000) {
      std::this_thread::yield();
    } else {
      std::this_thread::sleep_for(std::chrono::microseconds(100));
    }
  }
}

}  // namespace

RegistryUse::RegistryUse() : registry_(nullptr) {
  // Without a registry a call is not counted at all: calls that find none
  // must not keep a terminate waiting for the count to fall to 0.
  if (g_registry.load() == nullptr) return;
  g_calls.fetch_add(1);
  registry_ = g_registry.load();
  counted_ = true;
}

RegistryUse::~RegistryUse() {
  if (counted_) g_calls.fetch_sub(1);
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
  WaitForCalls();
  return registry;
}

void FinishTerminate() { g_phase.store(kUninitialised); }

CRefRegistry* GetRegistry() { return g_registry.load(); }

// Defined beside the registry, which every export reaches: wherever the
// exports are linked, from the shared library or from a static archive,
// this file and so the log manager come with them.
CWinLogManager g_LogManager;
