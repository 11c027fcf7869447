/*
 * Answers containment, overlap and ray queries from the min and max corners, which are rebuilt
 * from centre and extents on each call. Encapsulate grows the corners and writes them back through
 * SetMinMax. Extents must not be negative, since std::clamp and the comparisons need min <= max.
 */
#include "engine/math/bounds.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

bool Bounds::Contains(const Vector3& p) const {
  Vector3 lo = min(), hi = max();
  return p.x >= lo.x && p.x <= hi.x && p.y >= lo.y && p.y <= hi.y && p.z >= lo.z && p.z <= hi.z;
}

bool Bounds::Intersects(const Bounds& o) const {
  Vector3 a0 = min(), a1 = max(), b0 = o.min(), b1 = o.max();
  return a0.x <= b1.x && a1.x >= b0.x && a0.y <= b1.y && a1.y >= b0.y && a0.z <= b1.z &&
         a1.z >= b0.z;
}

// A zero-size box still counts as a point at its centre, so that point stays inside the result.
void Bounds::Encapsulate(const Vector3& p) {
  SetMinMax(Vector3::Min(min(), p), Vector3::Max(max(), p));
}

void Bounds::Encapsulate(const Bounds& other) {
  SetMinMax(Vector3::Min(min(), other.min()), Vector3::Max(max(), other.max()));
}

Vector3 Bounds::ClosestPoint(const Vector3& p) const {
  Vector3 lo = min(), hi = max();
  return {std::clamp(p.x, lo.x, hi.x), std::clamp(p.y, lo.y, hi.y), std::clamp(p.z, lo.z, hi.z)};
}

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  Vector3 lo = min(), hi = max();
  float t_near = -std::numeric_limits<float>::infinity();
  float t_far = std::numeric_limits<float>::infinity();
  for (int axis = 0; axis < 3; ++axis) {
    float o = ray.origin()[axis], d = ray.direction()[axis];
    // A ray parallel to this pair of faces never crosses them, so it can hit only if its origin
    // lies between them.
    if (std::fabs(d) < 1e-12f) {
      if (o < lo[axis] || o > hi[axis]) return false;
      continue;
    }
    float t0 = (lo[axis] - o) / d, t1 = (hi[axis] - o) / d;
    // A negative direction meets the high face first: for faces 1 and 2, origin 5 and d = -1, the
    // values 4 and 3 become 3 and 4.
    if (t0 > t1) std::swap(t0, t1);
    t_near = std::max(t_near, t0);
    t_far = std::min(t_far, t1);
    if (t_near > t_far) return false;
  }
  if (t_far < 0) return false;
  distance = std::max(t_near, 0.0f);
  return true;
}

}  // namespace engine
