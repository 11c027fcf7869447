/*
 * Start begins a coroutine, which reads asyncTime once before its single wait.
 */
#include "game/shell/async_simulation.h"

namespace game {

void AsyncSimulation::Start() {
  StartCoroutine(executeEvent());
}

engine::Routine AsyncSimulation::executeEvent() {
  co_await engine::WaitForSeconds(asyncTime);
  customEvent.Invoke();
}

}  // namespace game
