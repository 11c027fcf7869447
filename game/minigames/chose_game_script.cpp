/*
 * Latches the win in a static flag, which all choosers share, and registers its reset.
 */
#include "game/minigames/chose_game_script.h"

#include "engine/core/process_state.h"

namespace game {

bool ChoseGameScript::won = false;

void ChoseGameScript::ValidateResult() {
  engine::ProcessState::Register("game::ChoseGameScript", [] { won = false; });
  if (won) return;
  won = true;
}

}  // namespace game
