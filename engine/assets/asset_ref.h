// AssetRef<T>: a definition's reference to another definition, by id. The
// content loader resolves it after every file is read, so references may
// point across files and in cycles (a trail lists its collectibles, each
// collectible names its trail). It does not own its target: the database
// does, for the run; a reference that was never set, or whose id named no
// entry of type T, reads as absent. Copies share the resolution.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <utility>

#include "engine/assets/asset_definition.h"

namespace engine {

namespace detail {

struct AssetRefSlot {
  std::string id;
  std::weak_ptr<const AssetDefinition> target;
};

}  // namespace detail

template <class T>
class AssetRef {
 public:
  AssetRef() = default;
  // A reference to a definition made in code (tests, tools).
  explicit AssetRef(const std::shared_ptr<const T>& target)
      : slot_(std::make_shared<detail::AssetRefSlot>()) {
    if (target) slot_->id = target->id;
    slot_->target = target;
  }

  // The id the content named; empty when the field was not filled in.
  const std::string& id() const {
    static const std::string none;
    return slot_ ? slot_->id : none;
  }
  const T* get() const { return shared().get(); }
  std::shared_ptr<const T> shared() const {
    if (!slot_) return nullptr;
    return std::static_pointer_cast<const T>(slot_->target.lock());
  }
  explicit operator bool() const { return get() != nullptr; }
  const T* operator->() const { return &Deref(); }
  const T& operator*() const { return Deref(); }

  // Two references are equal when they reach the same definition.
  bool operator==(const AssetRef& other) const { return get() == other.get(); }
  bool operator==(const T* other) const { return get() == other; }

 private:
  friend class ContentReader;
  explicit AssetRef(std::shared_ptr<detail::AssetRefSlot> slot) : slot_(std::move(slot)) {}

  const T& Deref() const {
    const T* p = get();
    if (!p) throw std::logic_error("AssetRef \"" + id() + "\" is not set");
    return *p;
  }

  std::shared_ptr<detail::AssetRefSlot> slot_;
};

}  // namespace engine
