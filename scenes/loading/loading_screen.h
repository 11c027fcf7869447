// The loading scene's screen: a progress bar that the game's LoadingManager
// fills while the wanted scene loads, and a row of dots that LoadingDots
// animates, on the scene's canvas.
#pragma once

#include "engine/ui/canvas.h"

namespace scenes {

// "ProgressBar" (a slider the player cannot move, with "Fill Area/Fill"),
// "LoadingDots" under it, and "LoadingManager" at the scene's root.
void BuildLoadingScreen(engine::Canvas& canvas);

}  // namespace scenes
