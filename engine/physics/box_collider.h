// A box collider: `size` in the object's local space around `center`. Its
// world volume follows the object's rotation and scale, so a rotated box is
// an oriented box in contact tests and ray casts.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class BoxCollider : public Collider {
 public:
  Vector3 size = Vector3(1, 1, 1);

  WorldShape worldShape() const override;
};

}  // namespace engine
