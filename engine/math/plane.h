// An infinite plane: the points p with Dot(normal, p) + distance == 0. The
// normal is kept normalised; the side it points to is the positive side.
#pragma once

#include "engine/math/ray.h"
#include "engine/math/vector3.h"

namespace engine {

class Plane {
 public:
  Plane() : normal_(Vector3::up) {}
  Plane(const Vector3& normal, float distance)
      : normal_(normal.normalized()), distance_(distance) {}
  Plane(const Vector3& normal, const Vector3& point)
      : normal_(normal.normalized()), distance_(-Vector3::Dot(normal_, point)) {}
  // The plane through three points, facing the side from which they run
  // clockwise (the engine's left-handed rule).
  Plane(const Vector3& a, const Vector3& b, const Vector3& c)
      : normal_(Vector3::Cross(b - a, c - a).normalized()), distance_(-Vector3::Dot(normal_, a)) {}

  const Vector3& normal() const { return normal_; }
  float distance() const { return distance_; }

  float GetDistanceToPoint(const Vector3& p) const { return Vector3::Dot(normal_, p) + distance_; }
  bool GetSide(const Vector3& p) const { return GetDistanceToPoint(p) > 0.0f; }
  Vector3 ClosestPointOnPlane(const Vector3& p) const {
    return p - normal_ * GetDistanceToPoint(p);
  }

  // Where the ray meets the plane: enter is the distance along the ray. False
  // for a ray parallel to the plane (enter 0) or one that meets it behind its
  // origin (enter negative).
  bool Raycast(const Ray& ray, float& enter) const;

 private:
  Vector3 normal_;
  float distance_ = 0;
};

}  // namespace engine
