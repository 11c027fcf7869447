/*
 * Builds templates in a private Scene and deep-copies object trees, both templates and live
 * objects. Instantiate has CloneTree copy the objects and components recursively while a
 * CloneContext records which copy belongs to which original. Only when the tree is complete are
 * references rebound, the root attached to its parent, active flags recomputed and the objects
 * woken or handed to the running scene build. InstantiateComponent goes through the same path and
 * then finds the matching component in the copy.
 */
#include "engine/core/instantiator.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/object_lifecycle.h"
#include "engine/core/scene.h"
#include "engine/core/scene_loader.h"
#include "engine/core/transform.h"

namespace engine {

Instantiator::Instantiator(ObjectLifecycle& objects, SceneLoader& scenes)
    : objects_(objects), scenes_(scenes), templates_(new Scene("Templates", -1, 0)) {
  templates_->loaded_ = false;
  // CloneTree reads this flag to mark whatever it copies into this scene as a template.
  templates_->holds_templates_ = true;
}

// Defined here because the header only declares Scene, and unique_ptr needs the full type to
// delete it.
Instantiator::~Instantiator() = default;

void Instantiator::MarkAllDead() {
  objects_.MarkDead(*templates_);
}

GameObject& Instantiator::BuildTemplate(const std::function<GameObject&()>& builder) {
  GameObject* root = nullptr;
  auto made = scenes_.RunBuilder(*templates_, [&] { root = &builder(); });
  // Copies the builder put into live scenes wake like any copy: with the
  // scene being built, or now.
  std::vector<GameObject*> live;
  for (GameObject* o : made)
    if (!o->is_template_) live.push_back(o);
  if (scenes_.IsBuilding()) {
    for (GameObject* o : live) scenes_.NoteBuilt(*o);
  } else {
    objects_.WakeObjects(live);
  }
  return *root;
}

GameObject& Instantiator::CloneTree(const GameObject& source, Scene& scene,
                                    detail::CloneContext& context,
                                    std::vector<GameObject*>& created) {
  auto object = std::unique_ptr<GameObject>(new GameObject(source.name_));
  GameObject& copy = *object;
  copy.scene_ = &scene;
  objects_.Register(copy);
  copy.is_template_ = scene.holds_templates_;
  copy.sleeping_ = true;
  copy.tag_ = source.tag_;
  copy.layer_ = source.layer_;
  copy.active_self_ = source.active_self_;
  scene.objects_.push_back(std::move(object));
  // Parents enter the list before their children, and that is the order in which the copies are
  // later woken.
  created.push_back(&copy);
  context.Map(&source, &copy);

  for (const auto& c : source.components_) {
    if (c->pending_destroy_) continue;
    if (!c->cloner_) continue;
    // The context is active only while the component's copy constructor runs, and is cleared on
    // the exception path too, so that copies made elsewhere don't end up in it.
    detail::CloneContext::SetActive(&context);
    Component* cloned = nullptr;
    try {
      cloned = c->cloner_(*c);
    } catch (...) {
      detail::CloneContext::SetActive(nullptr);
      throw;
    }
    detail::CloneContext::SetActive(nullptr);
    if (!cloned) {
      Debug::LogError("Instantiate: " + c->TypeName() + " on '" + source.name_ +
                      "' can't be copied; left out");
      continue;
    }
    context.Map(c.get(), cloned);
    std::unique_ptr<Component> owned(cloned);
    cloned->game_object_ = &copy;
    cloned->cloner_ = c->cloner_;
    if (auto* t = dynamic_cast<Transform*>(cloned)) {
      // The caller one level up links the child through this pointer, so it must be set before
      // CloneTree returns.
      copy.transform_ = t;
    } else {
      cloned->has_update_ = c->has_update_;
      cloned->has_late_update_ = c->has_late_update_;
    }
    objects_.Register(*cloned);
    copy.components_.push_back(std::move(owned));
  }
  for (Transform* child : source.transform_->children()) {
    if (child->gameObject().pending_destroy_) continue;
    GameObject& child_copy = CloneTree(child->gameObject(), scene, context, created);
    // Both directions are linked by hand; appending in source order keeps the children's order.
    child_copy.transform_->parent_ = copy.transform_;
    copy.transform_->children_->push_back(child_copy.transform_);
  }
  return copy;
}

GameObject& Instantiator::Instantiate(const GameObject& original, Transform* parent,
                                      bool world_position_stays) {
  if (!original.IsAlive())
    throw MissingReference("Instantiate was given an object that no longer exists");
  Scene& scene = parent ? parent->gameObject().scene() : scenes_.SceneForNewObject();
  detail::CloneContext context;
  std::vector<GameObject*> created;
  GameObject& root = CloneTree(original, scene, context, created);
  // Has to wait for the whole tree: a reference in the first object may point to one that is
  // copied last.
  context.Apply();
  // A copy of a live "Enemy" is named "Enemy(Clone)"; a copy of a template keeps the plain name.
  if (!original.is_template_) root.name_ = original.name_ + "(Clone)";
  root.transform_->parent_ = nullptr;
  if (parent) {
    // Keep the template's local values unless asked to keep world ones.
    if (world_position_stays) {
      // With an unrotated, unscaled parent at x = 10 and an original at world x = 3, the copy
      // stays at world 3 here; the other branch would keep a local x of 3 and put it at 13.
      Vector3 p = original.transform_->position();
      Quaternion q = original.transform_->rotation();
      root.transform_->SetParent(parent, false);
      root.transform_->SetPositionAndRotation(p, q);
    } else {
      root.transform_->parent_ = parent;
      parent->children_->push_back(root.transform_);
    }
  }
  std::vector<GameObject*> ignored;
  bool parent_active = parent ? parent->gameObject().active_in_hierarchy_ : true;
  // Recompute from scratch: copies start with the flags of the template.
  for (GameObject* o : created) o->active_in_hierarchy_ = !parent_active;  // force a refresh
  objects_.RefreshActive(root, parent_active, ignored);
  // Copies that land among the templates are never woken.
  if (root.is_template_) return root;
  if (scenes_.IsBuilding()) {
    for (GameObject* o : created) scenes_.NoteBuilt(*o);
    return root;
  }
  objects_.WakeObjects(created);
  return root;
}

Component* Instantiator::InstantiateComponent(const Component& original, Transform* parent,
                                              bool world_position_stays) {
  const GameObject& source = original.gameObject();
  // Position of the component in its object, tried first in the copy. Skipped components shift the
  // copy's list: with Transform, a pending A and B, B is at 2 in the source but at 1 in the copy,
  // so the search by exact type below finds it.
  auto index = std::find_if(source.components_.begin(), source.components_.end(),
                            [&](const auto& c) { return c.get() == &original; }) -
               source.components_.begin();
  GameObject& copy = Instantiate(source, parent, world_position_stays);
  if (index < static_cast<long>(copy.components_.size()) &&
      typeid(*copy.components_[index]) == typeid(original))
    return copy.components_[index].get();
  for (auto& c : copy.components_)
    if (typeid(*c) == typeid(original)) return c.get();
  throw MissingReference("Instantiate: the component could not be copied");
}

}  // namespace engine
