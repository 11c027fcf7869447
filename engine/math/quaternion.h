// A rotation as a unit quaternion. Euler angles are in degrees: pitch x about
// the right axis, yaw y about the up axis, roll z about the forward axis,
// applied roll first, then pitch, then yaw (q = yaw * pitch * roll), so
// Euler(0, 90, 0) turns forward into right and Euler(90, 0, 0) looks down.
// A default-constructed Quaternion is the identity. Two quaternions are equal
// when they are the same rotation (q and -q included), within 1e-6 of dot.
#pragma once

#include "engine/math/vector3.h"

namespace engine {

struct Quaternion {
  float x = 0;
  float y = 0;
  float z = 0;
  float w = 1;

  constexpr Quaternion() = default;
  constexpr Quaternion(float x_, float y_, float z_, float w_) : x(x_), y(y_), z(z_), w(w_) {}

  static const Quaternion identity;

  static Quaternion Euler(float x, float y, float z);
  static Quaternion Euler(const Vector3& degrees) { return Euler(degrees.x, degrees.y, degrees.z); }
  // Each angle in [0, 360); at straight up or down (pitch 90 or 270) the roll
  // is folded into the yaw and reads 0.
  Vector3 eulerAngles() const;

  static Quaternion AngleAxis(float degrees, const Vector3& axis);
  void ToAngleAxis(float& degrees, Vector3& axis) const;
  // The rotation whose forward is forward and whose up is as close to up as
  // it can be. A zero forward gives the identity; a forward parallel to up
  // gives the shortest turn from the world forward.
  static Quaternion LookRotation(const Vector3& forward, const Vector3& up = Vector3::up);
  // The shortest rotation taking from onto to.
  static Quaternion FromToRotation(const Vector3& from, const Vector3& to);

  static float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // The angle in degrees of the rotation taking a onto b, in [0, 180].
  static float Angle(const Quaternion& a, const Quaternion& b);
  static Quaternion Inverse(const Quaternion& q);
  // Spherical interpolation along the shorter arc; t clamped to [0, 1].
  static Quaternion Slerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  // Normalised linear interpolation along the shorter arc; t clamped to [0, 1].
  static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion LerpUnclamped(const Quaternion& a, const Quaternion& b, float t);
  static Quaternion RotateTowards(const Quaternion& from, const Quaternion& to, float max_degrees);
  static Quaternion Normalize(const Quaternion& q);
  Quaternion normalized() const { return Normalize(*this); }
};

inline constexpr Quaternion Quaternion::identity{0, 0, 0, 1};

// a * b applies b first, then a.
Quaternion operator*(const Quaternion& a, const Quaternion& b);
Vector3 operator*(const Quaternion& q, const Vector3& v);
bool operator==(const Quaternion& a, const Quaternion& b);
inline bool operator!=(const Quaternion& a, const Quaternion& b) {
  return !(a == b);
}

}  // namespace engine
