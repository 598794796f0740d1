#include "interface/ref_registry.h"

#include <algorithm>
#include <new>

CRefRegistry::CRefRegistry() : lock_(new (std::nothrow) CWinMutex) {}

CRefRegistry::~CRefRegistry() { delete lock_; }

std::vector<CDaxParse*>::iterator CRefRegistry::Lookup(const void* handle) {
  return std::find_if(references_.begin(), references_.end(),
                      [handle](const CDaxParse* listed) { return listed == handle; });
}

bool CRefRegistry::Add(CDaxParse* reference) {
  CMutexLock lock(lock_);
  if (Lookup(reference) != references_.end()) return false;
  references_.push_back(reference);
  return true;
}

CDaxParse* CRefRegistry::Find(const void* handle) {
  if (handle == nullptr) return nullptr;
  CMutexLock lock(lock_);
  const auto it = Lookup(handle);
  return it == references_.end() ? nullptr : *it;
}

std::uint32_t CRefRegistry::Retain(const void* handle) {
  if (handle == nullptr) return kErrNotReference;
  CMutexLock lock(lock_);
  const auto it = Lookup(handle);
  if (it == references_.end() || (*it)->GetType() != kTypeReference) return kErrNotReference;
  // Refused rather than saturated: the host must not believe it holds one more.
  if ((*it)->GetExternalCount() == 0xFFFF) return kErrNotReference;
  return (*it)->Retain();
}

std::uint32_t CRefRegistry::Release(const void* handle) {
  if (handle == nullptr) return kErrNotReference;
  CDaxParse* last = nullptr;
  {
    CMutexLock lock(lock_);
    const auto it = Lookup(handle);
    if (it == references_.end() || (*it)->GetType() != kTypeReference) return kErrNotReference;
    CDaxParse* reference = *it;
    if (reference->GetExternalCount() != 1 || reference->GetInternalCount() != 0) return reference->Release();
    // Unlisted before it is destroyed, so a new reference that reuses the
    // address cannot be unlisted in its place.
    references_.erase(it);
    last = reference;
  }
  // Outside the lock: destruction runs parser code (saving files).
  return last->Release();
}

std::vector<CDaxParse*> CRefRegistry::TakeAll() {
  CMutexLock lock(lock_);
  std::vector<CDaxParse*> all;
  all.swap(references_);
  return all;
}

std::size_t CRefRegistry::Count() {
  CMutexLock lock(lock_);
  return references_.size();
}
