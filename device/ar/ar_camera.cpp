#include "device/ar/ar_camera.h"

#include <algorithm>
#include <cmath>

#include "device/ar/ar_pose_driver.h"
#include "engine/core/process_state.h"

namespace device {
namespace {

struct Pose {
  float yaw = 0;
  float pitch = 0;
  engine::Vector3 position{0, ArCamera::kEyeHeight, 0};
};

Pose& Stored() {
  static Pose pose;
  static const bool registered = [] {
    engine::ProcessState::Register("device::ArCamera", [] { Stored() = Pose{}; });
    return true;
  }();
  (void)registered;
  return pose;
}

}  // namespace

void ArCamera::SetDevicePose(float yawDegrees, float pitchDegrees) {
  if (!std::isfinite(yawDegrees) || !std::isfinite(pitchDegrees)) return;
  Stored().yaw = yawDegrees;
  Stored().pitch = std::clamp(pitchDegrees, -90.0f, 90.0f);
  ArPoseDriver::ApplyAll();
}

void ArCamera::SetDevicePosition(const engine::Vector3& position) {
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z))
    return;
  Stored().position = position;
  ArPoseDriver::ApplyAll();
}

float ArCamera::Yaw() {
  return Stored().yaw;
}

float ArCamera::Pitch() {
  return Stored().pitch;
}

engine::Vector3 ArCamera::DevicePosition() {
  return Stored().position;
}

engine::Quaternion ArCamera::DeviceRotation() {
  // The engine's positive pitch looks down.
  return engine::Quaternion::Euler(-Stored().pitch, Stored().yaw, 0);
}

}  // namespace device
