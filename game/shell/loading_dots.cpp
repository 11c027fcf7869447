/*
 * Looks up the label once at start, then one endless coroutine steps through the three texts, a
 * full round taking 1.5 s.
 */
#include "game/shell/loading_dots.h"

#include "engine/core/game_object.h"

namespace game {

void LoadingDots::Start() {
  textMesh = GetComponent<engine::Text>();
  StartCoroutine(AnimateDots());
}

engine::Routine LoadingDots::AnimateDots() {
  static constexpr const char* kFrames[] = {".", "..", "..."};
  for (;;) {
    for (const char* dots : kFrames) {
      if (textMesh) textMesh->text = dots;
      co_await engine::WaitForSeconds(0.5f);
    }
  }
}

}  // namespace game
