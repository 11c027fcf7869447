// Joins the engine's layers that must not know each other: the world
// renderer draws canvases through the interface layer's canvas renderer.
// The program and the test fixtures call Install before the first frame;
// calling it again sets the same wiring again.
#pragma once

namespace engine {

class EngineSystems {
 public:
  static void Install();
};

}  // namespace engine
