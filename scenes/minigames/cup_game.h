// The cup game of the mini-games scene: three red cups over their markers
// on a table, and the ball lying in front of them.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "game/minigames/chose_game_script.h"

namespace scenes {

// "FindTheBallGame" under `world`, inactive until the chooser starts it,
// with its FindTheBallGame. Children: "Table", "Marker 1" to "Marker 3",
// "Cup 1" to "Cup 3" (each with its collider on the child "Body"; they
// stand raised and settle onto the markers when the game opens) and "Ball".
engine::GameObject& BuildCupGame(engine::Transform& world, game::ChoseGameScript& chooser);

}  // namespace scenes
