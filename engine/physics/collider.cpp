/*
 * Keeps a collider's place in the physics lists matched to its enabled state, and intersects rays
 * with its current world shape. The registered_ flag makes enabling and disabling idempotent, and
 * lets the destructor leave the lists if OnDisable has not done so.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/physics/physics.h"

namespace engine {

Collider::~Collider() {
  if (registered_) Physics::Unregister(*this);
}

void Collider::OnEnable() {
  if (registered_) return;
  registered_ = true;
  Physics::Register(*this);
}

void Collider::OnDisable() {
  if (!registered_) return;
  registered_ = false;
  Physics::Unregister(*this);
}

std::optional<float> Collider::IntersectRay(const Ray& ray, Vector3* normal) const {
  const WorldShape shape = worldShape();
  const Vector3 toOrigin = ray.origin() - shape.center;
  if (shape.kind == WorldShape::Kind::Sphere) {
    const float c = toOrigin.sqrMagnitude() - shape.radius * shape.radius;
    // Starting on the surface (c = 0) counts as inside.
    if (c <= 0) return std::nullopt;  // starts inside
    const float b = Vector3::Dot(toOrigin, ray.direction());
    const float disc = b * b - c;
    // With the origin outside, b > 0 means the ray points away from the centre.
    if (b > 0 || disc < 0) return std::nullopt;
    const float t = -b - std::sqrt(disc);
    if (normal) *normal = (ray.GetPoint(t) - shape.center).normalized();
    return t;
  }
  // Slab test: the ray is inside the box where its intervals on all three axes overlap. With o =
  // -5, d = 1 and h = 1, that axis spans 4 to 6.
  float tEnter = -std::numeric_limits<float>::infinity();
  float tExit = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    const float o = Vector3::Dot(toOrigin, shape.axes[i]);
    const float d = Vector3::Dot(ray.direction(), shape.axes[i]);
    const float h = shape.halfExtents[i];
    if (o < -h || o > h) inside = false;
    // Parallel to this pair of faces, so the axis either rules out a hit or sets no limit.
    if (std::fabs(d) < 1e-9f) {
      if (o < -h || o > h) return std::nullopt;
      continue;
    }
    float t0 = (-h - o) / d;
    float t1 = (h - o) / d;
    float sign = -1;  // entering through the face on the negative side
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1;
    }
    if (t0 > tEnter) {
      tEnter = t0;
      enterAxis = i;
      enterSign = sign;
    }
    tExit = std::min(tExit, t1);
    if (tEnter > tExit) return std::nullopt;
  }
  if (inside || tEnter < 0 || enterAxis < 0) return std::nullopt;
  if (normal) *normal = shape.axes[enterAxis] * enterSign;
  return tEnter;
}

}  // namespace engine
