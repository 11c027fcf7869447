// Turns the wardrobe's object preview with one finger: a drag across the
// screen turns `target` about its x and y axes (a drag upwards tips it
// back, a drag to the right turns it left), within the angle limits. The
// wardrobe switches the gesture on while it shows an item in the object
// view and off for the avatar view; while it is off, touches do nothing and
// the angles keep their values, so the next item starts where the last one
// was left. Only the first touch counts, and a new touch never jumps: its
// first position is only stored. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/not_copied.h"
#include "engine/core/ref.h"
#include "engine/core/transform.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace game {

class DragRotate : public engine::Component {
 public:
  engine::Ref<engine::Transform> target;
  // Degrees per pixel of finger movement per second of frame time.
  float rotationSpeed = 150;
  // Lowest and highest angle, in degrees, about x and about y.
  engine::Vector2 xRotationLimits{-45, 45};
  engine::Vector2 yRotationLimits{-90, 90};
  bool rotationEnabled = false;
  // The finger's position at the previous step, pixels.
  engine::Vector2 lastPos;
  // The angles applied last, degrees.
  engine::Vector3 currentEuler;

  void EnableRotation() { rotationEnabled = true; }
  void DisableRotation() { rotationEnabled = false; }

  // One step of the gesture: turns by a finger movement of `delta` pixels
  // (y up) over this frame's time, from the last angles brought into
  // [-180, 180], clamps each angle to its limits and applies them as
  // (x, y, 0). A step larger than the room left stops at the limit.
  void RotateTarget(engine::Vector2 delta);
  // The same gesture driven by the mouse's left button; a press over an
  // interface element starts no drag. The frame step does not use it.
  void HandleMouse();

  // Below the lower limit gives the lower limit, above the upper the upper.
  static float ClampAngle(float angle, float min, float max);
  // Into [-180, 180]: 180 and -180 stay as they are.
  static float NormalizeAngle(float angle);

  void Start() override;
  void Update() override;

 private:
  engine::NotCopied<bool> mouseDragging_;
};

}  // namespace game
