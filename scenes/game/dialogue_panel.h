// The game scene's dialogue panel: the game's DialogScript at the bottom of
// the screen with the speaker's border, name and typed sentence, and the
// audio source for the voice clips. Hidden until a dialogue plays; it never
// takes taps itself (the panel reads a tap anywhere). The speakers are the
// content's guides, by the speaker index the trails' dialogues use.
#pragma once

#include "engine/ui/canvas.h"
#include "game/shell/dialog_script.h"

namespace scenes {

// "DialoguePanel" with "Border", "CharacterName" and "DialogueText", the
// last child of `canvas`, so it draws above the scene's pages.
game::DialogScript& BuildDialoguePanel(engine::Canvas& canvas);

}  // namespace scenes
