/*
 * Maps handles to live references through two structures that must agree: a vector in creation
 * order and a hash index giving each handle its slot. The final release nulls its slot instead of
 * erasing it, so the other indices stay valid until compaction rewrites them. Both change only
 * under the exclusive lock, while lookups may share it.
 */
#include "interface/ref_registry.h"

#include <algorithm>
#include <new>

CRefRegistry::CRefRegistry() : lock_(new (std::nothrow) CWinSharedMutex) {}

CRefRegistry::~CRefRegistry() { delete lock_; }

CDaxParse* CRefRegistry::Lookup(const void* handle) const {
  if (handle == nullptr) return nullptr;
  const auto it = places_.find(handle);
  if (it == places_.end()) return nullptr;
  // An indexed slot is never null, because Release erases the index entry in the same locked
  // section that nulls the slot.
  CDaxParse* reference = references_[it->second];
  return reference->GetType() == kTypeReference ? reference : nullptr;
}

CRefRegistry::Use::Use(CRefRegistry& registry, const void* handle) : lock_(registry.lock_) {
  // Taken before the search and kept even when nothing is found, since the destructor unlocks
  // unconditionally.
  lock_->LockShared();
  reference_ = registry.Lookup(handle);
}

CRefRegistry::Use::~Use() { lock_->UnlockShared(); }

bool CRefRegistry::Add(CDaxParse* reference) {
  CMutexLock lock(lock_);
  if (places_.count(reference) != 0) return false;
  references_.push_back(reference);
  try {
    places_.emplace(reference, references_.size() - 1);
  } catch (...) {
    // Without this the vector would keep a reference that no handle can find or release.
    references_.pop_back();
    throw;
  }
  return true;
}

CDaxParse* CRefRegistry::Find(const void* handle) {
  CSharedLock lock(lock_);
  return Lookup(handle);
}

std::uint32_t CRefRegistry::Retain(const void* handle) {
  if (handle == nullptr) return kErrNotReference;
  CMutexLock lock(lock_);
  CDaxParse* reference = Lookup(handle);
  if (reference == nullptr) return kErrNotReference;
  // Refused rather than saturated: the host must not believe it holds one more.
  if (reference->GetExternalCount() == 0xFFFF) return kErrNotReference;
  return reference->Retain();
}

std::uint32_t CRefRegistry::Release(const void* handle) {
  if (handle == nullptr) return kErrNotReference;
  CDaxParse* last = nullptr;
  {
    CMutexLock lock(lock_);
    CDaxParse* reference = Lookup(handle);
    if (reference == nullptr) return kErrNotReference;
    if (reference->GetExternalCount() != 1 || reference->GetInternalCount() != 0) return reference->Release();
    // Unlisted before it is destroyed, so a new reference that reuses the
    // address cannot be unlisted in its place; taking the lock alone waited
    // for every call still using it.
    const auto it = places_.find(handle);
    references_[it->second] = nullptr;
    places_.erase(it);
    ++gaps_;
    CloseGaps();
    last = reference;
  }
  // Outside the lock: destruction runs parser code (saving files).
  return last->Release();
}

void CRefRegistry::CloseGaps() {
  // With 100 slots, 49 gaps are left alone and the 50th starts the pass.
  if (gaps_ < 32 || gaps_ * 2 < references_.size()) return;
  std::size_t kept = 0;
  for (CDaxParse* reference : references_) {
    if (reference == nullptr) continue;
    // kept never passes the slot being read, so moving entries down in place overwrites nothing
    // unread.
    references_[kept] = reference;
    places_.find(reference)->second = kept;
    ++kept;
  }
  references_.resize(kept);
  gaps_ = 0;
}

std::vector<CDaxParse*> CRefRegistry::TakeAll() {
  std::vector<CDaxParse*> all;
  {
    CMutexLock lock(lock_);
    all.swap(references_);
    places_.clear();
    gaps_ = 0;
  }
  all.erase(std::remove(all.begin(), all.end(), nullptr), all.end());
  return all;
}

std::size_t CRefRegistry::Count() {
  CSharedLock lock(lock_);
  // references_ would also count the null gaps.
  return places_.size();
}
