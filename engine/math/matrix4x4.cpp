/*
 * Builds, combines, applies and inverts 4x4 transforms by direct arithmetic on the column-major
 * array m, in which m[12] to m[14] hold the translation. Translate, Rotate, Scale and Ortho start
 * from a default-constructed matrix, the identity, and overwrite just the elements they need.
 * determinant and inverse share one cofactor routine, while rotation and lossyScale read a TRS
 * matrix back into parts through its columns.
 */
#include "engine/math/matrix4x4.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

Matrix4x4 Matrix4x4::Zero() {
  Matrix4x4 r;
  for (float& e : r.m) e = 0;
  return r;
}

Matrix4x4 Matrix4x4::Translate(const Vector3& t) {
  Matrix4x4 r;
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

// Writes the three rotated axes as columns. Nothing here divides by the length of q, so q must be
// normalised. A 90 degree turn about y, (0, 0.7071, 0, 0.7071), gives yy = 1 and wy = 1, so column
// 2 becomes (1, 0, 0): forward turns into right.
Matrix4x4 Matrix4x4::Rotate(const Quaternion& q) {
  float x2 = q.x * 2, y2 = q.y * 2, z2 = q.z * 2;
  float xx = q.x * x2, yy = q.y * y2, zz = q.z * z2;
  float xy = q.x * y2, xz = q.x * z2, yz = q.y * z2;
  float wx = q.w * x2, wy = q.w * y2, wz = q.w * z2;
  Matrix4x4 r;
  r(0, 0) = 1 - (yy + zz);
  r(1, 0) = xy + wz;
  r(2, 0) = xz - wy;
  r(0, 1) = xy - wz;
  r(1, 1) = 1 - (xx + zz);
  r(2, 1) = yz + wx;
  r(0, 2) = xz + wy;
  r(1, 2) = yz - wx;
  r(2, 2) = 1 - (xx + yy);
  return r;
}

Matrix4x4 Matrix4x4::Scale(const Vector3& s) {
  Matrix4x4 r;
  r.m[0] = s.x;
  r.m[5] = s.y;
  r.m[10] = s.z;
  return r;
}

Matrix4x4 Matrix4x4::TRS(const Vector3& t, const Quaternion& q, const Vector3& s) {
  Matrix4x4 r = Rotate(q);
  // Scaling on the right of a rotation multiplies each column by one component, and translating on
  // the left fills just the last column, so no matrix product is needed.
  for (int row = 0; row < 3; ++row) {
    r(row, 0) *= s.x;
    r(row, 1) *= s.y;
    r(row, 2) *= s.z;
  }
  r.m[12] = t.x;
  r.m[13] = t.y;
  r.m[14] = t.z;
  return r;
}

Matrix4x4 Matrix4x4::Perspective(float fov_degrees, float aspect, float z_near, float z_far) {
  float f = 1.0f / std::tan(fov_degrees * Mathf::Deg2Rad * 0.5f);
  // The bottom-right element must be 0 here, hence the start from zero. With r(3, 2) = -1 the clip
  // w becomes -z, the distance in front of the camera. For z_near 1 and z_far 3, r(2, 2) = -2 and
  // r(2, 3) = -3, so z = -1 gives (2 - 3) / 1 = -1 and z = -3 gives (6 - 3) / 3 = 1.
  Matrix4x4 r = Zero();
  r(0, 0) = f / aspect;
  r(1, 1) = f;
  r(2, 2) = (z_far + z_near) / (z_near - z_far);
  r(2, 3) = 2.0f * z_far * z_near / (z_near - z_far);
  r(3, 2) = -1.0f;
  return r;
}

Matrix4x4 Matrix4x4::Ortho(float left, float right, float bottom, float top, float z_near,
                           float z_far) {
  // The identity's bottom row stays, so w is 1 and size does not change with depth. Each axis is
  // scaled to a length of 2 and shifted to centre on 0: left 0 and right 10 give 0.2 and -1, so x
  // = 10 maps to 1. The two bounds of an axis must differ.
  Matrix4x4 r;
  r(0, 0) = 2.0f / (right - left);
  r(1, 1) = 2.0f / (top - bottom);
  r(2, 2) = -2.0f / (z_far - z_near);
  r(0, 3) = -(right + left) / (right - left);
  r(1, 3) = -(top + bottom) / (top - bottom);
  r(2, 3) = -(z_far + z_near) / (z_far - z_near);
  return r;
}

Matrix4x4 Matrix4x4::LookAt(const Vector3& from, const Vector3& to, const Vector3& up) {
  return TRS(from, Quaternion::LookRotation(to - from, up), Vector3::one);
}

void Matrix4x4::SetColumn(int i, const Vector4& v) {
  m[i * 4] = v.x;
  m[i * 4 + 1] = v.y;
  m[i * 4 + 2] = v.z;
  m[i * 4 + 3] = v.w;
}

void Matrix4x4::SetRow(int i, const Vector4& v) {
  m[i] = v.x;
  m[4 + i] = v.y;
  m[8 + i] = v.z;
  m[12 + i] = v.w;
}

Vector3 Matrix4x4::MultiplyPoint(const Vector3& p) const {
  float x = m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12];
  float y = m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13];
  float z = m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14];
  float w = m[3] * p.x + m[7] * p.y + m[11] * p.z + m[15];
  // A point with w = 0 lies at infinity; it comes back as (0, 0, 0) instead of dividing by zero.
  float k = w != 0.0f ? 1.0f / w : 0.0f;
  return {x * k, y * k, z * k};
}

// Skips the division by w, so it agrees with MultiplyPoint only while the bottom row is (0, 0, 0,
// 1).
Vector3 Matrix4x4::MultiplyPoint3x4(const Vector3& p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12],
          m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Treats v as having w = 0, which drops the translation. Under non-uniform scale a surface normal
// does not stay perpendicular this way; that takes the inverse transpose.
Vector3 Matrix4x4::MultiplyVector(const Vector3& v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

namespace {

// Cofactor expansion in double; returns the determinant.
double Adjugate(const float* a, double* inv) {
  // Each entry is a signed 3x3 minor, already transposed, so dividing inv by the determinant gives
  // the inverse directly. The first factor is widened so that whole products, and the differences
  // in which they cancel, are worked out in double.
  inv[0] = double(a[5]) * a[10] * a[15] - double(a[5]) * a[11] * a[14] -
           double(a[9]) * a[6] * a[15] + double(a[9]) * a[7] * a[14] +
           double(a[13]) * a[6] * a[11] - double(a[13]) * a[7] * a[10];
  inv[4] = -double(a[4]) * a[10] * a[15] + double(a[4]) * a[11] * a[14] +
           double(a[8]) * a[6] * a[15] - double(a[8]) * a[7] * a[14] -
           double(a[12]) * a[6] * a[11] + double(a[12]) * a[7] * a[10];
  inv[8] = double(a[4]) * a[9] * a[15] - double(a[4]) * a[11] * a[13] -
           double(a[8]) * a[5] * a[15] + double(a[8]) * a[7] * a[13] +
           double(a[12]) * a[5] * a[11] - double(a[12]) * a[7] * a[9];
  inv[12] = -double(a[4]) * a[9] * a[14] + double(a[4]) * a[10] * a[13] +
            double(a[8]) * a[5] * a[14] - double(a[8]) * a[6] * a[13] -
            double(a[12]) * a[5] * a[10] + double(a[12]) * a[6] * a[9];
  inv[1] = -double(a[1]) * a[10] * a[15] + double(a[1]) * a[11] * a[14] +
           double(a[9]) * a[2] * a[15] - double(a[9]) * a[3] * a[14] -
           double(a[13]) * a[2] * a[11] + double(a[13]) * a[3] * a[10];
  inv[5] = double(a[0]) * a[10] * a[15] - double(a[0]) * a[11] * a[14] -
           double(a[8]) * a[2] * a[15] + double(a[8]) * a[3] * a[14] +
           double(a[12]) * a[2] * a[11] - double(a[12]) * a[3] * a[10];
  inv[9] = -double(a[0]) * a[9] * a[15] + double(a[0]) * a[11] * a[13] +
           double(a[8]) * a[1] * a[15] - double(a[8]) * a[3] * a[13] -
           double(a[12]) * a[1] * a[11] + double(a[12]) * a[3] * a[9];
  inv[13] = double(a[0]) * a[9] * a[14] - double(a[0]) * a[10] * a[13] -
            double(a[8]) * a[1] * a[14] + double(a[8]) * a[2] * a[13] +
            double(a[12]) * a[1] * a[10] - double(a[12]) * a[2] * a[9];
  inv[2] = double(a[1]) * a[6] * a[15] - double(a[1]) * a[7] * a[14] - double(a[5]) * a[2] * a[15] +
           double(a[5]) * a[3] * a[14] + double(a[13]) * a[2] * a[7] - double(a[13]) * a[3] * a[6];
  inv[6] = -double(a[0]) * a[6] * a[15] + double(a[0]) * a[7] * a[14] +
           double(a[4]) * a[2] * a[15] - double(a[4]) * a[3] * a[14] - double(a[12]) * a[2] * a[7] +
           double(a[12]) * a[3] * a[6];
  inv[10] = double(a[0]) * a[5] * a[15] - double(a[0]) * a[7] * a[13] -
            double(a[4]) * a[1] * a[15] + double(a[4]) * a[3] * a[13] +
            double(a[12]) * a[1] * a[7] - double(a[12]) * a[3] * a[5];
  inv[14] = -double(a[0]) * a[5] * a[14] + double(a[0]) * a[6] * a[13] +
            double(a[4]) * a[1] * a[14] - double(a[4]) * a[2] * a[13] -
            double(a[12]) * a[1] * a[6] + double(a[12]) * a[2] * a[5];
  inv[3] = -double(a[1]) * a[6] * a[11] + double(a[1]) * a[7] * a[10] +
           double(a[5]) * a[2] * a[11] - double(a[5]) * a[3] * a[10] - double(a[9]) * a[2] * a[7] +
           double(a[9]) * a[3] * a[6];
  inv[7] = double(a[0]) * a[6] * a[11] - double(a[0]) * a[7] * a[10] - double(a[4]) * a[2] * a[11] +
           double(a[4]) * a[3] * a[10] + double(a[8]) * a[2] * a[7] - double(a[8]) * a[3] * a[6];
  inv[11] = -double(a[0]) * a[5] * a[11] + double(a[0]) * a[7] * a[9] +
            double(a[4]) * a[1] * a[11] - double(a[4]) * a[3] * a[9] - double(a[8]) * a[1] * a[7] +
            double(a[8]) * a[3] * a[5];
  inv[15] = double(a[0]) * a[5] * a[10] - double(a[0]) * a[6] * a[9] - double(a[4]) * a[1] * a[10] +
            double(a[4]) * a[2] * a[9] + double(a[8]) * a[1] * a[6] - double(a[8]) * a[2] * a[5];
  // Expanding along the first column reuses four cofactors from above, so those must be filled in
  // first.
  return double(a[0]) * inv[0] + double(a[1]) * inv[4] + double(a[2]) * inv[8] +
         double(a[3]) * inv[12];
}

}  // namespace

float Matrix4x4::determinant() const {
  double adj[16];
  return static_cast<float>(Adjugate(m, adj));
}

Matrix4x4 Matrix4x4::inverse() const {
  double adj[16];
  double det = Adjugate(m, adj);
  // NaN or infinite elements make det non-finite and end here too. Only an exact zero counts as
  // singular: Scale(0.001, 0.001, 0.001) has a determinant of about 1e-9 and still inverts.
  if (det == 0.0 || !std::isfinite(det)) return Zero();
  Matrix4x4 r;
  for (int i = 0; i < 16; ++i) r.m[i] = static_cast<float>(adj[i] / det);
  return r;
}

Matrix4x4 Matrix4x4::transpose() const {
  Matrix4x4 r;
  for (int row = 0; row < 4; ++row)
    for (int col = 0; col < 4; ++col) r(row, col) = (*this)(col, row);
  return r;
}

// Uses just the z and y columns, whose directions survive positive scaling because LookRotation
// normalises them. The x axis is rebuilt from those two, so a mirrored matrix yields a rotation
// without the mirroring.
Quaternion Matrix4x4::rotation() const {
  Vector4 f = GetColumn(2), u = GetColumn(1);
  return Quaternion::LookRotation(Vector3(f.x, f.y, f.z), Vector3(u.x, u.y, u.z));
}

// Column lengths carry no sign, so a scale of (-2, 1, 1) reads back as (2, 1, 1).
Vector3 Matrix4x4::lossyScale() const {
  Vector4 c0 = GetColumn(0), c1 = GetColumn(1), c2 = GetColumn(2);
  return {Vector3(c0.x, c0.y, c0.z).magnitude(), Vector3(c1.x, c1.y, c1.z).magnitude(),
          Vector3(c2.x, c2.y, c2.z).magnitude()};
}

// Applied to a column vector, the product acts with b first, then a. Collecting into a separate r
// leaves both operands intact while they are still being read.
Matrix4x4 operator*(const Matrix4x4& a, const Matrix4x4& b) {
  Matrix4x4 r;
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += a(row, k) * b(k, col);
      r(row, col) = sum;
    }
  return r;
}

Vector4 operator*(const Matrix4x4& a, const Vector4& v) {
  return {a.m[0] * v.x + a.m[4] * v.y + a.m[8] * v.z + a.m[12] * v.w,
          a.m[1] * v.x + a.m[5] * v.y + a.m[9] * v.z + a.m[13] * v.w,
          a.m[2] * v.x + a.m[6] * v.y + a.m[10] * v.z + a.m[14] * v.w,
          a.m[3] * v.x + a.m[7] * v.y + a.m[11] * v.z + a.m[15] * v.w};
}

// Since floats are compared exactly, 0 equals -0, and a matrix holding a NaN differs even from
// itself.
bool operator==(const Matrix4x4& a, const Matrix4x4& b) {
  for (int i = 0; i < 16; ++i)
    if (a.m[i] != b.m[i]) return false;
  return true;
}

}  // namespace engine
