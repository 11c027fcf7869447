/*
 * Raises one event at start and another on the first press, then asks for its object's removal.
 */
#include "game/shell/dialog_on_click.h"

#include "engine/core/engine.h"
#include "engine/input/input.h"

namespace game {

void DialogOnClick::Start() {
  onStart.Invoke();
}

void DialogOnClick::Update() {
  if (!PressBeganThisFrame()) return;
  Cevent.Invoke();
  engine::Destroy(gameObject());
}

bool DialogOnClick::PressBeganThisFrame() {
  if (engine::Input::anyKeyDown()) return true;
  // A finger held down since an earlier frame does not count.
  for (const auto& touch : engine::Input::touches())
    if (touch.phase == engine::TouchPhase::Began) return true;
  return false;
}

}  // namespace game
