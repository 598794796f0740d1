// CDaxObject: the reference-counted base of every object the library hands
// across a subsystem boundary or to the host. Two u16 holds (the host's and
// the library's), an optional parent/child tree, an optional list of stored
// properties and process-wide lifecycle observers. The virtual operations
// below keep their slot order; subclasses append theirs after them.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/property_entry.h"
#include "framework/result_codes.h"

inline constexpr std::uint32_t kTypeFileStream = 6;
inline constexpr std::uint32_t kTypeMemoryStream = 7;
inline constexpr std::uint32_t kTypeCallbackStream = 9;
inline constexpr std::uint32_t kTypeReference = 110;
inline constexpr std::uint32_t kTypeLensMasterResource = 1010;
inline constexpr std::uint32_t kTypeLensData = 1011;
inline constexpr std::uint32_t kTypeCameraModel = 1012;

inline constexpr std::uint32_t kObjectConstructed = 0;
inline constexpr std::uint32_t kObjectDestroyed = 1;

class CDaxObject;

using DaxObjectList = std::vector<CDaxObject*>;
using DaxObserverCallback = void (*)(std::uint32_t event, CDaxObject* object, void* context);
using DaxDescendantCallback = void (*)(CDaxObject* object);

struct DaxObjectObserver {
  DaxObserverCallback callback;
  void* context;
};

class CDaxObject {
 public:
  CDaxObject(std::uint32_t type, CDaxObject* parent, std::uint32_t has_property_list);
  CDaxObject(const CDaxObject&) = delete;
  CDaxObject& operator=(const CDaxObject&) = delete;

  virtual std::uint32_t Retain();                                                             // 0
  virtual std::uint32_t Release();                                                            // 1
  virtual std::uint32_t GetType();                                                            // 2
  virtual DaxResult GetChildCount(std::uint32_t* count);                                      // 3
  virtual DaxResult GetChildAtIndex(std::int32_t index, CDaxObject** child);                  // 4
  virtual DaxResult GetPropertySize(std::uint32_t id, std::int32_t param, std::uint32_t* type,
                                    std::uint32_t* size);                                     // 5
  virtual DaxResult GetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size,
                                    void* data);                                              // 6
  virtual DaxResult SetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size,
                                    const void* data);                                        // 7
  virtual DaxPropertyEntry* AddProperty(std::uint32_t id, const void* data, std::uint32_t size,
                                        std::int64_t param);                                  // 8
  virtual void RemoveProperty(std::uint32_t id, std::int32_t param);                          // 9
  virtual DaxResult GetPropertyDesc(std::uint32_t id, void* description);                     // 10
  virtual std::uint32_t InternalRetain();                                                     // 11
  virtual std::uint32_t InternalRelease();                                                    // 12
  virtual void AddChild(CDaxObject* child);                                                   // 13
  virtual void RemoveChild(CDaxObject* child);                                                // 14
  virtual void Destroy(std::uint32_t unlink);                                                 // 15
  virtual const char* GetName();                                                              // 16
  virtual void SetParent(CDaxObject* parent);                                                 // 17
  virtual CDaxObject* GetParent();                                                            // 18
  virtual CDaxObject* FindChildByName(const char* name);                                      // 19
  virtual CDaxObject* FindAncestorByType(std::uint32_t type);                                 // 20
  virtual DaxResult LoadChildren();                                                           // 21
  virtual void DeleteAllDescendants(DaxObjectList* deleted);                                  // 22
  virtual void CollectDescendants(DaxObjectList* list);                                       // 23
  virtual void SetChildrenStale(std::uint32_t flag);                                          // 24
  virtual std::uint32_t AreChildrenStale();                                                   // 25
  virtual void ForEachDescendant(DaxDescendantCallback callback);                             // 26
  virtual void MarkDetached();                                                                // 27
  virtual std::uint32_t IsDetached();                                                         // 28
  virtual ~CDaxObject();                                                                      // 29
  virtual DaxResult LoadProperty(std::uint32_t id, std::int32_t param, DaxPropertyEntry** entry);  // 30
  virtual DaxResult StoreProperty(std::uint32_t id, std::int32_t param, std::uint32_t size,
                                  const void* data);                                          // 31
  virtual void NotifyObservers(std::uint32_t event);                                          // 32

  void DetachChildren(CDaxObject* child);

  // Both holds, for callers that must know whether a release will destroy.
  std::uint16_t GetExternalCount() const { return external_count_; }
  std::uint16_t GetInternalCount() const { return internal_count_; }

 private:
  DaxResult RefreshChildren();
  // The stored entry of (id, param), or the one LoadProperty produces (which may be none).
  DaxResult FindOrLoadProperty(std::uint32_t id, std::int32_t param, DaxPropertyEntry** entry);
  std::uint32_t ReleaseCount(std::uint16_t* count);

  std::uint16_t external_count_;
  std::uint16_t internal_count_;
  std::uint32_t type_;
  DaxObjectList* children_;
  CDaxObject* parent_;
  DaxPropertyList* properties_;
  std::uint32_t children_stale_;
  std::uint32_t detached_;
};

// Observers are called in registration order at every construction and
// destruction. The handle is the record's address; null on failure.
DaxObjectObserver* RegisterObjectObserver(DaxObserverCallback callback, void* context);
void UnregisterObjectObserver(DaxObjectObserver* handle);

// The library's own hold on an object as a unique_ptr: dropped
// (InternalRelease) with the pointer.
struct InternalHoldRelease {
  void operator()(CDaxObject* object) const { object->InternalRelease(); }
};
template <typename T>
using InternalHold = std::unique_ptr<T, InternalHoldRelease>;
