// The puzzle game of the mini-games scene: a board of three by three slots
// facing the camera, each slot framed in the colour of the piece that
// belongs on it, and the nine pieces, which the deal shuffles.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/transform.h"
#include "engine/math/vector3.h"
#include "game/minigames/chose_game_script.h"

namespace scenes {

// "PuzzleGame" under `world`, turned to face `viewer` and inactive until the
// chooser starts it, with its PuzzleGame. Children: "Board" and "Slot 1" to
// "Slot 9" (rows from the top, left to right as the viewer sees them), each
// with its "Frame"; "Piece N" belongs on "Slot N" and starts on it, as a
// child of it.
engine::GameObject& BuildPuzzleBoard(engine::Transform& world, game::ChoseGameScript& chooser,
                                     engine::Vector3 viewer);

}  // namespace scenes
