/*
 * Hands the delay over once at start, with no per-frame countdown.
 */
#include "game/shell/delete_timer.h"

#include "engine/core/engine.h"

namespace game {

void DeleteTimer::Start() {
  engine::Destroy(gameObject(), timer);
}

}  // namespace game
