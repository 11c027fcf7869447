/*
 * Queues operations in the shared detail::Input() state, where ApplyFrame later picks them up.
 * Each finger has its own queue, mouse operations share one and keys another, so order is kept
 * within a queue but not between them. Scroll and text are accumulated outside the queues. Clear
 * is the exception to the queueing: it resets the current frame's values at once.
 */
#include "engine/input/input_driver.h"

#include "engine/core/log.h"
#include "engine/input/input_state.h"

namespace engine {

namespace {
using detail::InputState;

// The first operation of any kind creates the finger's entry; ApplyFrame decides whether it makes
// sense and drops a move or release of a finger that isn't down.
void QueueFinger(int fingerId, InputState::FingerOp op) {
  auto& fingers = detail::Input().fingers;
  for (auto& f : fingers) {
    if (f.id == fingerId) {
      f.ops.push_back(op);
      return;
    }
  }
  InputState::Finger f;
  f.id = fingerId;
  f.ops.push_back(op);
  fingers.push_back(std::move(f));
}

// Searches the newest operations first, because queued moves haven't reached f.position yet: a
// finger at (0, 0) with a move to (5, 5) waiting gives (5, 5). An unknown finger gives a default
// Vector2.
Vector2 LastPosition(int fingerId) {
  for (const auto& f : detail::Input().fingers) {
    if (f.id != fingerId) continue;
    for (auto it = f.ops.rbegin(); it != f.ops.rend(); ++it)
      if (it->kind != InputState::FingerOp::Kind::Release &&
          it->kind != InputState::FingerOp::Kind::Cancel)
        return it->position;
    return f.position;
  }
  return {};
}

bool ValidButton(int button) {
  if (button >= 0 && button < 3) return true;
  Debug::LogWarning("InputDriver: mouse button " + std::to_string(button) + " does not exist");
  return false;
}
}  // namespace

void InputDriver::PressFinger(int fingerId, Vector2 position) {
  QueueFinger(fingerId, {InputState::FingerOp::Kind::Press, position});
}
void InputDriver::MoveFinger(int fingerId, Vector2 position) {
  QueueFinger(fingerId, {InputState::FingerOp::Kind::Move, position});
}
void InputDriver::ReleaseFinger(int fingerId) {
  QueueFinger(fingerId, {InputState::FingerOp::Kind::Release, LastPosition(fingerId)});
}
void InputDriver::CancelFinger(int fingerId) {
  QueueFinger(fingerId, {InputState::FingerOp::Kind::Cancel, LastPosition(fingerId)});
}
void InputDriver::Tap(Vector2 position, int fingerId) {
  PressFinger(fingerId, position);
  ReleaseFinger(fingerId);
}

void InputDriver::MoveMouse(Vector2 position) {
  detail::Input().mouseOps.push_back({InputState::DeviceOp::Kind::MouseMove, position, 0, {}});
}
void InputDriver::PressMouse(int button) {
  if (!ValidButton(button)) return;
  detail::Input().mouseOps.push_back({InputState::DeviceOp::Kind::MouseDown, {}, button, {}});
}
void InputDriver::PressMouse(int button, Vector2 position) {
  // Checked before the move is queued, so a bad button leaves the mouse where it is and warns
  // once.
  if (!ValidButton(button)) return;
  // Queued ahead of the press, so the frame that shows the button going down already has this
  // position.
  MoveMouse(position);
  PressMouse(button);
}
void InputDriver::ReleaseMouse(int button) {
  if (!ValidButton(button)) return;
  detail::Input().mouseOps.push_back({InputState::DeviceOp::Kind::MouseUp, {}, button, {}});
}
void InputDriver::ScrollMouse(Vector2 delta) {
  detail::Input().pendingScroll += delta;
}

// Only None is filtered out. The value later indexes the key arrays without a range check, so key
// must be a real KeyCode enumerator.
void InputDriver::PressKey(KeyCode key) {
  if (key == KeyCode::None) return;
  detail::Input().keyOps.push_back(
      {InputState::DeviceOp::Kind::KeyDown, {}, static_cast<int>(key), {}});
}
void InputDriver::ReleaseKey(KeyCode key) {
  if (key == KeyCode::None) return;
  detail::Input().keyOps.push_back(
      {InputState::DeviceOp::Kind::KeyUp, {}, static_cast<int>(key), {}});
}
void InputDriver::TapKey(KeyCode key) {
  PressKey(key);
  ReleaseKey(key);
}
void InputDriver::TypeText(const std::string& utf8) {
  if (utf8.empty()) return;
  detail::Input().pendingText += utf8;
}

void InputDriver::Clear() {
  detail::Input().Clear();
}

}  // namespace engine
