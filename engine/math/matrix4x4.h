// A 4x4 float matrix for transforms and projections, stored column by
// column; m(row, col) reads an element. Points are columns: M * p.
// Projections follow the OpenGL rule: in view space the camera looks down -z
// and clip-space depth runs from -1 (near) to 1 (far). The world is
// left-handed (+z forward), so a camera's view matrix is
// Scale(1, 1, -1) * its local-to-world matrix inverted.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"

namespace engine {

struct Matrix4x4 {
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};  // identity

  float& operator()(int row, int col) { return m[col * 4 + row]; }
  float operator()(int row, int col) const { return m[col * 4 + row]; }

  static const Matrix4x4 identity;
  static Matrix4x4 Zero();

  static Matrix4x4 Translate(const Vector3& t);
  static Matrix4x4 Rotate(const Quaternion& q);
  static Matrix4x4 Scale(const Vector3& s);
  // Translation * rotation * scale: scales, then rotates, then moves.
  static Matrix4x4 TRS(const Vector3& t, const Quaternion& q, const Vector3& s);
  // Vertical field of view in degrees.
  static Matrix4x4 Perspective(float fov_degrees, float aspect, float z_near, float z_far);
  static Matrix4x4 Ortho(float left, float right, float bottom, float top, float z_near,
                         float z_far);
  // The placement (local-to-world) of an object at from whose forward points
  // at to, with its up as close to up as it can be.
  static Matrix4x4 LookAt(const Vector3& from, const Vector3& to, const Vector3& up);

  Vector4 GetColumn(int i) const { return {m[i * 4], m[i * 4 + 1], m[i * 4 + 2], m[i * 4 + 3]}; }
  Vector4 GetRow(int i) const { return {m[i], m[4 + i], m[8 + i], m[12 + i]}; }
  void SetColumn(int i, const Vector4& v);
  void SetRow(int i, const Vector4& v);

  // The full projective transform, divided by w.
  Vector3 MultiplyPoint(const Vector3& p) const;
  // Affine transforms only: ignores the bottom row.
  Vector3 MultiplyPoint3x4(const Vector3& p) const;
  // A direction: rotation and scale, no translation.
  Vector3 MultiplyVector(const Vector3& v) const;

  float determinant() const;
  // The zero matrix when this one cannot be inverted.
  Matrix4x4 inverse() const;
  Matrix4x4 transpose() const;

  // For a TRS matrix: its parts.
  Vector3 GetPosition() const { return {m[12], m[13], m[14]}; }
  Quaternion rotation() const;
  Vector3 lossyScale() const;
};

inline const Matrix4x4 Matrix4x4::identity{};

Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b);
Vector4 operator*(const Matrix4x4& a, const Vector4& v);
bool operator==(const Matrix4x4& a, const Matrix4x4& b);  // exact, element by element
inline bool operator!=(const Matrix4x4& a, const Matrix4x4& b) {
  return !(a == b);
}

}  // namespace engine
