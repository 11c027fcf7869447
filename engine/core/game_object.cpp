/*
 * Creates and looks up game objects through the current Engine, and keeps an object's component
 * list, its transform_ pointer and the transform links in step. Attaching a component or changing
 * the active flag updates the object first and then tells the engine's object service.
 * ReplaceTransform swaps the Transform while keeping its place among parent, siblings and
 * children, and FindChild follows those links by name.
 */
#include "engine/core/game_object.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {}
GameObject::~GameObject() = default;

GameObject& GameObject::Create(const std::string& name) {
  return Engine::Current().Objects().CreateObject(name);
}

GameObject* GameObject::Find(const std::string& name_or_path) {
  return Engine::Current().Scenes().Find(name_or_path);
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
  auto all = Engine::Current().Scenes().FindAllWithTag(tag);
  return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
  return Engine::Current().Scenes().FindAllWithTag(tag);
}

void GameObject::SetLayer(int layer) {
  // A rejected value leaves the layer as it was: 31 is stored, 32 only logs an error.
  if (layer < 0 || layer > 31) {
    Debug::LogError("A layer must be between 0 and 31; '" + name_ + "' was given " + std::to_string(layer));
    return;
  }
  layer_ = layer;
}

void GameObject::SetActive(bool active) {
  if (active_self_ == active) return;
  active_self_ = active;
  // Without a current engine only the object's own flag changes; active_in_hierarchy_ stays as it
  // was.
  if (Engine::HasCurrent()) Engine::Current().Objects().OnActiveChanged(*this);
}

void GameObject::AttachComponent(std::unique_ptr<Component> component, Component::Cloner cloner, bool has_update,
                                 bool has_late_update) {
  // Stays valid after the move below, since moving a unique_ptr doesn't move the object it owns.
  Component& c = *component;
  c.game_object_ = this;
  c.cloner_ = cloner;
  c.has_update_ = has_update;
  c.has_late_update_ = has_late_update;
  components_.push_back(std::move(component));
  Engine::Current().Objects().OnComponentAttached(*this, c);
}

void GameObject::ReplaceTransform(std::unique_ptr<Transform> transform, Component::Cloner cloner) {
  transform->game_object_ = this;
  transform->cloner_ = cloner;
  if (transform_) {
    // Keep the hierarchy: a RectTransform replaces the plain Transform in place.
    Transform* old = transform_;
    transform->parent_ = *old->parent_;
    *transform->children_ = *old->children_;
    transform->local_position_ = old->local_position_;
    transform->local_rotation_ = old->local_rotation_;
    transform->local_scale_ = old->local_scale_;
    if (old->parent_)
      for (auto*& sibling : *old->parent_->children_)
        if (sibling == old) sibling = transform.get();
    for (Transform* child : *old->children_) child->parent_ = transform.get();
    for (auto& c : components_)
      if (c.get() == old) {
        // The assignment below deletes the old Transform and empties the parameter, so relinking
        // parent and children has to come first.
        c->MarkDead();
        c = std::move(transform);
        break;
      }
  } else {
    components_.insert(components_.begin(), std::move(transform));
  }
  // Relies on the Transform being the first component, whether swapped in place or inserted at the
  // front.
  transform_ = static_cast<Transform*>(components_.front().get());
}

// Takes one path part per round: "a/b" looks for "a" among this object's children, then "b" among
// that child's. The first child with a matching name wins, active or not, and a missing part gives
// nullptr.
GameObject* GameObject::FindChild(const std::string& path) const {
  const Transform* current = transform_;
  size_t start = 0;
  while (start <= path.size()) {
    size_t slash = path.find('/', start);
    std::string part = path.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    const Transform* next = nullptr;
    for (Transform* child : current->children())
      if (child->gameObject().name() == part) {
        next = child;
        break;
      }
    if (!next) return nullptr;
    current = next;
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return current == transform_ ? nullptr : &current->gameObject();
}

}  // namespace engine
