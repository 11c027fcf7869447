// A 3D vector of floats: world positions, directions, scales. The world is
// left-handed with +y up and +z forward. Equality is approximate (within
// 1e-5). A Vector2 widens to a Vector3 with z = 0; the other way is explicit.
#pragma once

#include <cmath>

#include "engine/math/mathf.h"
#include "engine/math/vector2.h"

namespace engine {

// Value type behind the collider shapes and ray tests, built in the same way as Vector2 with Cross
// and the projections added. Most helpers reduce to Dot and sqrMagnitude: Project divides by a
// squared length, ProjectOnPlane subtracts what Project returns, and SignedAngle puts a sign from
// Cross on the result of Angle. Inputs too short to give a direction produce zero instead of a
// division by zero in normalized, Project and Angle. The operators are free functions, so a
// Vector2 can widen on either side when the other operand is a Vector3.
struct Vector3 {
  float x = 0;
  float y = 0;
  float z = 0;

  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: widening like the engine's
  // Drops z; being explicit, it cannot happen by accident in an assignment or a call.
  explicit constexpr operator Vector2() const { return {x, y}; }

  static const Vector3 zero, one, up, down, left, right, forward, back;

  float sqrMagnitude() const { return x * x + y * y + z * z; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Zero for vectors too short to have a direction.
  Vector3 normalized() const {
    float m = magnitude();
    return m > 1e-5f ? Vector3(x / m, y / m, z / m) : Vector3();
  }
  void Normalize() { *this = normalized(); }

  // 0 is x, 1 is y and any other index gives z. This lets box code loop over the axes.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  static float Dot(const Vector3& a, const Vector3& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  static Vector3 Cross(const Vector3& a, const Vector3& b) {
    // The order of operands matters, as swapping them negates the result. Cross(right, up) is (0,
    // 0, 1), which is forward.
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static float Distance(const Vector3& a, const Vector3& b) {
    return Vector3(a.x - b.x, a.y - b.y, a.z - b.z).magnitude();
  }
  static Vector3 Scale(const Vector3& a, const Vector3& b) {
    return {a.x * b.x, a.y * b.y, a.z * b.z};
  }
  static Vector3 LerpUnclamped(const Vector3& a, const Vector3& b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t};
  }
  static Vector3 Lerp(const Vector3& a, const Vector3& b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector3 MoveTowards(const Vector3& current, const Vector3& target, float max_delta) {
    Vector3 d(target.x - current.x, target.y - current.y, target.z - current.z);
    float m = d.magnitude();
    // Within reach the target itself is returned, so repeated calls end exactly on it rather than
    // swinging around it. The zero test guards the division below when max_delta is negative.
    if (m <= max_delta || m == 0.0f) return target;
    float k = max_delta / m;
    return {current.x + d.x * k, current.y + d.y * k, current.z + d.z * k};
  }
  static Vector3 Min(const Vector3& a, const Vector3& b) {
    // fmin and fmax return the other operand when one is NaN, so a NaN component is dropped if its
    // partner is a number.
    return {std::fmin(a.x, b.x), std::fmin(a.y, b.y), std::fmin(a.z, b.z)};
  }
  static Vector3 Max(const Vector3& a, const Vector3& b) {
    return {std::fmax(a.x, b.x), std::fmax(a.y, b.y), std::fmax(a.z, b.z)};
  }
  static Vector3 ClampMagnitude(const Vector3& v, float max_length) {
    float sq = v.sqrMagnitude();
    // Short vectors come back unchanged without a square root. For (3, 4, 0) and a max_length of
    // 2, 25 > 4, so k = 2 / 5 and the result is (1.2, 1.6, 0).
    if (sq <= max_length * max_length) return v;
    float k = max_length / std::sqrt(sq);
    return {v.x * k, v.y * k, v.z * k};
  }
  static Vector3 Project(const Vector3& v, const Vector3& on_normal) {
    float sq = on_normal.sqrMagnitude();
    if (sq < 1e-15f) return {};
    // Dividing by the squared length means on_normal need not be a unit vector. Projecting (2, 3,
    // 0) on (0, 2, 0) gives k = 6 / 4 = 1.5 and the result (0, 3, 0).
    float k = Dot(v, on_normal) / sq;
    return {on_normal.x * k, on_normal.y * k, on_normal.z * k};
  }
  static Vector3 ProjectOnPlane(const Vector3& v, const Vector3& plane_normal) {
    // For a normal too short to use, Project returns zero and v comes back unchanged.
    Vector3 p = Project(v, plane_normal);
    return {v.x - p.x, v.y - p.y, v.z - p.z};
  }
  static Vector3 Reflect(const Vector3& direction, const Vector3& normal) {
    // Unlike Project, this does not divide by the normal's length, so the normal must be a unit
    // vector.
    float k = -2.0f * Dot(normal, direction);
    return {k * normal.x + direction.x, k * normal.y + direction.y, k * normal.z + direction.z};
  }
  // The unsigned angle in degrees, 0 when either vector is too short.
  static float Angle(const Vector3& from, const Vector3& to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Keeps a rounded cosine inside the domain of acos, which returns NaN outside -1 to 1.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  // The angle from from to to, signed by the side of axis the turn is on.
  static float SignedAngle(const Vector3& from, const Vector3& to, const Vector3& axis) {
    // The size is the full angle between the vectors, not one measured in the plane across axis;
    // axis gives only the sign. From right to up around forward is +90, around back -90.
    return Angle(from, to) * Mathf::Sign(Dot(axis, Cross(from, to)));
  }
};

inline constexpr Vector3 Vector3::zero{0, 0, 0};
inline constexpr Vector3 Vector3::one{1, 1, 1};
inline constexpr Vector3 Vector3::up{0, 1, 0};
inline constexpr Vector3 Vector3::down{0, -1, 0};
inline constexpr Vector3 Vector3::left{-1, 0, 0};
inline constexpr Vector3 Vector3::right{1, 0, 0};
inline constexpr Vector3 Vector3::forward{0, 0, 1};
inline constexpr Vector3 Vector3::back{0, 0, -1};

inline Vector3 operator+(const Vector3& a, const Vector3& b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline Vector3 operator-(const Vector3& a, const Vector3& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline Vector3 operator-(const Vector3& a) {
  return {-a.x, -a.y, -a.z};
}
inline Vector3 operator*(const Vector3& a, float k) {
  return {a.x * k, a.y * k, a.z * k};
}
inline Vector3 operator*(float k, const Vector3& a) {
  return {a.x * k, a.y * k, a.z * k};
}
inline Vector3 operator/(const Vector3& a, float k) {
  return {a.x / k, a.y / k, a.z / k};
}
inline Vector3& operator+=(Vector3& a, const Vector3& b) {
  return a = a + b;
}
inline Vector3& operator-=(Vector3& a, const Vector3& b) {
  return a = a - b;
}
inline Vector3& operator*=(Vector3& a, float k) {
  return a = a * k;
}
inline Vector3& operator/=(Vector3& a, float k) {
  return a = a / k;
}
// Compares the squared distance with the square of 1e-5. The tolerance is absolute, so it does not
// grow with the size of the coordinates.
inline bool operator==(const Vector3& a, const Vector3& b) {
  return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool operator!=(const Vector3& a, const Vector3& b) {
  return !(a == b);
}

}  // namespace engine
