// This frame's input, as the phone reports it: touches (one per finger, with
// phases computed frame by frame), the mouse (buttons, position, wheel) and
// the keyboard (keys and typed text). Touch and mouse are separate: a mouse
// press makes no touch and a touch moves no mouse. The state changes only at
// the input step of a frame (engine::FramePhase::Input), when what the
// InputDriver queued since the last frame becomes this frame's input; it
// stays the same for the rest of the frame. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/math/vector2.h"

namespace engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels, origin bottom-left, y up
  Vector2 deltaPosition;  // since the last frame; zero in the Began frame
  TouchPhase phase = TouchPhase::Began;
  float deltaTime = 0;  // seconds since the last change of this touch
};

enum class KeyCode {
  None,
  Backspace,
  Tab,
  Return,
  Escape,
  Space,
  Delete,
  UpArrow,
  DownArrow,
  LeftArrow,
  RightArrow,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  Mouse0,
  Mouse1,
  Mouse2,
};

class Input {
 public:
  // Touches in the order their fingers went down.
  static int touchCount();
  // A default Touch (and an error in the log) when index is out of range.
  static Touch GetTouch(int index);
  static const std::vector<Touch>& touches();

  // Buttons 0 (left / primary), 1 (right), 2 (middle).
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  // Wheel movement this frame, in notches; y > 0 scrolls forward (away from
  // the user).
  static Vector2 mouseScrollDelta();
  // "Mouse ScrollWheel": the wheel's y movement, 0.1 a notch. Unknown axes
  // read 0 and log an error once.
  static float GetAxis(const std::string& name);

  // Any key or mouse button went down this frame (typing counts).
  static bool anyKeyDown();
  static bool anyKey();
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  // Text typed this frame, UTF-8; "\b" for a backspace, "\n" for return.
  static const std::string& inputString();
};

}  // namespace engine
