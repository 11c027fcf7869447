/*
 * Reports a mouse press first, otherwise touch 0 if it began this frame; a second finger landing
 * beside a held one gives none.
 */
#include "game/minigames/primary_pointer.h"

#include "engine/input/input.h"

namespace game {

std::optional<engine::Vector2> PrimaryPointer::PressedThisFrame() {
  if (engine::Input::GetMouseButtonDown(0)) return engine::Input::mousePosition();
  if (engine::Input::touchCount() > 0) {
    const engine::Touch first = engine::Input::GetTouch(0);
    if (first.phase == engine::TouchPhase::Began) return first.position;
  }
  return std::nullopt;
}

}  // namespace game
