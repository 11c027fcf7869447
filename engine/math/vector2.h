// A 2D vector of floats: screen positions, UI sizes, touch deltas. Equality
// is approximate (within 1e-5), as game code compares positions after
// arithmetic.
#pragma once

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

// Small value type whose helpers return new vectors and leave their arguments alone; only
// Normalize, the non-const index operator and the compound assignments write in place. Lengths all
// come from sqrMagnitude, and ClampMagnitude and operator== compare squares so that no root is
// taken unless it is needed. The named constants are only declared inside the struct and get their
// values after it, because a constexpr object needs its type to be complete.
struct Vector2 {
  float x = 0;
  float y = 0;

  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}

  static const Vector2 zero, one, up, down, left, right;

  float sqrMagnitude() const { return x * x + y * y; }
  float magnitude() const { return std::sqrt(sqrMagnitude()); }
  // Zero for vectors too short to have a direction.
  Vector2 normalized() const {
    float m = magnitude();
    // The cutoff also keeps a zero length out of the division. A NaN length fails the comparison
    // too and gives zero.
    return m > 1e-5f ? Vector2(x / m, y / m) : Vector2();
  }
  void Normalize() { *this = normalized(); }

  // Index 0 is x and any other index gives y, without a range check.
  float& operator[](int i) { return i == 0 ? x : y; }
  float operator[](int i) const { return i == 0 ? x : y; }

  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return Vector2(a.x - b.x, a.y - b.y).magnitude(); }
  static Vector2 Scale(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
  static Vector2 LerpUnclamped(Vector2 a, Vector2 b, float t) {
    return {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
  }
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) {
    return LerpUnclamped(a, b, Mathf::Clamp01(t));
  }
  static Vector2 MoveTowards(Vector2 current, Vector2 target, float max_delta) {
    Vector2 d(target.x - current.x, target.y - current.y);
    float m = d.magnitude();
    // Returning target itself makes the arrival exact, and the m == 0 test keeps a negative
    // max_delta from dividing by zero. From (0, 0) to (3, 4) with max_delta 2, m is 5 and the
    // result is (1.2, 1.6).
    if (m <= max_delta || m == 0.0f) return target;
    return {current.x + d.x / m * max_delta, current.y + d.y / m * max_delta};
  }
  static Vector2 Min(Vector2 a, Vector2 b) { return {std::fmin(a.x, b.x), std::fmin(a.y, b.y)}; }
  static Vector2 Max(Vector2 a, Vector2 b) { return {std::fmax(a.x, b.x), std::fmax(a.y, b.y)}; }
  static Vector2 ClampMagnitude(Vector2 v, float max_length) {
    float sq = v.sqrMagnitude();
    if (sq <= max_length * max_length) return v;
    float k = max_length / std::sqrt(sq);
    return {v.x * k, v.y * k};
  }
  // The unsigned angle in degrees, 0 when either vector is too short.
  static float Angle(Vector2 from, Vector2 to) {
    float denom = std::sqrt(from.sqrMagnitude() * to.sqrMagnitude());
    if (denom < 1e-15f) return 0.0f;
    // Rounding can push the cosine of nearly parallel vectors just past 1, where acos would return
    // NaN, hence the clamp.
    return std::acos(Mathf::Clamp(Dot(from, to) / denom, -1.0f, 1.0f)) * Mathf::Rad2Deg;
  }
  // Positive when to is counter-clockwise from from.
  static float SignedAngle(Vector2 from, Vector2 to) {
    // The 2D cross product: from right (1, 0) to up (0, 1) it is 1, so the angle is +90.
    float sign = Mathf::Sign(from.x * to.y - from.y * to.x);
    return Angle(from, to) * sign;
  }
  static Vector2 Perpendicular(Vector2 v) { return {-v.y, v.x}; }
  static Vector2 Reflect(Vector2 direction, Vector2 normal) {
    // Needs a unit normal. Direction (1, -1) on normal (0, 1) gives k = 2 and the result (1, 1).
    float k = -2.0f * Dot(normal, direction);
    return {k * normal.x + direction.x, k * normal.y + direction.y};
  }
};

inline constexpr Vector2 Vector2::zero{0, 0};
inline constexpr Vector2 Vector2::one{1, 1};
inline constexpr Vector2 Vector2::up{0, 1};
inline constexpr Vector2 Vector2::down{0, -1};
inline constexpr Vector2 Vector2::left{-1, 0};
inline constexpr Vector2 Vector2::right{1, 0};

inline Vector2 operator+(Vector2 a, Vector2 b) {
  return {a.x + b.x, a.y + b.y};
}
inline Vector2 operator-(Vector2 a, Vector2 b) {
  return {a.x - b.x, a.y - b.y};
}
inline Vector2 operator-(Vector2 a) {
  return {-a.x, -a.y};
}
inline Vector2 operator*(Vector2 a, float k) {
  return {a.x * k, a.y * k};
}
inline Vector2 operator*(float k, Vector2 a) {
  return {a.x * k, a.y * k};
}
inline Vector2 operator/(Vector2 a, float k) {
  return {a.x / k, a.y / k};
}
inline Vector2& operator+=(Vector2& a, Vector2 b) {
  return a = a + b;
}
inline Vector2& operator-=(Vector2& a, Vector2 b) {
  return a = a - b;
}
inline Vector2& operator*=(Vector2& a, float k) {
  return a = a * k;
}
inline Vector2& operator/=(Vector2& a, float k) {
  return a = a / k;
}
// A distance below 1e-5, squared. It is not transitive, so it does not suit keys or hashing.
inline bool operator==(Vector2 a, Vector2 b) {
  return (a - b).sqrMagnitude() < 1e-10f;
}
inline bool operator!=(Vector2 a, Vector2 b) {
  return !(a == b);
}

}  // namespace engine
