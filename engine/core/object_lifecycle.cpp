/*
 * Drives components through waking, the frame's hooks and destruction. A scene component takes a
 * slot in components_, and lists of slots tell the frame loops whom to visit. Flags decide which
 * hooks run, and a change to an object's flags must be followed by MirrorObject, because the loops
 * read the mirrored copy. Destroying first marks and queues; a later pass runs OnDisable and
 * OnDestroy, marks the Life dead and frees the memory. Loops that call hooks work on copies, by
 * index or through Refs, since a hook may add or destroy components.
 */
#include "engine/core/object_lifecycle.h"

#include <algorithm>
#include <cassert>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/routine_scheduler.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace engine {
namespace {

constexpr size_t kPrefetchAhead = 8;

}  // namespace

bool ObjectLifecycle::ObjectRuns(const GameObject& o) {
  return o.active_in_hierarchy_ && !o.pending_destroy_ && !o.sleeping_;
}

void ObjectLifecycle::MirrorObject(GameObject& o) {
  const bool runs = ObjectRuns(o);
  for (auto& c : o.components_) c->object_runs_ = runs;
}

bool ObjectLifecycle::Runs(const Component& c) {
  // The mirrored flag spares the frame loops a visit to the GameObject; in debug builds this
  // catches a flag change that was not mirrored.
  assert(c.object_runs_ == ObjectRuns(*c.game_object_));
  return c.enabled_ && !c.pending_destroy_ && c.object_runs_;
}

ObjectLifecycle::ObjectLifecycle(SceneLoader& scenes, RoutineScheduler& routines)
    : scenes_(scenes), routines_(routines) {}

// ---------------------------------------------------------------- creation

GameObject& ObjectLifecycle::CreateObject(const std::string& name) {
  Scene& scene = scenes_.SceneForNewObject();
  auto object = std::unique_ptr<GameObject>(new GameObject(name));
  GameObject& result = *object;
  result.scene_ = &scene;
  Register(result);
  result.is_template_ = scene.holds_templates_;
  // While asleep, the object's newly attached components get no Awake or OnEnable; WakeObjects
  // runs both later.
  result.sleeping_ = scenes_.IsBuilding();
  scene.objects_.push_back(std::move(object));
  if (scenes_.IsBuilding()) scenes_.NoteBuilt(result);
  result.ReplaceTransform(std::make_unique<Transform>(), &detail::CloneComponent<Transform>);
  return result;
}

void ObjectLifecycle::Register(GameObject& object) {
  object.order_ = next_order_++;
}

void ObjectLifecycle::Register(Component& component) {
  component.order_ = next_order_++;
  GameObject& object = component.gameObject();
  component.object_runs_ = ObjectRuns(object);
  // Templates never run, and a Transform has no hooks of the frame.
  if (object.is_template_ || &component == object.transform_) return;
  // A new slot is the highest so far, so appending it keeps the three slot lists ascending and the
  // hooks in creation order.
  const size_t slot = components_.size();
  component.slot_ = slot;
  components_.push_back(&component);
  unstarted_.push_back(slot);
  if (component.has_update_) updating_.push_back(slot);
  if (component.has_late_update_) late_updating_.push_back(slot);
}

void ObjectLifecycle::OnComponentAttached(GameObject& object, Component& component) {
  Register(component);
  // Otherwise the hooks wait: WakeObjects runs them for a sleeping object, OnActiveChanged for an
  // inactive one.
  if (!object.sleeping_ && object.active_in_hierarchy_ && !object.pending_destroy_)
    AwakeAndEnable(component);
}

// ---------------------------------------------------------------- waking, enabling

void ObjectLifecycle::WakeObjects(const std::vector<GameObject*>& objects) {
  // The whole batch leaves sleep before the first Awake, so a hook that attaches a component to a
  // later object of the batch gets it woken at once.
  for (GameObject* o : objects) {
    o->sleeping_ = false;
    MirrorObject(*o);
  }
  for (GameObject* o : objects) {
    if (!o->IsAlive() || o->pending_destroy_ || !o->active_in_hierarchy_) continue;
    // A hook may add or destroy components, so the loop runs over Refs taken beforehand; a
    // component freed meanwhile reads null and is skipped.
    std::vector<Ref<Component>> components;
    for (auto& c : o->components_) components.emplace_back(c.get());
    for (auto& ref : components)
      if (Component* c = ref.get()) AwakeAndEnable(*c);
  }
}

void ObjectLifecycle::AwakeAndEnable(Component& c) {
  // An earlier component's Awake or OnEnable may have deactivated the object:
  // the rest wake on its next activation.
  if (!c.gameObject().active_in_hierarchy_) return;
  Ref<Component> alive(&c);
  if (!c.awoken_) {
    // Set before the hook, so that an Awake which leads back here, for instance by toggling
    // enabled, does not run a second time.
    c.awoken_ = true;
    Engine::Guard("Awake", &c, [&c] { c.Awake(); });
  }
  // Awake may have destroyed the component or its object, so everything is tested again. The Ref
  // comes first because c must not be read once it is freed.
  if (!alive || c.pending_destroy_ || c.gameObject().pending_destroy_) return;
  if (c.enabled_ && !c.enabled_called_ && c.gameObject().active_in_hierarchy_) {
    c.enabled_called_ = true;
    Engine::Guard("OnEnable", &c, [&c] { c.OnEnable(); });
  }
}

void ObjectLifecycle::Disable(Component& c) {
  // Pairs each OnDisable with an earlier OnEnable: a component that never got OnEnable, or already
  // got OnDisable, is left alone.
  if (!c.enabled_called_) return;
  c.enabled_called_ = false;
  Engine::Guard("OnDisable", &c, [&c] { c.OnDisable(); });
}

void ObjectLifecycle::OnEnabledChanged(Component& c) {
  GameObject& o = c.gameObject();
  // In these states only the flag changes; a later wake or activation reads enabled_ and runs the
  // hooks then.
  if (o.sleeping_ || o.pending_destroy_ || c.pending_destroy_ || !o.active_in_hierarchy_) return;
  if (c.enabled_) {
    AwakeAndEnable(c);
  } else {
    Disable(c);
  }
}

void ObjectLifecycle::RefreshActive(GameObject& object, bool parent_active,
                                    std::vector<GameObject*>& changed) {
  bool now = parent_active && object.active_self_;
  // Only real flips are listed. A child whose own active_self_ is false stays inactive when its
  // parent is activated, so it is not listed and gets no hooks.
  if (now != object.active_in_hierarchy_) {
    object.active_in_hierarchy_ = now;
    changed.push_back(&object);
  }
  MirrorObject(object);
  for (Transform* child : object.transform().children())
    RefreshActive(child->gameObject(), now, changed);
}

void ObjectLifecycle::OnActiveChanged(GameObject& object) {
  Transform* parent = object.transform().parent();
  std::vector<GameObject*> changed;
  // The flags of the whole subtree are settled before any hook runs, so hooks see a consistent
  // hierarchy. A root counts as having an active parent.
  RefreshActive(object, parent ? parent->gameObject().active_in_hierarchy_ : true, changed);
  for (GameObject* o : changed) {
    if (o->sleeping_ || o->pending_destroy_) continue;
    // Components added by a hook below are woken by AddComponent itself.
    std::vector<Ref<Component>> components;
    for (auto& c : o->components_) components.emplace_back(c.get());
    for (auto& ref : components) {
      if (Component* c = ref.get()) {
        // Read afresh for each component: an earlier hook may have flipped the object again, and
        // the latest state decides.
        if (o->active_in_hierarchy_) {
          AwakeAndEnable(*c);
        } else {
          // Routines end with their object's activity, not the component's enabled flag.
          routines_.StopAllOf(c);
          Disable(*c);
        }
      }
    }
  }
}

void ObjectLifecycle::OnParentChanged(GameObject& object) {
  if (Transform* parent = object.transform().parent()) {
    Scene& target = parent->gameObject().scene();
    // A child lives in its parent's scene, so the move comes before the hooks that OnActiveChanged
    // may run. An object left without a parent stays in its current scene.
    if (&target != object.scene_) scenes_.MoveToScene(object, target);
  }
  OnActiveChanged(object);
}

// ---------------------------------------------------------------- the frame's hooks

void ObjectLifecycle::RunStarts() {
  // Components added by a Start are appended past `count`: they start next frame.
  const size_t count = unstarted_.size();
  // Compacts in place: slots that cannot start yet move to the front, and the final erase drops
  // the rest up to count. With 5 entries, 2 of them kept and 1 appended by a hook, entries 2 to 4
  // go and 3 remain.
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    const size_t slot = unstarted_[i];
    Component* c = components_[slot];
    if (!c || c->started_) continue;
    if (!c->awoken_ || !Runs(*c)) {
      unstarted_[kept++] = slot;
      continue;
    }
    c->started_ = true;
    Engine::Guard("Start", c, [c] { c->Start(); });
  }
  unstarted_.erase(unstarted_.begin() + static_cast<long>(kept),
                   unstarted_.begin() + static_cast<long>(count));
}

void ObjectLifecycle::RunUpdates() {
  RunUpdates(updating_, false);
}
void ObjectLifecycle::RunLateUpdates() {
  RunUpdates(late_updating_, true);
}

void ObjectLifecycle::RunUpdates(const std::vector<size_t>& slots, bool late) {
  // Components added by an Update are appended past `count`: they wait for
  // the next frame. By index: the list may grow meanwhile.
  const size_t count = slots.size();
  for (size_t i = 0; i < count; ++i) {
    // The components lie apart on the heap: ask for one a few steps ahead,
    // so the loop does not wait for each in turn.
    if (i + kPrefetchAhead < count) __builtin_prefetch(components_[slots[i + kPrefetchAhead]]);
    // Freed components leave null holes instead of shifting the array, so the slot numbers stay
    // valid while hooks run.
    Component* c = components_[slots[i]];
    if (!c || !c->started_ || !Runs(*c)) continue;
    if (late)
      Engine::Guard("LateUpdate", c, [c] { c->LateUpdate(); });
    else
      Engine::Guard("Update", c, [c] { c->Update(); });
  }
}

// ---------------------------------------------------------------- destroying

void ObjectLifecycle::CollectSubtree(GameObject& root, std::vector<GameObject*>& out) {
  out.push_back(&root);
  for (Transform* child : root.transform().children()) CollectSubtree(child->gameObject(), out);
}

void ObjectLifecycle::Destroy(GameObject* object, float delay_seconds) {
  if (!object || !object->IsAlive()) {
    Debug::LogError("Destroy was called on an object that no longer exists");
    return;
  }
  if (delay_seconds > 0) {
    // Nothing is marked yet, so the object keeps running until the time is due. The Ref allows for
    // it being destroyed earlier by another call.
    timed_.push_back({Ref<GameObject>(object), Time::time() + delay_seconds});
    return;
  }
  // Also true for an object below one already destroyed, since the loop below marks the whole
  // subtree; only the root is queued.
  if (object->pending_destroy_) return;
  std::vector<GameObject*> subtree;
  CollectSubtree(*object, subtree);
  for (GameObject* o : subtree) {
    o->pending_destroy_ = true;
    MirrorObject(*o);
    for (auto& c : o->components_) routines_.StopAllOf(c.get());
  }
  pending_objects_.push_back(object);
}

void ObjectLifecycle::Destroy(Component* component) {
  if (!component || !component->IsAlive()) {
    Debug::LogError("Destroy was called on a component that no longer exists");
    return;
  }
  if (dynamic_cast<Transform*>(component)) {
    Debug::LogError("Can't destroy the Transform of '" + component->name() +
                    "'; destroy the object instead");
    return;
  }
  if (component->pending_destroy_) return;
  component->pending_destroy_ = true;
  routines_.StopAllOf(component);
  pending_components_.push_back(component);
}

void ObjectLifecycle::ProcessDestroys() {
  ProcessTimedDestroys();
  FinishPendingDestroys();
  // Renumbers slots, so it comes last and only here; DestroyNow leaves it out.
  CompactComponents();
}

void ObjectLifecycle::DestroyNow(const std::vector<GameObject*>& roots) {
  for (GameObject* root : roots) Destroy(root, 0);
  FinishPendingDestroys();
}

void ObjectLifecycle::ProcessTimedDestroys() {
  if (timed_.empty()) return;
  double now = Time::time();
  std::vector<GameObject*> due;
  std::erase_if(timed_, [&](const TimedDestroy& t) {
    GameObject* o = t.target.get();
    if (!o) return true;
    // The tolerance absorbs rounding in the clock: a target due at 2.0 is taken when the time
    // reads 1.9999999999.
    if (t.due <= now + 1e-9) {
      due.push_back(o);
      return true;
    }
    return false;
  });
  for (GameObject* o : due) Destroy(o, 0);
}

void ObjectLifecycle::FinishPendingDestroys() {
  // Destroys requested by OnDisable/OnDestroy are handled in the same pass.
  while (!pending_objects_.empty() || !pending_components_.empty()) {
    // The batch is moved out because hooks may queue more while it is walked. Components of a
    // dying object are skipped here, as that object's own FinishDestroy runs their hooks.
    auto components = std::move(pending_components_);
    pending_components_.clear();
    for (Component* c : components)
      if (c->IsAlive() && !c->gameObject().pending_destroy_) FinishDestroy(*c);
    auto objects = std::move(pending_objects_);
    pending_objects_.clear();
    for (GameObject* o : objects)
      if (o->IsAlive()) FinishDestroy(*o);
  }
  FreeDeadObjects();
}

void ObjectLifecycle::FinishDestroy(GameObject& object) {
  std::vector<GameObject*> subtree;
  CollectSubtree(object, subtree);
  // Every OnDisable in the subtree runs before the first OnDestroy. The marks are set again
  // because children may have been attached since Destroy was called.
  for (GameObject* o : subtree) {
    o->pending_destroy_ = true;
    MirrorObject(*o);
    // Index loop: OnDisable may add components too.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* raw = o->components_[i].get();
      routines_.StopAllOf(raw);
      if (raw->enabled_called_) {
        raw->enabled_called_ = false;
        Engine::Guard("OnDisable", raw, [raw] { raw->OnDisable(); });
      }
    }
  }
  for (GameObject* o : subtree) {
    // Index loop: OnDestroy may add components, which are freed with the rest.
    for (size_t i = 0; i < o->components_.size(); ++i) {
      Component* c = o->components_[i].get();
      if (c->awoken_) Engine::Guard("OnDestroy", c, [c] { c->OnDestroy(); });
    }
  }
  // The hooks may have parented new objects under the dying ones: they go too.
  for (GameObject* o : subtree) {
    auto& kids = *o->transform_->children_;
    // The index stays put after a kid is finished, because detaching it moves the next one into
    // its place.
    for (size_t i = 0; i < kids.size();) {
      GameObject& kid = kids[i]->gameObject();
      if (std::find(subtree.begin(), subtree.end(), &kid) != subtree.end()) {
        ++i;
        continue;
      }
      FinishDestroy(kid);  // detaches it from o
    }
  }
  object.transform().DetachFromParent();
  // Marked dead only after all hooks, so Refs to the subtree still read live inside them. The
  // memory stays until FreeDeadObjects, which keeps raw pointers in the pending batches readable.
  for (GameObject* o : subtree) {
    MarkObjectDead(*o);
    dead_objects_.push_back(o);
  }
}

void ObjectLifecycle::FinishDestroy(Component& c) {
  if (c.enabled_called_) {
    c.enabled_called_ = false;
    Engine::Guard("OnDisable", &c, [&c] { c.OnDisable(); });
  }
  if (c.awoken_) Engine::Guard("OnDestroy", &c, [&c] { c.OnDestroy(); });
  // Repeated after the hooks, which may have started routines. The slot must be given up before
  // the erase below, which frees c.
  routines_.StopAllOf(&c);
  c.MarkDead();
  ForgetComponent(c);
  auto& list = c.gameObject().components_;
  std::erase_if(list, [&c](const auto& p) { return p.get() == &c; });
}

void ObjectLifecycle::MarkObjectDead(GameObject& o) {
  for (auto& c : o.components_) {
    routines_.StopAllOf(c.get());
    c->MarkDead();
    ForgetComponent(*c);
  }
  o.MarkDead();
}

void ObjectLifecycle::ForgetComponent(Component& c) {
  // Comparing the address means a component clears only its own entry; one that never took a slot,
  // or was already forgotten, is not counted.
  if (c.slot_ < components_.size() && components_[c.slot_] == &c) {
    components_[c.slot_] = nullptr;
    ++freed_components_;
  }
}

// Unlike MarkObjectDead, this leaves the entries in components_, so the frame loops must not run
// once the scene has freed its objects.
void ObjectLifecycle::MarkDead(Scene& scene) {
  for (auto& o : scene.objects_) {
    for (auto& c : o->components_) c->MarkDead();
    o->MarkDead();
  }
}

void ObjectLifecycle::FreeDeadObjects() {
  // Only the scenes that lost objects are swept: a frame without destroys
  // costs nothing here.
  std::vector<Scene*> scenes;
  for (GameObject* o : dead_objects_)
    if (std::find(scenes.begin(), scenes.end(), o->scene_) == scenes.end())
      scenes.push_back(o->scene_);
  // Emptied before the sweep, which frees the objects these pointers refer to.
  dead_objects_.clear();
  for (Scene* s : scenes) std::erase_if(s->objects_, [](const auto& o) { return !o->IsAlive(); });
}

void ObjectLifecycle::CompactComponents() {
  // Compacts only when at least 64 slots, and at least half of them all, are holes: 100 of 150
  // qualifies, 100 of 300 waits. This keeps the cost of rebuilding the lists rare.
  if (freed_components_ < 64 || freed_components_ * 2 < components_.size()) return;
  std::erase(components_, nullptr);
  unstarted_.clear();
  updating_.clear();
  late_updating_.clear();
  for (size_t i = 0; i < components_.size(); ++i) {
    Component& c = *components_[i];
    c.slot_ = i;
    if (!c.started_) unstarted_.push_back(i);
    if (c.has_update_) updating_.push_back(i);
    if (c.has_late_update_) late_updating_.push_back(i);
  }
  freed_components_ = 0;
}

}  // namespace engine
