/*
 * Checks that a camera's transform follows the simulated device pose. NewRig hangs a camera with
 * the driver under a session origin; the tests then set yaw, pitch and position on ArCamera and
 * read the transform back. A new pose must show at once, and a running frame must restore it over
 * changes made by hand, until position following or the whole driver is switched off.
 */
#include "device/ar/ar_pose_driver.h"

#include <gtest/gtest.h>

#include <cmath>

#include "device/ar/ar_camera.h"
#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "tests/support/phone_fixture.h"

namespace {

using device::ArCamera;
using device::ArPoseDriver;
using engine::GameObject;
using engine::Vector3;

constexpr float kTol = 1e-4f;

// Compares by distance, because rotations leave rounding errors. A failure prints the vector that
// was found, with the caller's word for it.
void ExpectNear(const Vector3& actual, const Vector3& expected, const char* what) {
  EXPECT_LT(Vector3::Distance(actual, expected), kTol)
      << what << ": (" << actual.x << ", " << actual.y << ", " << actual.z << ")";
}

class ArPoseDriverTest : public testing_support::PhoneFixture {
 protected:
  // The AR camera under the session origin, as a rig is built.
  ArPoseDriver& NewRig(const Vector3& origin = Vector3::zero) {
    auto& session = GameObject::Create("AR Session Origin");
    session.transform().SetPosition(origin);
    auto& camera = GameObject::Create("AR Camera");
    camera.transform().SetParent(&session.transform(), false);
    return camera.AddComponent<ArPoseDriver>();
  }
};

TEST_F(ArPoseDriverTest, StartsAtEyeHeightLookingNorth) {
  ArPoseDriver& driver = NewRig({10, 0, -4});
  ExpectNear(driver.transform().localPosition(), {0, 1.5f, 0}, "local position");
  // The driver sets a local pose, so the origin's (10, 0, -4) is added to the eye height of 1.5.
  ExpectNear(driver.transform().position(), {10, 1.5f, -4}, "world position under the origin");
  ExpectNear(driver.transform().forward(), {0, 0, 1}, "north");
}

// Yaw 0 looks along +z and yaw 90 along +x; a positive pitch looks up.
struct Look {
  float yaw, pitch;
  Vector3 forward;
};

TEST_F(ArPoseDriverTest, TurningTheDeviceTurnsTheCameraAtOnce) {
  ArPoseDriver& driver = NewRig();
  // This is the sine and cosine of 45 degrees, about 0.707. Yaw 90 with pitch -45 looks east and
  // down in equal parts, hence (s, -s, 0).
  const float s = std::sqrt(0.5f);
  for (const Look& look :
       {Look{90, 0, {1, 0, 0}}, Look{-90, 0, {-1, 0, 0}}, Look{180, 0, {0, 0, -1}},
        Look{0, 45, {0, s, s}}, Look{90, -45, {s, -s, 0}},
        Look{0, 120, {0, 1, 0}} /* pitch clamped to 90 */}) {
    // No frame is run between setting the pose and reading the transform, so the call itself has
    // to move the camera.
    ArCamera::SetDevicePose(look.yaw, look.pitch);
    ExpectNear(driver.transform().forward(), look.forward, "forward");
  }
  ArCamera::SetDevicePosition({1, 1.2f, 3});
  ExpectNear(driver.transform().localPosition(), {1, 1.2f, 3}, "moved");
}

TEST_F(ArPoseDriverTest, EveryFrameTheDevicePoseWinsUntilTheDriverIsOff) {
  ArPoseDriver& driver = NewRig();
  ArCamera::SetDevicePose(90, 0);
  Step();
  // Position and rotation are both changed by hand here, and the next frame must undo both.
  driver.transform().SetLocalPosition({7, 7, 7});
  driver.transform().SetLocalEulerAngles({0, 10, 0});
  Step();
  ExpectNear(driver.transform().localPosition(), {0, 1.5f, 0}, "position restored");
  ExpectNear(driver.transform().forward(), {1, 0, 0}, "rotation restored");

  // This frees the position alone; the rotation is still driven.
  driver.usePosition = false;
  driver.transform().SetLocalPosition({7, 7, 7});
  Step();
  ExpectNear(driver.transform().localPosition(), {7, 7, 7}, "position left alone");

  driver.SetEnabled(false);
  // The device turns north while the driver is off. The camera keeps looking east, and enabling
  // the driver picks up the pose it missed without waiting for a frame.
  ArCamera::SetDevicePose(0, 0);
  Step();
  ExpectNear(driver.transform().forward(), {1, 0, 0}, "a disabled driver stays");
  driver.SetEnabled(true);
  ExpectNear(driver.transform().forward(), {0, 0, 1}, "enabled again, it follows at once");
}

}  // namespace
