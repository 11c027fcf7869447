/*
 * Keeps the player's pick in currentSelectedCharacter until ConfirmChoice turns it into a list
 * number and hands it to Account.
 */
#include "game/signin/character_selection.h"

#include <algorithm>

#include "engine/core/log.h"
#include "game/data/account.h"
#include "game/shell/custom_scene_manager.h"

namespace game {

void CharacterSelection::ChooseCharacter(Character _char) {
  // A null pick leaves the shown character and the earlier choice as they were.
  if (!_char) return;
  if (CharacterNameText) CharacterNameText->text = _char->CharacterName;
  if (CharacterAgeText) CharacterAgeText->text = _char->CharacterAge;
  if (CharacterOriginText) CharacterOriginText->text = _char->CharacterOrigin;
  if (CharacterSprite) CharacterSprite->sprite = _char->CharacterSprite;
  // Moved last, because the lines above still read through `_char`.
  currentSelectedCharacter = std::move(_char);
}

void CharacterSelection::ConfirmChoice() {
  if (currentSelectedCharacter) {
    // Compares pointers, not contents: the pick must be the very object in the list. The third
    // entry is stored as 3, and one not in the list as 0.
    const auto at = std::find(CharacterSO.begin(), CharacterSO.end(), currentSelectedCharacter);
    const int number = at == CharacterSO.end() ? 0 : static_cast<int>(at - CharacterSO.begin()) + 1;
    if (Account::instance)
      Account::instance->SaveCharacter(number);
    else
      engine::Debug::LogError("Character choice: no Account in the scene; nothing was saved.");
  }
  CustomSceneManager::LoadNextScene();
}

}  // namespace game
