// Template members of GameObject and Component. Included by game_object.h.
#pragma once

#include "engine/core/transform.h"

namespace engine {

namespace detail {
// A pointer to an inherited member has the type of the class that declares it, so &T::Update is a
// Component pointer only when neither T nor a base between them declares its own Update. An
// override in such a base counts too.
template <class T>
constexpr bool OverridesUpdate() {
  return !std::is_same_v<decltype(&T::Update), void (Component::*)()>;
}
template <class T>
constexpr bool OverridesLateUpdate() {
  return !std::is_same_v<decltype(&T::LateUpdate), void (Component::*)()>;
}
// The cast is valid because the cloner is stored on the component that was created as exactly T.
// The caller owns the result; nullptr means T has no copy constructor to use.
template <class T>
Component* CloneComponent(const Component& source) {
  if constexpr (std::is_copy_constructible_v<T>) {
    return new T(static_cast<const T&>(source));
  } else {
    return nullptr;
  }
}
}  // namespace detail

template <class TTransform>
GameObject& GameObject::CreateWith(const std::string& name) {
  static_assert(std::is_base_of_v<Transform, TTransform>);
  GameObject& object = Create(name);
  // Swaps out the Transform the object already has, so a Transform pointer taken before this call
  // would dangle.
  object.ReplaceTransform(std::make_unique<TTransform>(), &detail::CloneComponent<TTransform>);
  return object;
}

template <class T>
T& GameObject::AddComponent() {
  static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component type");
  static_assert(!std::is_base_of_v<Transform, T>, "an object has exactly one Transform");
  // T's constructor runs before AttachComponent sets the owner, so it can't look up sibling
  // components.
  auto component = std::make_unique<T>();
  T& result = *component;
  AttachComponent(std::move(component), &detail::CloneComponent<T>, detail::OverridesUpdate<T>(),
                  detail::OverridesLateUpdate<T>());
  return result;
}

template <class T>
T* GameObject::GetComponent() const {
  // Matches by dynamic_cast in list order, so T may also be a base class or an interface.
  // Components pending destruction are still found.
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

template <class T>
T* GameObject::GetComponentInChildren(bool include_inactive) const {
  // An inactive object is passed over itself, but its children are still searched.
  if (include_inactive || active_in_hierarchy_)
    if (T* own = GetComponent<T>()) return own;
  for (Transform* child : transform_->children()) {
    if (T* found = child->gameObject().GetComponentInChildren<T>(include_inactive)) return found;
  }
  return nullptr;
}

// Collects depth first, each object before its children: for a root with children A and B, where A
// has a child A1, the order is root, A, A1, B.
template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool include_inactive) const {
  std::vector<T*> out;
  if (include_inactive || active_in_hierarchy_) {
    for (T* own : GetComponents<T>()) out.push_back(own);
  }
  for (Transform* child : transform_->children()) {
    for (T* found : child->gameObject().GetComponentsInChildren<T>(include_inactive)) out.push_back(found);
  }
  return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
  // Starts at this object itself, then climbs to the root; inactive objects count as well.
  for (const Transform* t = transform_; t; t = t->parent()) {
    if (T* found = t->gameObject().GetComponent<T>()) return found;
  }
  return nullptr;
}

template <class T>
T* Component::GetComponent() const {
  return game_object_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool include_inactive) const {
  return game_object_->GetComponentInChildren<T>(include_inactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return game_object_->GetComponentInParent<T>();
}

}  // namespace engine
