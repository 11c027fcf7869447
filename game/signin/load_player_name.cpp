/*
 * Copies the stored user name to the label at start, through the method that later updates also
 * use.
 */
#include "game/signin/load_player_name.h"

#include "game/data/player_prefs_helper.h"

namespace game {

void LoadPlayerName::Start() {
  UpdatePlayerName(PlayerPrefsHelper::Load<std::string>("UserUsername", ""));
}

void LoadPlayerName::UpdatePlayerName(const std::string& newName) {
  if (playerNameText) playerNameText->text = newName;
}

}  // namespace game
