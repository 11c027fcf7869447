// A behaviour attached to a GameObject. The engine calls its hooks:
//   Awake      once, when it comes to life (scene built, Instantiate,
//              AddComponent at run time, or first activation);
//   OnEnable   after Awake and whenever it becomes active and enabled;
//   Start      once, before its first Update, in creation order;
//   Update / LateUpdate every frame while active and enabled;
//   OnDisable  when it stops being active and enabled, or is destroyed;
//   OnDestroy  when its object is destroyed (end of the Destroy frame);
//   OnTriggerEnter / OnTriggerExit from the physics step.
// A component is copied by Instantiate with its current field values (its
// copy constructor), so fields that refer to other objects must be Refs, and
// members a copy must not take (run-time state, caches, handles) are
// NotCopied (engine/core/not_copied.h): the copy constructor then stays the
// compiler's own.
#pragma once

#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"

namespace engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other) : Object(other), enabled_(other.enabled_) {}
  Component& operator=(const Component&) = delete;
  ~Component() override = default;

  GameObject& gameObject() const { return *game_object_; }
  Transform& transform() const;
  const std::string& name() const;
  const std::string& tag() const;
  bool CompareTag(const std::string& tag) const;

  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Active in the hierarchy, enabled, and not being destroyed.
  bool isActiveAndEnabled() const;
  // Whether the engine still calls this component's hooks.
  bool ReceivesHooks() const;
  // True from Destroy until the end of that frame.
  bool IsPendingDestroy() const { return pending_destroy_; }

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  // Routines belong to this component: they end when its object is destroyed
  // or deactivated, or when stopped. The first step runs before this returns.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(const RoutineHandle& handle);
  void StopAllCoroutines();

  // Hooks. Public so that the engine's systems can call them; game code
  // overrides them.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void LateUpdate() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}

  // The concrete type's name, for log lines about this component.
  std::string TypeName() const;

 private:
  friend class GameObject;
  friend class ObjectLifecycle;
  friend class Instantiator;
  using Cloner = Component* (*)(const Component&);

  GameObject* game_object_ = nullptr;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool enabled_called_ = false;  // OnEnable ran without a matching OnDisable
  bool pending_destroy_ = false;
  bool has_update_ = false;
  bool has_late_update_ = false;
  // Its object is active in the hierarchy, woken and not being destroyed:
  // kept by the lifecycle, so the frame's loops need not read the object.
  bool object_runs_ = false;
  long order_ = 0;  // creation order across the whole run
  size_t slot_ = static_cast<size_t>(-1);  // index in the engine's component list
  Cloner cloner_ = nullptr;
};

}  // namespace engine
