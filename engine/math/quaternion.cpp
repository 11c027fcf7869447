/*
 * Converts Euler angles, axis-angle pairs and directions to quaternions, and blends, compares and
 * applies them. FromBasis, FromToRotation and the interpolations finish in Normalize, but
 * operator* does not, so long chains of products can drift from unit length. A zero axis or a
 * non-finite direction yields the identity instead of NaN. LookRotation falls back on
 * FromToRotation, which uses AngleAxis for opposite directions; RotateTowards joins Angle with
 * SlerpUnclamped.
 */
#include "engine/math/quaternion.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

constexpr double kDeg2Rad = 3.14159265358979323846 / 180.0;
constexpr double kRad2Deg = 180.0 / 3.14159265358979323846;

// Degrees wrapped into [0, 360); values a hair below 360 read 0, so a round
// trip of Euler(0, 0, 0) never comes back as 359.99998.
float WrapDegrees(double a) {
  // fmod keeps the sign of its input, so -30 stays -30 and needs the extra turn to become 330.
  a = std::fmod(a, 360.0);
  if (a < 0) a += 360.0;
  if (a >= 360.0 - 1e-4) a = 0;
  return static_cast<float>(a);
}

// The rotation of an orthonormal basis given as its columns.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  double m00 = r.x, m10 = r.y, m20 = r.z;
  double m01 = u.x, m11 = u.y, m21 = u.z;
  double m02 = f.x, m12 = f.y, m22 = f.z;
  // For a rotation, 1 + trace is 4 * w * w, so s is 4w, a poor divisor when w is small. The
  // largest diagonal element then picks x, y or z to divide by instead. A half turn about up has
  // the diagonal (-1, 1, -1): the trace is -1, m11 is largest, s = 4 and the result is qy = 1, the
  // rest 0.
  double trace = m00 + m11 + m22;
  double qx, qy, qz, qw;
  if (trace > 0) {
    double s = std::sqrt(trace + 1.0) * 2.0;
    qw = 0.25 * s;
    qx = (m21 - m12) / s;
    qy = (m02 - m20) / s;
    qz = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    qw = (m21 - m12) / s;
    qx = 0.25 * s;
    qy = (m01 + m10) / s;
    qz = (m02 + m20) / s;
  } else if (m11 > m22) {
    double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    qw = (m02 - m20) / s;
    qx = (m01 + m10) / s;
    qy = 0.25 * s;
    qz = (m12 + m21) / s;
  } else {
    double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    qw = (m10 - m01) / s;
    qx = (m02 + m20) / s;
    qy = (m12 + m21) / s;
    qz = 0.25 * s;
  }
  return Quaternion::Normalize(Quaternion(static_cast<float>(qx), static_cast<float>(qy),
                                          static_cast<float>(qz), static_cast<float>(qw)));
}

bool Finite(const Vector3& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

}  // namespace

Quaternion Quaternion::Euler(float x, float y, float z) {
  // A quaternion holds the sine and cosine of half the turn: y = 90 alone gives sy = cy = 0.7071
  // and the result (0, 0.7071, 0, 0.7071).
  double hx = x * kDeg2Rad * 0.5, hy = y * kDeg2Rad * 0.5, hz = z * kDeg2Rad * 0.5;
  double sx = std::sin(hx), cx = std::cos(hx);
  double sy = std::sin(hy), cy = std::cos(hy);
  double sz = std::sin(hz), cz = std::cos(hz);
  // yaw * pitch * roll, expanded.
  double qw = cy * cx * cz + sy * sx * sz;
  double qx = cy * sx * cz + sy * cx * sz;
  double qy = sy * cx * cz - cy * sx * sz;
  double qz = cy * cx * sz - sy * sx * cz;
  return {static_cast<float>(qx), static_cast<float>(qy), static_cast<float>(qz),
          static_cast<float>(qw)};
}

Vector3 Quaternion::eulerAngles() const {
  double n = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (n < 1e-12) return {};
  double qx = x / n, qy = y / n, qz = z / n, qw = w / n;
  double r12 = 2 * (qy * qz - qw * qx);
  // The matrix element r12 is minus the sine of the pitch. Rounding can push it just past 1, where
  // asin would return NaN.
  double sin_pitch = std::clamp(-r12, -1.0, 1.0);
  double pitch, yaw, roll;
  // Within about 0.08 degrees of straight up or down, yaw and roll turn about nearly the same
  // axis, and just their combination can be recovered: Euler(90, 30, 10) reads back as (90, 20,
  // 0).
  if (std::fabs(sin_pitch) > 0.999999) {
    pitch = std::copysign(90.0, sin_pitch);
    double r00 = 1 - 2 * (qy * qy + qz * qz);
    double r20 = 2 * (qx * qz - qw * qy);
    yaw = std::atan2(-r20, r00) * kRad2Deg;
    roll = 0;
  } else {
    // asin covers -90 to 90 only, so Euler(100, 0, 0) reads back as (80, 180, 180), which is the
    // same rotation.
    pitch = std::asin(sin_pitch) * kRad2Deg;
    double r02 = 2 * (qx * qz + qw * qy);
    double r22 = 1 - 2 * (qx * qx + qy * qy);
    double r10 = 2 * (qx * qy + qw * qz);
    double r11 = 1 - 2 * (qx * qx + qz * qz);
    yaw = std::atan2(r02, r22) * kRad2Deg;
    roll = std::atan2(r10, r11) * kRad2Deg;
  }
  return {WrapDegrees(pitch), WrapDegrees(yaw), WrapDegrees(roll)};
}

Quaternion Quaternion::AngleAxis(float degrees, const Vector3& axis) {
  double len =
      std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
  if (len < 1e-12 || !std::isfinite(len)) return identity;
  double half = degrees * kDeg2Rad * 0.5;
  double s = std::sin(half) / len;
  return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s),
          static_cast<float>(axis.z * s), static_cast<float>(std::cos(half))};
}

void Quaternion::ToAngleAxis(float& degrees, Vector3& axis) const {
  Quaternion q = Normalize(*this);
  double s = std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z);
  if (s < 1e-9) {
    degrees = 0;
    axis = Vector3::right;
    return;
  }
  // A negative w gives more than 180 degrees: a 90 degree turn stored with all its signs flipped
  // reads as 270 about the opposite axis.
  degrees = static_cast<float>(2.0 * std::atan2(s, double(q.w)) * kRad2Deg);
  axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s),
                 static_cast<float>(q.z / s));
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& up) {
  if (!Finite(forward) || !Finite(up)) return identity;
  Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0) return identity;
  // up x forward is right in this left-handed world. up is just a hint: u is rebuilt below from f
  // and r, so that the three are perpendicular as FromBasis needs.
  Vector3 r = Vector3::Cross(up.normalized(), f);
  // The length of r is the sine of the angle between up and forward; near zero, its direction is
  // mostly rounding noise.
  if (r.sqrMagnitude() < 1e-10f) return FromToRotation(Vector3::forward, f);
  r.Normalize();
  Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  if (!Finite(from) || !Finite(to)) return identity;
  Vector3 a = from.normalized();
  Vector3 b = to.normalized();
  if (a.sqrMagnitude() == 0 || b.sqrMagnitude() == 0) return identity;
  float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-7f) return identity;
  // Opposite directions have a vanishing cross product and no single shortest turn, so any axis
  // perpendicular to a serves. right x a is one, unless a lies along right; then up takes its
  // place.
  if (d <= -1.0f + 1e-6f) {
    Vector3 axis = Vector3::Cross(Vector3::right, a);
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
    return AngleAxis(180.0f, axis);
  }
  Vector3 c = Vector3::Cross(a, b);
  // c has length sin(angle), and sin(angle) / (1 + cos(angle)) is tan(angle / 2), so normalising
  // gives the half-angle form without trigonometry. At 90 degrees, (axis, 1) becomes (0.7071 *
  // axis, 0.7071).
  return Normalize(Quaternion(c.x, c.y, c.z, 1.0f + d));
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The relative rotation conj(a) * b, in double, so tiny angles stay exact.
  double ax = -a.x, ay = -a.y, az = -a.z, aw = a.w;
  double rw = aw * b.w - ax * b.x - ay * b.y - az * b.z;
  double rx = aw * b.x + ax * b.w + ay * b.z - az * b.y;
  double ry = aw * b.y - ax * b.z + ay * b.w + az * b.x;
  double rz = aw * b.z + ax * b.y - ay * b.x + az * b.w;
  double s = std::sqrt(rx * rx + ry * ry + rz * rz);
  // fabs treats q and -q alike, which keeps the result at 180 or less. atan2 depends on the ratio
  // alone, so the inputs need not be of unit length.
  return static_cast<float>(2.0 * std::atan2(s, std::fabs(rw)) * kRad2Deg);
}

Quaternion Quaternion::Inverse(const Quaternion& q) {
  float n = Dot(q, q);
  if (n < 1e-20f) return identity;
  // Dividing the conjugate by the squared length makes this a true inverse even when q is not of
  // unit length.
  return {-q.x / n, -q.y / n, -q.z / n, q.w / n};
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  double d = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
  double sign = 1;
  // b and -b are the same rotation; flipping the weight of b when the dot is negative takes the
  // shorter arc.
  if (d < 0) {
    d = -d;
    sign = -1;
  }
  double wa, wb;
  // For nearly equal rotations sin(theta) approaches 0, so linear weights replace the division by
  // it. Otherwise, rotations 90 degrees apart have theta = 45 degrees, and t = 0.5 makes both
  // weights 0.541.
  if (d > 0.9995) {
    wa = 1 - t;
    wb = t;
  } else {
    double theta = std::acos(std::min(d, 1.0));
    double s = std::sin(theta);
    wa = std::sin((1 - t) * theta) / s;
    wb = std::sin(t * theta) / s;
  }
  wb *= sign;
  return Normalize(
      Quaternion(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                 static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w)));
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  float sign = Dot(a, b) < 0 ? -1.0f : 1.0f;
  float ta = 1 - t, tb = t * sign;
  return Normalize(Quaternion(ta * a.x + tb * b.x, ta * a.y + tb * b.y, ta * a.z + tb * b.z,
                              ta * a.w + tb * b.w));
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to,
                                     float max_degrees) {
  float angle = Angle(from, to);
  // Prevents a division by zero below. There, 30 degrees of a 90 degree gap gives t = 1/3; the cap
  // at 1 stops the turn at to, while a negative max_degrees turns away from it.
  if (angle == 0.0f) return to;
  return SlerpUnclamped(from, to, std::min(1.0f, max_degrees / angle));
}

Quaternion Quaternion::Normalize(const Quaternion& q) {
  double n =
      std::sqrt(double(q.x) * q.x + double(q.y) * q.y + double(q.z) * q.z + double(q.w) * q.w);
  if (n < 1e-12 || !std::isfinite(n)) return identity;
  return {static_cast<float>(q.x / n), static_cast<float>(q.y / n), static_cast<float>(q.z / n),
          static_cast<float>(q.w / n)};
}

Quaternion operator*(const Quaternion& a, const Quaternion& b) {
  return {
      a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y - a.x * b.z + a.y * b.w + a.z * b.x,
      a.w * b.z + a.x * b.y - a.y * b.x + a.z * b.w, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z};
}

Vector3 operator*(const Quaternion& q, const Vector3& v) {
  // v + 2w(u x v) + 2u x (u x v), with u the vector part.
  Vector3 u(q.x, q.y, q.z);
  Vector3 t = 2.0f * Vector3::Cross(u, v);
  // This shortcut for q * v * conj(q) holds for a unit q only; another length would distort v.
  return v + q.w * t + Vector3::Cross(u, t);
}

bool operator==(const Quaternion& a, const Quaternion& b) {
  // Assumes unit inputs. Rotations up to about 0.16 degrees apart pass, so a == b and b == c do
  // not imply a == c.
  return std::fabs(Quaternion::Dot(a, b)) > 1.0f - 1e-6f;
}

}  // namespace engine
