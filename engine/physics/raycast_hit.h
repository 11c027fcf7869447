// What a physics ray cast hit: the collider, its transform, the point where
// the ray entered it, the surface normal there and the distance along the ray.
#pragma once

#include "engine/math/vector3.h"

namespace engine {

class Collider;
class Transform;

struct RaycastHit {
  Collider* collider = nullptr;
  Transform* transform = nullptr;
  Vector3 point;
  Vector3 normal;
  float distance = 0;
};

}  // namespace engine
