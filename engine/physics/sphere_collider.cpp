/*
 * Builds a world-space sphere from the local centre and radius.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/transform.h"

namespace engine {

WorldShape SphereCollider::worldShape() const {
  const Transform& t = transform();
  const Vector3 scale = t.lossyScale();
  WorldShape shape;
  shape.kind = WorldShape::Kind::Sphere;
  shape.center = t.TransformPoint(center);
  // The largest scale factor keeps it a sphere: radius 0.5 with scale (1, -3, 2) gives 1.5.
  shape.radius =
      std::fabs(radius) * std::max({std::fabs(scale.x), std::fabs(scale.y), std::fabs(scale.z)});
  return shape;
}

}  // namespace engine
