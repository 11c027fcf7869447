// The state behind Input and InputDriver: what was queued between frames
// and what the current frame shows. Used by those two classes only.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/input/input.h"

namespace engine::detail {

struct InputState {
  struct FingerOp {
    enum class Kind { Press, Move, Release, Cancel } kind;
    Vector2 position;
  };
  struct Finger {
    int id = 0;
    bool down = false;
    Vector2 position;
    TouchPhase phase = TouchPhase::Began;
    bool shown = false;  // in this frame's touches
    double changedAt = 0;
    std::deque<FingerOp> ops;
  };
  struct DeviceOp {
    enum class Kind { MouseMove, MouseDown, MouseUp, KeyDown, KeyUp, Text } kind;
    Vector2 position;
    int code = 0;  // mouse button or KeyCode
    std::string text;
  };
  static constexpr int kKeys = static_cast<int>(KeyCode::Mouse2) + 1;

  // Applies the queue: called by the input step of each frame.
  void ApplyFrame();
  void Clear();

  std::vector<Finger> fingers;  // press order
  std::vector<Touch> touches;
  std::deque<DeviceOp> mouseOps;
  std::deque<DeviceOp> keyOps;
  Vector2 pendingScroll;
  std::string pendingText;

  std::array<bool, 3> mouseHeld{}, mouseDown{}, mouseUp{};
  Vector2 mousePosition;
  Vector2 scroll;
  std::array<bool, kKeys> keyHeld{}, keyDown{}, keyUp{};
  bool anyDown = false;
  std::string typed;
};

// The state, with the input step registered in the frame on first use.
InputState& Input();

}  // namespace engine::detail
