// Templates and their copies.
//
// A template (a "prefab") is an object tree built by a template builder and
// kept outside every scene: it never runs, and Find never sees it. Copies made
// into live scenes while the builder runs wake with the scene being built, or
// at once when no scene is being built.
//
// Instantiate deep-copies an object tree, a template or a live object,
// keeping the original's active flags: every object with its name, tag and
// layer, and every component with its current field values through its copy
// constructor (members a copy must not take are NotCopied). Refs that point
// inside the original are bound to the matching copies; Refs to anything else
// are kept. The copy joins the parent's scene as the parent's last child, or
// the active scene at the root (the scene being built, while a builder runs),
// and wakes at once (Awake, OnEnable, in creation order) unless it is a
// template or a builder is running. A component that cannot be copied is left
// out with an error in the log. Main thread only.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "engine/core/clone_context.h"
#include "engine/core/game_object.h"

namespace engine {

class ObjectLifecycle;
class Scene;
class SceneLoader;

class Instantiator {
 public:
  Instantiator(ObjectLifecycle& objects, SceneLoader& scenes);
  ~Instantiator();
  Instantiator(const Instantiator&) = delete;
  Instantiator& operator=(const Instantiator&) = delete;

  // Runs builder with new objects going into the templates; returns the
  // root it built.
  GameObject& BuildTemplate(const std::function<GameObject&()>& builder);
  // Throws MissingReference for an original that no longer exists.
  GameObject& Instantiate(const GameObject& original, Transform* parent, bool world_position_stays);
  // Copies the component's whole object and returns the copy's component.
  Component* InstantiateComponent(const Component& original, Transform* parent,
                                  bool world_position_stays);

  // Marks every template dead: the engine's teardown.
  void MarkAllDead();

 private:
  GameObject& CloneTree(const GameObject& source, Scene& scene, detail::CloneContext& context,
                        std::vector<GameObject*>& created);

  ObjectLifecycle& objects_;
  SceneLoader& scenes_;
  std::unique_ptr<Scene> templates_;
};

}  // namespace engine
