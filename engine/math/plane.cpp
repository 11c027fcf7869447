/*
 * Intersects a ray with a plane by solving Dot(normal, origin + enter * direction) + distance = 0
 * for enter.
 */
#include "engine/math/plane.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

bool Plane::Raycast(const Ray& ray, float& enter) const {
  float along = Vector3::Dot(ray.direction(), normal_);
  float to_plane = -Vector3::Dot(ray.origin(), normal_) - distance_;
  if (std::fabs(along) < 1e-7f) {
    enter = 0.0f;
    return false;
  }
  enter = to_plane / along;
  // A ray starting on the plane gives 0 and so counts as a miss.
  return enter > 0.0f;
}

}  // namespace engine
