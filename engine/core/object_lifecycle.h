// The life of the objects and components in the running scenes: creation,
// waking, enabling and disabling, Start, Update and LateUpdate, and
// destroying. It keeps every live component in creation order, the order in
// which Start, Update and LateUpdate run and FindAllOfType lists them.
//
// What it promises:
// - Awake runs once, when a component comes to life: when the builder that
//   made its object has finished (scene objects, in creation order), inside
//   Instantiate for copies, inside AddComponent at run time, or on the first
//   activation of an object that was built inactive. OnEnable follows it, and
//   then runs whenever the component becomes active and enabled again;
//   OnDisable whenever it stops being so, and before it is destroyed.
// - Start runs once, before the component's first Update, in creation order;
//   Update and LateUpdate run on active, enabled, started components.
// - Deactivating an object ends the routines of its components.
// - Destroy is deferred to the end of the frame (or waits scaled seconds
//   first): until then the object gets no hooks but OnDisable and OnDestroy,
//   Find no longer sees it and its Refs still read live; afterwards they read
//   empty. Destroying twice is harmless.
//
// GameObject, Component and Transform report their changes (a component
// attached, enabled, an object activated or moved under a new parent)
// through the private notifications below. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/ref.h"

namespace engine {

class RoutineScheduler;
class Scene;
class SceneLoader;

class ObjectLifecycle {
 public:
  ObjectLifecycle(SceneLoader& scenes, RoutineScheduler& routines);
  ObjectLifecycle(const ObjectLifecycle&) = delete;
  ObjectLifecycle& operator=(const ObjectLifecycle&) = delete;

  // A new object with a Transform in the scene a builder is filling, else in
  // the active scene. It wakes with its builder's scene, or at once.
  GameObject& CreateObject(const std::string& name);
  // Logs an error for an object or component that no longer exists; the
  // Transform cannot be destroyed on its own.
  void Destroy(GameObject* object, float delay_seconds = 0);
  void Destroy(Component* component);

  // Components of active, live scene objects, in creation order.
  template <class T>
  T* FindFirstOfType(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> FindAllOfType(bool include_inactive = false) const;

  // Steps of the frame.
  void RunStarts();
  void RunUpdates();
  void RunLateUpdates();
  // Timed destroys that are due, then every pending destroy: OnDisable,
  // OnDestroy, and the objects are freed. Destroys requested by those hooks
  // are carried out in the same pass.
  void ProcessDestroys();

  // For the other parts of the engine.
  // Gives a new object or component (one created, or a copy) its place in
  // creation order; a scene object's component joins the frame's list.
  void Register(GameObject& object);
  void Register(Component& component);
  // Awake and OnEnable for the objects' components, in order, once their
  // builder is done; objects destroyed or inactive meanwhile are skipped.
  void WakeObjects(const std::vector<GameObject*>& objects);
  // Recomputes activeInHierarchy below object; lists the objects that changed.
  void RefreshActive(GameObject& object, bool parent_active, std::vector<GameObject*>& changed);
  // Destroys the roots and their subtrees now, with their hooks (a scene
  // being unloaded or replaced).
  void DestroyNow(const std::vector<GameObject*>& roots);
  // Reads the object and its components as destroyed without their hooks,
  // and takes them out of the frame's lists; their scene frees them.
  void MarkObjectDead(GameObject& object);
  // Marks every object of scene dead without hooks: the engine's teardown.
  void MarkDead(Scene& scene);
  // root and everything below it, parents before children.
  static void CollectSubtree(GameObject& root, std::vector<GameObject*>& out);

 private:
  friend class GameObject;
  friend class Component;
  friend class Transform;
  struct TimedDestroy {
    Ref<GameObject> target;
    double due;
  };

  // The notifications of GameObject, Component and Transform.
  void OnComponentAttached(GameObject& object, Component& component);
  void OnEnabledChanged(Component& component);
  void OnActiveChanged(GameObject& object);
  void OnParentChanged(GameObject& object);

  void AwakeAndEnable(Component& c);
  void Disable(Component& c);
  void RunUpdates(const std::vector<size_t>& slots, bool late);
  // Component::isActiveAndEnabled, for the loops over every component.
  static bool Runs(const Component& c);
  static bool ObjectRuns(const GameObject& o);
  // Hands the object's state to its components' object_runs_; called after
  // every change of activeInHierarchy, pending destroy or sleeping.
  static void MirrorObject(GameObject& o);
  void ProcessTimedDestroys();
  void FinishPendingDestroys();
  void FinishDestroy(GameObject& object);
  void FinishDestroy(Component& component);
  void ForgetComponent(Component& component);
  void FreeDeadObjects();
  void CompactComponents();

  SceneLoader& scenes_;
  RoutineScheduler& routines_;
  long next_order_ = 1;
  std::vector<Component*> components_;  // creation order; null where freed
  size_t freed_components_ = 0;
  // Slots in components_, ascending, of the components not started yet and
  // of those with an Update or LateUpdate: the frame's loops visit only them.
  std::vector<size_t> unstarted_;
  std::vector<size_t> updating_;
  std::vector<size_t> late_updating_;
  std::vector<GameObject*> pending_objects_;
  std::vector<Component*> pending_components_;
  std::vector<TimedDestroy> timed_;
  std::vector<GameObject*> dead_objects_;  // destroyed this pass, still in their scenes
};

template <class T>
T* ObjectLifecycle::FindFirstOfType(bool include_inactive) const {
  for (Component* c : components_) {
    if (!c || c->IsPendingDestroy() || c->gameObject().IsPendingDestroy()) continue;
    if (!include_inactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) return t;
  }
  return nullptr;
}

template <class T>
std::vector<T*> ObjectLifecycle::FindAllOfType(bool include_inactive) const {
  std::vector<T*> out;
  for (Component* c : components_) {
    if (!c || c->IsPendingDestroy() || c->gameObject().IsPendingDestroy()) continue;
    if (!include_inactive && !c->gameObject().activeInHierarchy()) continue;
    if (auto* t = dynamic_cast<T*>(c)) out.push_back(t);
  }
  return out;
}

}  // namespace engine
