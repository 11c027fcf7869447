// Joins the engine's layers that must not know each other: the world
// renderer draws canvases through the interface layer's canvas renderer.
// The program and the test fixtures call Install once before the first
// frame; calling it again does nothing.
#pragma once

namespace engine {

class EngineSystems {
 public:
  static void Install();
};

}  // namespace engine
