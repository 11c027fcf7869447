/*
 * Checks how 4x4 matrices are composed, inverted and used for projection, mostly by sending known
 * points through them and comparing where they land. Points are used because a wrong order of
 * factors or a flipped axis shows up at once as a wrong position. The conventions fixed here are
 * shared by the tests: local forward is +z, while view and projection space look down -z.
 */
#include "engine/math/matrix4x4.h"

#include <gtest/gtest.h>

namespace {

using engine::Matrix4x4;
using engine::Quaternion;
using engine::Vector3;
using engine::Vector4;

void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNearIdentity(const Matrix4x4& m) {
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(m(r, c), r == c ? 1.0f : 0.0f, 1e-5f) << r << c;
}

TEST(Matrix4x4, TrsScalesThenRotatesThenMoves) {
  Quaternion q = Quaternion::Euler(0, 90, 0);
  Matrix4x4 m = Matrix4x4::TRS(Vector3(10, 0, 0), q, Vector3(2, 2, 2));
  // Forward (0, 0, 1) is scaled to (0, 0, 2), turned by the yaw of 90 to (2, 0, 0), then moved to
  // (12, 0, 0). MultiplyVector below leaves out the move and stops at (2, 0, 0).
  ExpectNear(m.MultiplyPoint(Vector3::forward), Vector3(12, 0, 0));
  ExpectNear(m.MultiplyPoint3x4(Vector3::forward), Vector3(12, 0, 0));
  ExpectNear(m.MultiplyVector(Vector3::forward), Vector3(2, 0, 0));
  EXPECT_EQ(Matrix4x4::Translate(Vector3(10, 0, 0)) * Matrix4x4::Rotate(q) *
                Matrix4x4::Scale(Vector3(2, 2, 2)),
            m);
  ExpectNear(m.GetPosition(), Vector3(10, 0, 0));
  EXPECT_EQ(m.rotation(), q);
  ExpectNear(m.lossyScale(), Vector3(2, 2, 2));
}

TEST(Matrix4x4, InverseUndoesAndSingularGivesZero) {
  Matrix4x4 m = Matrix4x4::TRS(Vector3(1, -2, 3), Quaternion::Euler(20, 40, 60), Vector3(1, 2, 3));
  ExpectNearIdentity(m * m.inverse());
  ExpectNearIdentity(m.inverse() * m);
  ExpectNear(m.inverse().MultiplyPoint(m.MultiplyPoint(Vector3(4, 5, 6))), Vector3(4, 5, 6));
  Matrix4x4 p = Matrix4x4::Perspective(60, 0.5625f, 0.3f, 1000);
  ExpectNearIdentity(p * p.inverse());
  // A zero scale on one axis makes the determinant 0, so no inverse exists and the zero matrix is
  // the agreed answer.
  EXPECT_EQ(Matrix4x4::Scale(Vector3(1, 0, 1)).inverse(), Matrix4x4::Zero());
  // The scales multiply to 1 * 2 * 3 = 6; rotation and translation leave the determinant alone.
  EXPECT_NEAR(m.determinant(), 6.0f, 1e-4f);
}

TEST(Matrix4x4, PerspectiveMapsNearAndFarToClipDepth) {
  Matrix4x4 p = Matrix4x4::Perspective(90, 2.0f, 1, 100);
  ExpectNear(p.MultiplyPoint(Vector3(0, 0, -1)), Vector3(0, 0, -1));
  ExpectNear(p.MultiplyPoint(Vector3(0, 0, -100)), Vector3(0, 0, 1));
  // A 90 degree view: the top edge at the near plane is y = 1.
  ExpectNear(p.MultiplyPoint(Vector3(2, 1, -1)), Vector3(1, 1, -1));
  // Multiplying a Vector4 does not divide by w, so w still holds the distance in front of the
  // viewer, 10 for z = -10. MultiplyPoint above does divide.
  Vector4 clip = p * Vector4(0, 0, -10, 1);
  EXPECT_NEAR(clip.w, 10, 1e-5f);
}

TEST(Matrix4x4, OrthoMapsTheBoxToTheCube) {
  Matrix4x4 o = Matrix4x4::Ortho(0, 1080, 0, 1920, -1, 1);
  // The near value -1 stands for z = +1, because the view looks down -z; that is why z = 1 maps to
  // -1.
  ExpectNear(o.MultiplyPoint(Vector3(0, 0, 1)), Vector3(-1, -1, -1));
  ExpectNear(o.MultiplyPoint(Vector3(1080, 1920, -1)), Vector3(1, 1, 1));
}

TEST(Matrix4x4, LookAtFacesTheTarget) {
  // Looking straight down makes the usual up parallel to the view direction, so forward serves as
  // the up hint.
  Matrix4x4 m = Matrix4x4::LookAt(Vector3(0, 10, 0), Vector3(0, 0, 0), Vector3::forward);
  ExpectNear(m.MultiplyVector(Vector3::forward), Vector3::down);
  ExpectNear(m.MultiplyPoint(Vector3::zero), Vector3(0, 10, 0));
  // The camera's view matrix puts the target straight ahead, down -z.
  Matrix4x4 view = Matrix4x4::Scale(Vector3(1, 1, -1)) * m.inverse();
  // The inverse puts the target at (0, 0, 10) in front of the viewer, and the z scale of -1 turns
  // that into -10.
  ExpectNear(view.MultiplyPoint(Vector3::zero), Vector3(0, 0, -10));
}

}  // namespace
