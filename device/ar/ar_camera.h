// The phone's pose as AR tracking reports it, process-wide: where the
// phone's camera is in the session's space (metres, y up) and where it
// looks. It starts at eye height 1.5 m above the session origin, looking
// north (+z) and level. Yaw is a compass heading in degrees (90 looks
// east), pitch is positive looking up. The scenario's look step turns it;
// ArPoseDriver components carry it onto the AR camera's object. Reset to
// the start pose between tests.
#pragma once

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"

namespace device {

class ArCamera {
 public:
  static constexpr float kEyeHeight = 1.5f;

  // Pitch is clamped to [-90, 90]. Drivers follow at once.
  static void SetDevicePose(float yawDegrees, float pitchDegrees);
  static void SetDevicePosition(const engine::Vector3& position);

  static float Yaw();
  static float Pitch();
  static engine::Vector3 DevicePosition();
  static engine::Quaternion DeviceRotation();
};

}  // namespace device
