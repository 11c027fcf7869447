/*
 * Turns queued finger, mouse and key operations into one frame's input and answers queries from
 * it. ApplyFrame drains a queue only until a further change would hide one already made in this
 * frame, and leaves the rest for later frames. Down and up flags are rebuilt each time, while held
 * flags carry over. The getters read the one shared state through detail::Input(), so their
 * answers hold until ApplyFrame or Clear runs again.
 */
#include "engine/input/input.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/time.h"
#include "engine/input/input_state.h"

namespace engine {

namespace detail {

namespace {
InputState state;

bool ValidButton(int button) {
  return button >= 0 && button < 3;
}
// Shuts out None, which is 0, and keeps a cast KeyCode inside the key arrays.
bool ValidKey(int key) {
  return key > 0 && key < InputState::kKeys;
}
}  // namespace

InputState& Input() {
  // A local static is initialized once, so the callback that clears the state is registered on the
  // first call and not again.
  static const bool registered = [] {
    ProcessState::Register("engine::Input", [] { state.Clear(); });
    return true;
  }();
  (void)registered;
  return state;
}

void InputState::Clear() {
  *this = InputState();
}

void InputState::ApplyFrame() {
  const double now = Time::unscaledTime();
  touches.clear();
  for (Finger& f : fingers) {
    // A finger stays down through the frame that shows its Ended or Canceled touch, and is let go
    // here one frame later. A press already waiting can then begin a new touch in this same frame.
    if (f.shown && (f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled))
      f.down = false;
    f.shown = false;
    const Vector2 before = f.position;
    bool changed = false;
    // Moves are merged, but a press, release or cancel ends the loop, so a frame shows one phase
    // change per finger. Press, move and release queued together give Began in the first frame,
    // then Ended in the second, with the move in its deltaPosition.
    while (!f.ops.empty()) {
      FingerOp op = f.ops.front();
      f.ops.pop_front();
      if (!f.down) {
        if (op.kind == FingerOp::Kind::Press) {
          f.down = true;
          f.position = op.position;
          f.phase = TouchPhase::Began;
          changed = true;
          break;
        }
        Debug::LogWarning("InputDriver: finger " + std::to_string(f.id) +
                          " is not down; the move or release is ignored");
        continue;
      }
      if (op.kind == FingerOp::Kind::Press) {
        Debug::LogWarning("InputDriver: finger " + std::to_string(f.id) +
                          " is already down; the press is ignored");
        continue;
      }
      if (op.kind == FingerOp::Kind::Move) {
        f.position = op.position;
        continue;
      }
      f.phase = op.kind == FingerOp::Kind::Release ? TouchPhase::Ended : TouchPhase::Canceled;
      changed = true;
      break;
    }
    if (!f.down) continue;
    // Only the end position counts: moves that bring the finger back to where it was read
    // Stationary.
    if (!changed) f.phase = f.position == before ? TouchPhase::Stationary : TouchPhase::Moved;
    Touch t;
    t.fingerId = f.id;
    t.position = f.position;
    t.deltaPosition = f.phase == TouchPhase::Began ? Vector2() : f.position - before;
    t.phase = f.phase;
    // changedAt stands still while the touch is Stationary, so the next change reports the whole
    // wait; a Stationary touch itself reports 0.
    if (f.phase != TouchPhase::Stationary) {
      t.deltaTime = static_cast<float>(now - f.changedAt);
      f.changedAt = now;
    }
    // For a new touch changedAt is still 0 or left from an earlier press, so the difference just
    // computed means nothing.
    if (f.phase == TouchPhase::Began) t.deltaTime = 0;
    f.shown = true;
    touches.push_back(t);
  }
  std::erase_if(fingers, [](const Finger& f) { return !f.down && f.ops.empty(); });

  // Mouse: moves and button changes in order, until a button would change
  // twice in one frame.
  mouseDown = {};
  mouseUp = {};
  while (!mouseOps.empty()) {
    const DeviceOp& op = mouseOps.front();
    if (op.kind == DeviceOp::Kind::MouseMove) {
      mousePosition = op.position;
    } else if (op.kind == DeviceOp::Kind::MouseDown) {
      // Leaving before pop_front keeps this operation and those behind it for the next frame. A
      // press and release queued together show as down in one frame and up in the next, and moves
      // queued after the release wait too, so mousePosition stays in step with the buttons.
      if (mouseDown[op.code] || mouseUp[op.code]) break;
      if (mouseHeld[op.code]) {
        Debug::LogWarning("InputDriver: mouse button " + std::to_string(op.code) +
                          " is already down; the press is ignored");
      } else {
        mouseHeld[op.code] = mouseDown[op.code] = true;
      }
    } else {
      if (mouseDown[op.code] || mouseUp[op.code]) break;
      if (!mouseHeld[op.code]) {
        Debug::LogWarning("InputDriver: mouse button " + std::to_string(op.code) +
                          " is not down; the release is ignored");
      } else {
        mouseHeld[op.code] = false;
        mouseUp[op.code] = true;
      }
    }
    mouseOps.pop_front();
  }
  scroll = pendingScroll;
  pendingScroll = Vector2();

  keyDown = {};
  keyUp = {};
  typed = std::move(pendingText);
  // A moved-from string has unspecified content, so it must be emptied before more text is
  // appended.
  pendingText.clear();
  while (!keyOps.empty()) {
    const DeviceOp& op = keyOps.front();
    if (op.kind == DeviceOp::Kind::Text) {
      typed += op.text;
    } else if (op.kind == DeviceOp::Kind::KeyDown) {
      if (keyDown[op.code] || keyUp[op.code]) break;
      // A repeated press of a held key is dropped without a warning and gives no second keyDown.
      if (!keyHeld[op.code]) keyHeld[op.code] = keyDown[op.code] = true;
    } else {
      if (keyDown[op.code] || keyUp[op.code]) break;
      if (keyHeld[op.code]) {
        keyHeld[op.code] = false;
        keyUp[op.code] = true;
      }
    }
    keyOps.pop_front();
  }
  // Runs after the key queue, so the mouse state decides these entries and GetKey(Mouse1) agrees
  // with GetMouseButton(1). It relies on Mouse0 to Mouse2 being consecutive.
  for (int b = 0; b < 3; ++b) {
    keyDown[static_cast<int>(KeyCode::Mouse0) + b] = mouseDown[b];
    keyUp[static_cast<int>(KeyCode::Mouse0) + b] = mouseUp[b];
    keyHeld[static_cast<int>(KeyCode::Mouse0) + b] = mouseHeld[b];
  }
  // Must follow the copy above, or mouse buttons would not count as keys.
  anyDown = !typed.empty() || std::any_of(keyDown.begin(), keyDown.end(), [](bool b) { return b; });
}

}  // namespace detail

int Input::touchCount() {
  return static_cast<int>(detail::Input().touches.size());
}

Touch Input::GetTouch(int index) {
  const auto& touches = detail::Input().touches;
  if (index < 0 || index >= static_cast<int>(touches.size())) {
    Debug::LogError("Input::GetTouch: index " + std::to_string(index) + " out of range with " +
                    std::to_string(touches.size()) + " touches");
    return {};
  }
  return touches[index];
}

const std::vector<Touch>& Input::touches() {
  return detail::Input().touches;
}

bool Input::GetMouseButtonDown(int button) {
  return detail::ValidButton(button) && detail::Input().mouseDown[button];
}
bool Input::GetMouseButton(int button) {
  return detail::ValidButton(button) && detail::Input().mouseHeld[button];
}
bool Input::GetMouseButtonUp(int button) {
  return detail::ValidButton(button) && detail::Input().mouseUp[button];
}
Vector2 Input::mousePosition() {
  return detail::Input().mousePosition;
}
Vector2 Input::mouseScrollDelta() {
  return detail::Input().scroll;
}

float Input::GetAxis(const std::string& name) {
  if (name == "Mouse ScrollWheel") return detail::Input().scroll.y * 0.1f;
  // Remembers each unknown name so that a query made every frame logs once. Clearing the input
  // state doesn't reset this list.
  static std::vector<std::string> reported;
  if (std::find(reported.begin(), reported.end(), name) == reported.end()) {
    reported.push_back(name);
    Debug::LogError("Input::GetAxis: unknown axis \"" + name + "\"");
  }
  return 0;
}

bool Input::anyKeyDown() {
  return detail::Input().anyDown;
}
bool Input::anyKey() {
  const auto& held = detail::Input().keyHeld;
  return std::any_of(held.begin(), held.end(), [](bool b) { return b; });
}
bool Input::GetKeyDown(KeyCode key) {
  int k = static_cast<int>(key);
  return detail::ValidKey(k) && detail::Input().keyDown[k];
}
bool Input::GetKey(KeyCode key) {
  int k = static_cast<int>(key);
  return detail::ValidKey(k) && detail::Input().keyHeld[k];
}
bool Input::GetKeyUp(KeyCode key) {
  int k = static_cast<int>(key);
  return detail::ValidKey(k) && detail::Input().keyUp[k];
}
const std::string& Input::inputString() {
  return detail::Input().typed;
}

}  // namespace engine
