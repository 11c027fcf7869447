// The character chooser's screen: the picked character's portrait, name,
// age and origin, one button per playable character of the content (in
// content order, which numbers them from 1), and the confirm button, on a
// screen canvas above the scene's others. Loads the content first when
// nothing has loaded it yet.
#pragma once

#include "engine/core/game_object.h"

namespace scenes {

// Returns "CharacterSelection". Names a scenario uses: "Character1",
// "Character2", ... (one a character), "CharacterName", "CharacterAge",
// "CharacterOrigin", "CharacterPortrait", "ConfirmCharacterButton".
engine::GameObject& BuildCharacterPages();

}  // namespace scenes
