// Keeps an object (a label, a flat sign) turned away from the main camera
// after every frame's movement: its forward axis points from the camera
// through the object, with world up as up. The camera is the scene's main
// camera when the object starts; without one the object never turns (an
// error says so once).
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/render/camera.h"

namespace game {

class LookAtCamera : public engine::Component {
 public:
  engine::Ref<engine::Camera> mainCamera;

  void Start() override;
  void LateUpdate() override;
};

}  // namespace game
