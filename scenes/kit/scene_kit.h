// The building blocks every scene is made of, so that a scene builder reads
// like a description of its screen. Each returns the object it made, under
// the given parent (or at the root of the scene being built).
#pragma once

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace scenes {

class SceneKit {
 public:
  // The scene's main camera: an object tagged "MainCamera".
  static engine::GameObject& MainCamera(const std::string& name = "Main Camera");
  // A plain object that only groups its children.
  static engine::GameObject& Group(const std::string& name, engine::Transform* parent = nullptr);
};

}  // namespace scenes
