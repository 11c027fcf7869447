// An axis-aligned box from its centre and half-size (extents). Contains and
// Intersects count the faces as inside.
#pragma once

#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

struct Bounds {
  Vector3 center;
  Vector3 extents;

  Bounds() = default;
  Bounds(const Vector3& center_, const Vector3& size) : center(center_), extents(size * 0.5f) {}

  Vector3 size() const { return extents * 2.0f; }
  Vector3 min() const { return center - extents; }
  Vector3 max() const { return center + extents; }
  void SetMinMax(const Vector3& min, const Vector3& max) {
    extents = (max - min) * 0.5f;
    center = min + extents;
  }

  bool Contains(const Vector3& p) const;
  bool Intersects(const Bounds& other) const;
  // Grows the box to take in p (or the other box).
  void Encapsulate(const Vector3& p);
  void Encapsulate(const Bounds& other);
  void Expand(float amount) { extents += Vector3::one * (amount * 0.5f); }
  Vector3 ClosestPoint(const Vector3& p) const;
  float SqrDistance(const Vector3& p) const { return (ClosestPoint(p) - p).sqrMagnitude(); }
  // Slab test. distance is where the ray enters the box, 0 when its origin
  // is inside; false when the ray misses or the box is behind it.
  bool IntersectRay(const Ray& ray, float& distance) const;
  bool IntersectRay(const Ray& ray) const {
    float d;
    return IntersectRay(ray, d);
  }
};

inline bool operator==(const Bounds& a, const Bounds& b) {
  return a.center == b.center && a.extents == b.extents;
}
inline bool operator!=(const Bounds& a, const Bounds& b) {
  return !(a == b);
}

}  // namespace engine
