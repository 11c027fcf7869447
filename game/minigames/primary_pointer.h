// The press of the primary pointer, as the mini-games read it: the mouse's
// primary button, or else the first touch, in the frame it goes down.
#pragma once

#include <optional>

#include "engine/math/vector2.h"

namespace game {

class PrimaryPointer {
 public:
  // Where the primary pointer went down this frame (screen pixels), or none.
  static std::optional<engine::Vector2> PressedThisFrame();
};

}  // namespace game
