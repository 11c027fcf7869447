#include "game/progression/drag_rotate.h"

#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"

namespace game {

void DragRotate::Start() {
  if (engine::Transform* t = target.get()) currentEuler = t->localEulerAngles();
}

void DragRotate::Update() {
  if (!rotationEnabled || !target || engine::Input::touchCount() == 0) return;
  const engine::Touch touch = engine::Input::GetTouch(0);
  if (touch.phase == engine::TouchPhase::Began) {
    lastPos = touch.position;
  } else if (touch.phase == engine::TouchPhase::Moved) {
    RotateTarget(touch.position - lastPos);
    lastPos = touch.position;
  }
}

void DragRotate::HandleMouse() {
  if (!rotationEnabled || !target) return;
  const engine::Vector2 position = engine::Input::mousePosition();
  if (engine::Input::GetMouseButtonDown(0)) {
    const engine::EventSystem* events = engine::EventSystem::current();
    mouseDragging_ = !(events && events->IsPointerOverGameObject());
    lastPos = position;
  } else if (engine::Input::GetMouseButton(0) && *mouseDragging_) {
    RotateTarget(position - lastPos);
    lastPos = position;
  }
  if (engine::Input::GetMouseButtonUp(0)) mouseDragging_ = false;
}

void DragRotate::RotateTarget(engine::Vector2 delta) {
  const float t = engine::Time::deltaTime();
  // The angle is brought into [-180, 180] before the step, not after: a
  // quick flick past the limit then stops at that limit, where wrapping the
  // sum round would throw the model over to the opposite one.
  float x = NormalizeAngle(currentEuler.x) - rotationSpeed * delta.y * t;
  float y = NormalizeAngle(currentEuler.y) - rotationSpeed * delta.x * t;
  x = ClampAngle(x, xRotationLimits.x, xRotationLimits.y);
  y = ClampAngle(y, yRotationLimits.x, yRotationLimits.y);
  currentEuler.x = x;
  currentEuler.y = y;
  if (engine::Transform* turned = target.get()) turned->SetLocalEulerAngles({x, y, 0});
}

float DragRotate::ClampAngle(float angle, float min, float max) {
  if (angle < min) return min;
  if (angle > max) return max;
  return angle;
}

float DragRotate::NormalizeAngle(float angle) {
  // One remainder rather than repeated steps of 360, which would never end
  // for an angle so large that subtracting 360 leaves it unchanged.
  float a = std::fmod(angle, 360.0f);
  if (a > 180) a -= 360;
  if (a < -180) a += 360;
  return a;
}

}  // namespace game
