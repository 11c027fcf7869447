// Turns a navigation arrow about the vertical axis so that it points, on
// the ground, towards a target position, closing a share of the remaining
// turn each frame (frame time x rotateSpeed, at most all of it). The
// component sits on the arrow's pivot; the arrow's picture is the sprite on
// the pivot's first child. While the target is the zero vector there is no
// target and the picture is hidden; a target within 0.01 world units of the
// pivot across the ground (only x and z count) shows the picture and keeps
// the arrow's turn. The turn is worked out in the pivot's parent's space, so
// the arrow points right under a turned parent (a marker that faces its way).
#pragma once

#include "engine/core/component.h"
#include "engine/math/vector3.h"

namespace game {

class ArrowLookAtTarget : public engine::Component {
 public:
  engine::Vector3 _position;  // world position of the target; zero: none
  float rotateSpeed = 10;

  void Update() override;
};

}  // namespace game
