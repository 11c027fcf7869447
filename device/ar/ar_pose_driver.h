// Puts the AR camera's object where the phone is: every frame, before any
// Update, and at once when the pose changes or the driver is enabled, it
// sets its object's local position and rotation from ArCamera's device pose
// (local, so the object follows the session's space it sits in). A script
// that moves the object is overridden at the next frame, as tracking would.
#pragma once

#include "engine/core/component.h"

namespace device {

class ArPoseDriver : public engine::Component {
 public:
  // Editor-set.
  bool usePosition = true;
  bool useRotation = true;

  void Apply();
  // Applies the pose to every enabled driver (ArCamera calls it, and the
  // frame's input phase does, so the pose is in place before any Update).
  static void ApplyAll();

  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace device
