// Systems outside engine/core (input, physics, tweens, rendering, the
// device's clock-driven services) plug into the frame through these hooks.
// Engine::Step runs each phase at its place in the frame (the frame's order
// is in engine/core/engine.h). Hooks of one phase run in the order they were
// added; an exception is logged and the frame goes on.
#pragma once

#include <functional>

namespace engine {

enum class FramePhase { AfterTime, Input, Physics, Tweens, Render, FrameEnd };

class FrameHooks {
 public:
  using Id = int;
  static Id Add(FramePhase phase, std::function<void()> hook);
  static void Remove(Id id);  // unknown or removed ids are ignored
  static void Run(FramePhase phase);
  static void Clear();
};

}  // namespace engine
