#include "scenes/kit/scene_kit.h"

namespace scenes {

engine::GameObject& SceneKit::MainCamera(const std::string& name) {
  engine::GameObject& camera = engine::GameObject::Create(name);
  camera.SetTag("MainCamera");
  camera.transform().SetLocalPosition({0, 0, -10});
  return camera;
}

engine::GameObject& SceneKit::Group(const std::string& name, engine::Transform* parent) {
  engine::GameObject& group = engine::GameObject::Create(name);
  if (parent) group.transform().SetParent(parent, false);
  return group;
}

}  // namespace scenes
