// The game scene's achievements page: a scrolling list of one tile per
// achievement of the content, filled by the game's AchievementManager
// once the player's progress has loaded.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"

namespace scenes {

// "ACHIEVEMENTS PAGE", stretched over `parent` (a page area of a canvas),
// with a canvas group for the page navigator. Children: "Title", the list
// "AchievementList" (tiles go under "AchievementList/Content") and the
// object "AchievementManager" with every achievement the content holds,
// in content order. The tile template ("AchievementTile": a canvas group,
// "Icon") is kept outside the scene.
engine::GameObject& BuildAchievementsPage(engine::Transform& parent);

}  // namespace scenes
