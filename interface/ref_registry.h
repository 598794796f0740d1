// CRefRegistry: the process-wide list of live references, in creation
// order, behind the library's one lock. A handle from the host is trusted
// only once it is found here, so stale and foreign handles are refused
// without being touched. Calls on references share the lock (they find
// their reference through an index and hold the lock while they use it);
// adding, counting holds and releasing take it alone.
#pragma once

#include <cstdint>
#include <unordered_map>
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

  // The reference a handle names, for one call: found under the shared lock,
  // which is held until the Use ends, so a release racing the call waits
  // for it instead of freeing the reference under it. Null for a handle that
  // is not a listed reference.
  class Use {
   public:
    Use(CRefRegistry& registry, const void* handle);
    ~Use();
    Use(const Use&) = delete;
    Use& operator=(const Use&) = delete;
    CDaxParse* reference() const { return reference_; }

   private:
    CWinSharedMutex* lock_;
    CDaxParse* reference_ = nullptr;
  };

  // Appends a reference not yet listed; answers whether it was appended.
  bool Add(CDaxParse* reference);
  // The listed reference behind a handle, or null (not pinned: for tests).
  CDaxParse* Find(const void* handle);
  // The new external count, or 0xFFFFFFFF for an unlisted handle or a count at its limit.
  std::uint32_t Retain(const void* handle);
  // The new external count, or 0xFFFFFFFF for an unlisted handle. The last
  // release unlists the reference under the lock and destroys it outside it.
  std::uint32_t Release(const void* handle);
  // Unlists every reference, in creation order, for destruction; needs no
  // memory, so a terminate cannot fail.
  std::vector<CDaxParse*> TakeAll();
  std::size_t Count();

 private:
  // The listed reference behind a handle (the lock held), or null.
  CDaxParse* Lookup(const void* handle) const;
  // Closes the gaps released references left in the list, once they are
  // more than half of it.
  void CloseGaps();

  CWinSharedMutex* lock_;
  // In creation order; null where a reference was released.
  std::vector<CDaxParse*> references_;
  // Every listed reference by its handle, with its place in the list.
  std::unordered_map<const void*, std::size_t> places_;
  std::size_t gaps_ = 0;
};
