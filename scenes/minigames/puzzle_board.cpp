/*
 * Lays out the puzzle already solved: each loop pass makes a slot, its frame and its piece, and
 * links slot and piece in both directions. The slots enter the board's list in reading order, and
 * the root is left inactive.
 */
#include "scenes/minigames/puzzle_board.h"

#include <string>

#include "game/minigames/puzzle_game.h"
#include "scenes/minigames/stage_object.h"

namespace scenes {

using engine::Color;
using engine::PrimitiveType;
using engine::Vector3;

engine::GameObject& BuildPuzzleBoard(engine::Transform& world, game::ChoseGameScript& chooser,
                                     Vector3 viewer) {
  engine::GameObject& root = StageGroup("PuzzleGame", world, {0, 0.7f, 0});
  root.transform().LookAt(viewer);
  auto& board = root.AddComponent<game::PuzzleGame>();
  board.choseGameManager = chooser;
  // Forward faces the viewer, so the board lies behind the slots at -z, and
  // the viewer's left is the board's +x.
  StageObject("Board", root.transform(), PrimitiveType::Cube, {Color(0.12f, 0.12f, 0.14f, 1)},
              {0, 0, -0.1f}, {3.6f, 3.6f, 0.05f}, false);
  for (int i = 0; i < 9; ++i) {
    // For i = 5 this is row 1, column 2: the slot lands at (-1.15, 0, 0) and its colour is (0.95,
    // 0.5, 0.25).
    const int row = i / 3, column = i % 3;
    const std::string number = std::to_string(i + 1);
    // A picture of colours: red grows to the right, green downwards.
    const Color color(0.15f + 0.4f * column, 0.15f + 0.35f * row, 0.85f - 0.3f * column, 1);
    engine::GameObject& slot = StageGroup("Slot " + number, root.transform(),
                                          {(1 - column) * 1.15f, (1 - row) * 1.15f, 0});
    auto& place = slot.AddComponent<game::PuzzleSlot>();
    // The darker frame is 1.1 wide against the piece's 0.84, so a border of 0.13 shows on each
    // side even when a piece covers the slot.
    StageObject("Frame", slot.transform(), PrimitiveType::Cube,
                {Color(color.r * 0.8f, color.g * 0.8f, color.b * 0.8f, 1)}, {0, 0, -0.06f},
                {1.1f, 1.1f, 0.02f}, false);
    engine::GameObject& piece =
        StageObject("Piece " + number, slot.transform(), PrimitiveType::Cube, {color, color},
                    {0, 0, 0}, {0.84f, 0.84f, 0.12f}, true);
    auto& part = piece.AddComponent<game::PuzzlePiece>();
    part.correctSlot = place;
    // The piece's current slot and the slot's current piece describe the same fact, so they must
    // change together; correctSlot is the goal and must stay as set here.
    part.currentSlot = place;
    place.currentPiece = part;
    board.slots.push_back(place);
  }
  root.SetActive(false);
  return root;
}

}  // namespace scenes
