// A sphere collider: `radius` in the object's local space around `center`.
// A scaled object scales the radius by its largest scale factor.
#pragma once

#include "engine/physics/collider.h"

namespace engine {

class SphereCollider : public Collider {
 public:
  float radius = 0.5f;

  WorldShape worldShape() const override;
};

}  // namespace engine
