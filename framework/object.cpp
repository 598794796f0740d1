#include "framework/object.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace {

std::vector<DaxObjectObserver*>* g_ObjectObservers = nullptr;

// Holds are u16: a retain past 0xFFFF keeps the count where it is, because a
// wrap to zero would let a later release destroy an object still held.
std::uint32_t Increment(std::uint16_t* count) {
  if (*count != 0xFFFF) ++*count;
  return *count;
}

}  // namespace

CDaxObject::CDaxObject(std::uint32_t type, CDaxObject* parent, std::uint32_t has_property_list)
    : external_count_(0),
      internal_count_(0),
      type_(type),
      children_(nullptr),
      parent_(parent),
      properties_(nullptr),
      children_stale_(0),
      detached_(0) {
  if (has_property_list != 0) properties_ = new (std::nothrow) DaxPropertyList;
  internal_count_ = 1;
  if (parent_ != nullptr) parent_->InternalRetain();
  CDaxObject::NotifyObservers(kObjectConstructed);
}

CDaxObject::~CDaxObject() {
  CDaxObject::NotifyObservers(kObjectDestroyed);
  if (properties_ != nullptr) {
    for (DaxPropertyEntry* entry : *properties_) delete entry;
    delete properties_;
  }
  // Children still listed keep their holds: an outright delete ignores the tree.
  delete children_;
}

std::uint32_t CDaxObject::Retain() { return Increment(&external_count_); }
std::uint32_t CDaxObject::InternalRetain() { return Increment(&internal_count_); }
std::uint32_t CDaxObject::Release() { return ReleaseCount(&external_count_); }
std::uint32_t CDaxObject::InternalRelease() { return ReleaseCount(&internal_count_); }

std::uint32_t CDaxObject::ReleaseCount(std::uint16_t* count) {
  if (*count == 0) return 0;
  --*count;
  // Read before a possible destruction: the member is gone afterwards.
  const std::uint32_t remaining = *count;
  if (external_count_ == 0 && internal_count_ == 0) Destroy(1);
  return remaining;
}

std::uint32_t CDaxObject::GetType() { return type_; }

void CDaxObject::Destroy(std::uint32_t unlink) {
  // Zero first: the releases below call back into this object and must find nothing to release.
  external_count_ = 0;
  internal_count_ = 0;
  if (unlink != 0) {
    if (children_ != nullptr) {
      DaxObjectList children = std::move(*children_);
      delete children_;
      children_ = nullptr;
      for (CDaxObject* child : children) {
        child->SetParent(nullptr);
        child->InternalRelease();
      }
    }
    if (parent_ != nullptr) {
      CDaxObject* parent = parent_;
      parent->RemoveChild(this);
      parent->InternalRelease();
    }
  }
  delete this;
}

DaxResult CDaxObject::RefreshChildren() {
  DaxResult result = kDaxOk;
  if (children_ != nullptr && children_->empty()) {
    delete children_;
    children_ = nullptr;
  }
  if (children_ == nullptr || AreChildrenStale() != 0) {
    result = LoadChildren();
    if (result == kDaxOk) SetChildrenStale(0);
  }
  return result;
}

DaxResult CDaxObject::GetChildCount(std::uint32_t* count) {
  if (count != nullptr) *count = 0;
  const DaxResult result = RefreshChildren();
  if (children_ != nullptr && count != nullptr) *count = static_cast<std::uint32_t>(children_->size());
  return result;
}

DaxResult CDaxObject::GetChildAtIndex(std::int32_t index, CDaxObject** child) {
  if (child != nullptr) *child = nullptr;
  const DaxResult result = RefreshChildren();
  CDaxObject* found = nullptr;
  if (children_ != nullptr && index >= 0 && static_cast<std::size_t>(index) < children_->size()) {
    found = (*children_)[static_cast<std::size_t>(index)];
  }
  if (child != nullptr) *child = found;
  return found == nullptr ? kErrInvalidParameter : result;
}

DaxResult CDaxObject::FindOrLoadProperty(std::uint32_t id, std::int32_t param, DaxPropertyEntry** entry) {
  *entry = nullptr;
  if (properties_ == nullptr) return kErrPropertyNotAvailable;
  *entry = FindPropertyEntry(properties_, id, static_cast<std::uint64_t>(std::int64_t{param}), 0);
  return *entry != nullptr ? kDaxOk : LoadProperty(id, param, entry);
}

DaxResult CDaxObject::GetPropertySize(std::uint32_t id, std::int32_t param, std::uint32_t* type, std::uint32_t* size) {
  if (type != nullptr) *type = 0;
  if (size != nullptr) *size = 0;
  DaxPropertyEntry* entry = nullptr;
  const DaxResult result = FindOrLoadProperty(id, param, &entry);
  if (result != kDaxOk || entry == nullptr) return result;
  if (type != nullptr) *type = entry->type;
  if (size != nullptr) *size = entry->size;
  return kDaxOk;
}

DaxResult CDaxObject::GetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size, void* data) {
  DaxPropertyEntry* entry = nullptr;
  const DaxResult result = FindOrLoadProperty(id, param, &entry);
  if (result != kDaxOk || entry == nullptr) return result;
  if (entry->size > size) return kErrBufferTooSmall;
  // An entry whose buffer could not be made holds nothing to answer with.
  if (entry->size != 0 && entry->data == nullptr) return kErrNoMemory;
  entry->CopyData(data, size);
  return kDaxOk;
}

DaxResult CDaxObject::SetPropertyData(std::uint32_t id, std::int32_t param, std::uint32_t size, const void* data) {
  return StoreProperty(id, param, size, data);
}

DaxPropertyEntry* CDaxObject::AddProperty(std::uint32_t id, const void* data, std::uint32_t size, std::int64_t param) {
  if (properties_ == nullptr) return nullptr;
  const auto key = static_cast<std::uint64_t>(param);
  DaxPropertyEntry* entry = FindPropertyEntry(properties_, id, key, 0);
  if (entry == nullptr) {
    entry = CreatePropertyEntry(id, data, size, key);
    if (entry == nullptr) return nullptr;
    try {
      properties_->push_back(entry);
    } catch (const std::bad_alloc&) {
      delete entry;
      return nullptr;
    }
  }
  entry->SetData(data, size);
  return entry;
}

void CDaxObject::RemoveProperty(std::uint32_t id, std::int32_t param) {
  if (properties_ == nullptr) return;
  const auto key = static_cast<std::uint64_t>(std::int64_t{param});
  for (auto it = properties_->begin(); it != properties_->end();) {
    DaxPropertyEntry* entry = *it;
    if (entry->id == id && (param == -1 || entry->parameter == key)) {
      it = properties_->erase(it);
      delete entry;
      if (param != -1) return;
    } else {
      ++it;
    }
  }
}

DaxResult CDaxObject::GetPropertyDesc(std::uint32_t, void*) { return kErrPropertyNotAvailable; }

void CDaxObject::AddChild(CDaxObject* child) {
  if (child == nullptr) return;
  try {
    if (children_ == nullptr) children_ = new DaxObjectList;
    children_->push_back(child);
  } catch (const std::bad_alloc&) {
    return;
  }
  child->InternalRetain();
}

void CDaxObject::RemoveChild(CDaxObject* child) {
  if (child == nullptr || children_ == nullptr) return;
  const auto removed = std::count(children_->begin(), children_->end(), child);
  children_->erase(std::remove(children_->begin(), children_->end(), child), children_->end());
  // One hold was taken per listed node, so one is dropped per node.
  for (auto i = removed; i > 0; --i) child->InternalRelease();
}

const char* CDaxObject::GetName() { return nullptr; }

void CDaxObject::SetParent(CDaxObject* parent) {
  CDaxObject* old = parent_;
  parent_ = parent;
  if (old != nullptr) old->InternalRelease();
  if (parent_ != nullptr) parent_->InternalRetain();
}

CDaxObject* CDaxObject::GetParent() { return parent_; }

CDaxObject* CDaxObject::FindChildByName(const char* name) {
  if (children_ == nullptr || name == nullptr) return nullptr;
  const DaxObjectList children = *children_;
  for (CDaxObject* child : children) {
    const char* child_name = child->GetName();
    if (child_name != nullptr && std::strcmp(child_name, name) == 0) return child;
  }
  return nullptr;
}

CDaxObject* CDaxObject::FindAncestorByType(std::uint32_t type) {
  for (CDaxObject* ancestor = GetParent(); ancestor != nullptr; ancestor = ancestor->GetParent()) {
    if (ancestor->GetType() == type) return ancestor;
  }
  return nullptr;
}

DaxResult CDaxObject::LoadChildren() { return kErrNoChildLoading; }

void CDaxObject::DeleteAllDescendants(DaxObjectList* deleted) {
  DaxObjectList all;
  CollectDescendants(&all);
  for (CDaxObject* object : all) delete object;
  delete children_;
  children_ = nullptr;
  if (deleted != nullptr) *deleted = std::move(all);
}

void CDaxObject::CollectDescendants(DaxObjectList* list) {
  if (children_ == nullptr || list == nullptr) return;
  for (CDaxObject* child : *children_) {
    if (child == nullptr) continue;
    child->CollectDescendants(list);
    list->push_back(child);
  }
}

void CDaxObject::SetChildrenStale(std::uint32_t flag) { children_stale_ = flag; }
std::uint32_t CDaxObject::AreChildrenStale() { return children_stale_; }

void CDaxObject::ForEachDescendant(DaxDescendantCallback callback) {
  if (children_ == nullptr || callback == nullptr) return;
  for (CDaxObject* child : *children_) {
    child->ForEachDescendant(callback);
    callback(child);
  }
}

void CDaxObject::MarkDetached() { detached_ = 1; }
std::uint32_t CDaxObject::IsDetached() { return detached_; }

DaxResult CDaxObject::LoadProperty(std::uint32_t, std::int32_t, DaxPropertyEntry**) { return kErrPropertyNotAvailable; }

DaxResult CDaxObject::StoreProperty(std::uint32_t, std::int32_t, std::uint32_t, const void*) {
  return kErrPropertyNotAvailable;
}

void CDaxObject::NotifyObservers(std::uint32_t event) {
  if (g_ObjectObservers == nullptr) return;
  // A copy: an observer may unregister itself (or another) while it is called.
  std::vector<DaxObjectObserver*> observers;
  try {
    observers = *g_ObjectObservers;
  } catch (const std::bad_alloc&) {
    return;
  }
  for (DaxObjectObserver* observer : observers) {
    if (observer->callback != nullptr) observer->callback(event, this, observer->context);
  }
}

void CDaxObject::DetachChildren(CDaxObject* child) {
  if (children_ == nullptr) return;
  const DaxObjectList children = *children_;
  for (CDaxObject* listed : children) {
    if (child != nullptr && listed != child) continue;
    listed->MarkDetached();
    listed->DetachChildren(nullptr);
    listed->SetParent(nullptr);
    listed->InternalRelease();
  }
  if (child != nullptr) {
    children_->erase(std::remove(children_->begin(), children_->end(), child), children_->end());
  } else {
    delete children_;
    children_ = nullptr;
  }
}

DaxObjectObserver* RegisterObjectObserver(DaxObserverCallback callback, void* context) {
  if (g_ObjectObservers == nullptr) {
    g_ObjectObservers = new (std::nothrow) std::vector<DaxObjectObserver*>;
    if (g_ObjectObservers == nullptr) return nullptr;
  }
  auto* record = new (std::nothrow) DaxObjectObserver{callback, context};
  if (record == nullptr) return nullptr;
  try {
    g_ObjectObservers->push_back(record);
  } catch (const std::bad_alloc&) {
    delete record;
    return nullptr;
  }
  return record;
}

void UnregisterObjectObserver(DaxObjectObserver* handle) {
  if (g_ObjectObservers == nullptr) return;
  auto& list = *g_ObjectObservers;
  const auto it = std::remove(list.begin(), list.end(), handle);
  if (it != list.end()) {
    list.erase(it, list.end());
    delete handle;
  }
  if (list.empty()) {
    delete g_ObjectObservers;
    g_ObjectObservers = nullptr;
  }
}
