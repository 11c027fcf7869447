// Keeps an object parallel to a camera's view after every frame's movement:
// its forward axis is the camera's forward axis (world up as up), so every
// such object faces the screen the same way wherever it stands. The hunt
// gives each AR object's billboard the AR camera; otherwise the scene sets
// the camera. Without a camera the object keeps its rotation.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"

namespace game {

class WorldSpaceBillboard : public engine::Component {
 public:
  engine::Ref<engine::Transform> targetCamera;

  void LateUpdate() override;
};

}  // namespace game
