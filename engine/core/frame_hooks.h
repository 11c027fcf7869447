// Systems outside engine/core (input, physics, tweens, rendering, the
// device's clock-driven services) plug into the frame through these hooks.
// The start-up installs them all, in one fixed order, as each layer opens
// (engine::Startup; the order is listed there and in device/device.h), and
// removes them as the layer closes; nothing adds one on first use.
// Engine::Step runs each phase at its place in the frame (the frame's order
// is in engine/core/engine.h). Hooks of one phase run in the order they were
// added; one added while its phase runs waits for the next frame, one
// removed while it runs is not run again. An exception is logged and the
// frame goes on. Main thread only.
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
