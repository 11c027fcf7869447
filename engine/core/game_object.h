// A thing in a scene: a name, a tag, a layer, an active flag, a Transform
// (or RectTransform for interface objects) and components. The scene owns
// its objects; code never deletes them: Destroy (engine/core/engine.h)
// removes them at the end of the frame (engine/core/object_lifecycle.h).
#pragma once

#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace engine {

class Scene;
class Transform;

class GameObject : public Object {
 public:
  // A new object in the scene being built, or else the active scene, with a
  // Transform (or the given transform type, e.g. RectTransform).
  static GameObject& Create(const std::string& name = "GameObject");
  template <class TTransform>
  static GameObject& CreateWith(const std::string& name);

  // Active objects only, in every loaded scene; nullptr when none.
  static GameObject* Find(const std::string& name_or_path);
  static GameObject* FindWithTag(const std::string& tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

  ~GameObject() override;
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(const std::string& tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void SetLayer(int layer);

  bool activeSelf() const { return active_self_; }
  bool activeInHierarchy() const { return active_in_hierarchy_; }
  void SetActive(bool active);

  Transform& transform() const { return *transform_; }
  Scene& scene() const { return *scene_; }
  // True from Destroy until the end of that frame.
  bool IsPendingDestroy() const { return pending_destroy_; }

  template <class T>
  T& AddComponent();
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool include_inactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool include_inactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  // "parent/child" paths under this object's transform.
  GameObject* FindChild(const std::string& path) const;

 private:
  friend class ObjectLifecycle;
  friend class Instantiator;
  friend class SceneLoader;
  friend class Component;
  friend class Scene;
  friend class Transform;
  explicit GameObject(std::string name);
  void AttachComponent(std::unique_ptr<Component> component, Component::Cloner cloner, bool has_update,
                       bool has_late_update);
  void ReplaceTransform(std::unique_ptr<Transform> transform, Component::Cloner cloner);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool active_self_ = true;
  bool active_in_hierarchy_ = true;
  bool pending_destroy_ = false;
  bool sleeping_ = true;  // built but not yet woken (scene build, template, copy)
  bool is_template_ = false;
  long order_ = 0;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
};

}  // namespace engine

#include "engine/core/game_object_inl.h"
