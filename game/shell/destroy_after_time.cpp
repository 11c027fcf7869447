/*
 * Leaves the wait to the engine through one delayed Destroy call.
 */
#include "game/shell/destroy_after_time.h"

#include "engine/core/engine.h"

namespace game {

void DestroyAfterTime::Start() {
  engine::Destroy(gameObject(), lifetime);
}

}  // namespace game
