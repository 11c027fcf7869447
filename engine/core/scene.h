// A loaded scene: its name, build index and objects. Scenes are created and
// freed by the engine (SceneManager); code refers to them while loaded.
#pragma once

#include <memory>
#include <string>
#include <vector>

namespace engine {

class GameObject;

class Scene {
 public:
  const std::string& name() const { return name_; }
  int buildIndex() const { return build_index_; }  // -1 for scenes outside the build list
  bool isLoaded() const { return loaded_; }
  int handle() const { return handle_; }
  std::vector<GameObject*> GetRootGameObjects() const;
  int rootCount() const { return static_cast<int>(GetRootGameObjects().size()); }

 private:
  friend class ObjectLifecycle;
  friend class Instantiator;
  friend class SceneLoader;
  friend class GameObject;
  friend class Transform;
  Scene(std::string name, int build_index, int handle)
      : name_(std::move(name)), build_index_(build_index), handle_(handle) {}

  std::string name_;
  int build_index_;
  int handle_;
  bool loaded_ = true;
  bool unloading_ = false;
  bool holds_templates_ = false;  // the templates' store: never loaded, never runs
  std::vector<std::unique_ptr<GameObject>> objects_;  // every object of the scene, in creation order
};

}  // namespace engine
