// The base of the box and sphere colliders: a volume on its object that
// physics ray casts hit and that reports trigger contacts. A collider takes
// part while its object is active and it is enabled: it registers with the
// physics step in OnEnable and leaves in OnDisable (which also runs when its
// object is destroyed), and its contact pairs then vanish without an exit.
#pragma once

#include <optional>

#include "engine/core/component.h"
#include "engine/core/not_copied.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

// A collider's volume in world space: a box (possibly rotated) or a sphere.
struct WorldShape {
  enum class Kind { Box, Sphere } kind = Kind::Box;
  Vector3 center;
  Vector3 axes[3] = {Vector3::right, Vector3::up, Vector3::forward};  // unit, boxes only
  Vector3 halfExtents;                                                // boxes only
  float radius = 0;                                                   // spheres only
};

class Collider : public Component {
 public:
  Collider() = default;
  ~Collider() override;

  // A trigger reports contacts and is hit by rays, but does not block.
  bool isTrigger = false;
  // In the object's local space.
  Vector3 center;

  virtual WorldShape worldShape() const = 0;

  // Distance along the ray to where it enters this volume, with the surface
  // normal there; none when it misses, when the volume lies behind the ray,
  // or when the ray starts inside the volume.
  std::optional<float> IntersectRay(const Ray& ray, Vector3* normal = nullptr) const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  // A copy is not registered until it is enabled in its own right.
  NotCopied<bool> registered_;
};

}  // namespace engine
