// A 4D vector of floats: homogeneous points for the projection matrices and
// packed shader-like parameters. Equality is approximate (within 1e-5).
#pragma once

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector3.h"

namespace engine {

// Four-component counterpart of Vector3, in which w takes part in each sum, length, dot product
// and comparison like the other components. Nothing here treats w as a homogeneous divisor, so a
// caller that wants a projected point has to divide by w itself. A Vector3 converts implicitly
// with w = 0, while the way back is explicit because it loses w.
struct Vector4 {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 0;

  constexpr Vector4() = default;
  constexpr Vector4(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}
  // A direction (w = 0); pass w = 1 for a point.
  constexpr Vector4(const Vector3& v, float w_ = 0) : x(v.x), y(v.y), z(v.z), w(w_) {}  // NOLINT
  // Copies x, y and z without dividing by w. (2, 4, 6, 2) becomes (2, 4, 6); dividing the vector
  // by its w first gives (1, 2, 3).
  explicit constexpr operator Vector3() const { return {x, y, z}; }

  static const Vector4 zero, one;

  float sqrMagnitude() const { return x * x + y * y + z * z + w * w; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  Vector4 normalized() const {
    float m = magnitude();
    // The length includes w, so normalising a point with w = 1 changes its w as well.
    return m > 1e-5f ? Vector4(x / m, y / m, z / m, w / m) : Vector4();
  }

  // Indexes 0 to 2 are x, y and z; any other index gives w.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : (i == 2 ? z : w)); }

  static float Dot(const Vector4& a, const Vector4& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  static Vector4 LerpUnclamped(const Vector4& a, const Vector4& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t,
            a.w + (b.w - a.w) * t};
  }
  static Vector4 Lerp(const Vector4& a, const Vector4& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
};

inline constexpr Vector4 Vector4::zero{0, 0, 0, 0};
inline constexpr Vector4 Vector4::one{1, 1, 1, 1};

inline Vector4 operator+(const Vector4& a, const Vector4& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w};
}
// Subtracting two points with w = 1 leaves w = 0, which is a direction.
inline Vector4 operator-(const Vector4& a, const Vector4& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w};
}
inline Vector4 operator-(const Vector4& a) {
  return {-a.x, -a.y, -a.z, -a.w};
}
inline Vector4 operator*(const Vector4& a, float k) {
  return {a.x * k, a.y * k, a.z * k, a.w * k};
}
inline Vector4 operator*(float k, const Vector4& a) {
  return a * k;
}
inline Vector4 operator/(const Vector4& a, float k) {
  return {a.x / k, a.y / k, a.z / k, a.w / k};
}
// w counts towards the distance, so a point never equals the direction with the same x, y and z.
inline bool operator==(const Vector4& a, const Vector4& b) {
  return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool operator!=(const Vector4& a, const Vector4& b) {
  return !(a == b);
}

}  // namespace engine
