// CRefRegistry: the process-wide list of live references, in creation
// order, behind the library's one lock. A handle from the host is trusted
// only once it is found here, so stale and foreign handles are refused
// without being touched.
#pragma once

#include <cstdint>
#include <vector>

#include "framework/mutex.h"
#include "interface/dax_parse.h"

class CRefRegistry {
 public:
  CRefRegistry();
  ~CRefRegistry();
  CRefRegistry(const CRefRegistry&) = delete;
  CRefRegistry& operator=(const CRefRegistry&) = delete;

  // False when the lock could not be made whole: such a registry must not be used.
  bool IsValid() const { return lock_ != nullptr && lock_->IsValid(); }

  // Appends a reference not yet listed; answers whether it was appended.
  bool Add(CDaxParse* reference);
  // The listed reference behind a handle, or null.
  CDaxParse* Find(const void* handle);
  // The new external count, or 0xFFFFFFFF for an unlisted handle or a count at its limit.
  std::uint32_t Retain(const void* handle);
  // The new external count, or 0xFFFFFFFF for an unlisted handle. The last
  // release unlists the reference under the lock and destroys it outside it.
  std::uint32_t Release(const void* handle);
  // Unlists every reference, in creation order, for destruction.
  std::vector<CDaxParse*> TakeAll();
  std::size_t Count();

 private:
  std::vector<CDaxParse*>::iterator Lookup(const void* handle);

  CMutexObject* lock_;
  std::vector<CDaxParse*> references_;
};
