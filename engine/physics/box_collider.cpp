/*
 * Turns the local box into a world-space oriented box, with rotation in the unit axes and scale
 * only in the half extents.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

#include "engine/core/transform.h"

namespace engine {

WorldShape BoxCollider::worldShape() const {
  const Transform& t = transform();
  const Quaternion rotation = t.rotation();
  const Vector3 scale = t.lossyScale();
  WorldShape shape;
  shape.kind = WorldShape::Kind::Box;
  shape.center = t.TransformPoint(center);
  shape.axes[0] = rotation * Vector3::right;
  shape.axes[1] = rotation * Vector3::up;
  shape.axes[2] = rotation * Vector3::forward;
  // A mirrored object has a negative scale; fabs keeps the extents valid as clamp bounds.
  shape.halfExtents = Vector3(std::fabs(size.x * scale.x), std::fabs(size.y * scale.y),
                              std::fabs(size.z * scale.z)) *
                      0.5f;
  return shape;
}

}  // namespace engine
