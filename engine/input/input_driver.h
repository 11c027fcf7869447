// Feeds the Input the way fingers, a mouse and a keyboard would: tests and
// the scenario player call it between frames, and what they queued becomes
// the input of the next frame's input step. One step of a finger counts per
// frame: a press shows as Began in the next frame; moves queued after it wait
// for the frame after; a finger that is held and not moved reads Stationary;
// a release reads Ended (a cancel Canceled) for one frame and the touch is
// gone in the frame after. So a press and a release queued before one frame
// still give a Began frame and then an Ended frame: no tap is lost.
// Mouse buttons and keys work the same way (down, held, up). Main thread only.
#pragma once

#include <string>

#include "engine/input/input.h"
#include "engine/math/vector2.h"

namespace engine {

class InputDriver {
 public:
  static void PressFinger(int fingerId, Vector2 position);
  static void MoveFinger(int fingerId, Vector2 position);
  // At the finger's last position. A finger that is not down is ignored with
  // a warning, and so is pressing a finger that is already down.
  static void ReleaseFinger(int fingerId);
  static void CancelFinger(int fingerId);
  // Presses now and releases at the same place in the following frame.
  static void Tap(Vector2 position, int fingerId = 0);

  static void MoveMouse(Vector2 position);
  static void PressMouse(int button = 0);
  static void PressMouse(int button, Vector2 position);
  static void ReleaseMouse(int button = 0);
  // Wheel notches for the next frame; several calls add up.
  static void ScrollMouse(Vector2 delta);

  static void PressKey(KeyCode key);
  static void ReleaseKey(KeyCode key);
  // Down in the next frame, up in the one after.
  static void TapKey(KeyCode key);
  // UTF-8 text for the next frame's inputString ("\b" erases, "\n" submits);
  // all text typed between two frames arrives in the next one, whatever
  // keys wait in the queue.
  static void TypeText(const std::string& utf8);

  // Everything held is let go without Ended phases and the queue is emptied.
  static void Clear();
};

}  // namespace engine
