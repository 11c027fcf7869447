// A puzzle board: pieces lie on the slots, dealt in shuffled order before
// the board's first frame, and the player drags them from slot to slot. A
// dropped piece lands on the slot nearest to it (the earlier slot on equal
// distances, however far away it was dropped); a piece already there swaps
// with it, unless that piece is locked, which sends the dropped piece back.
// Only the dropped piece locks, on reaching its own slot. When every slot
// holds its own piece, locked or not, the visit is won through the chooser;
// a later solution calls the chooser again, which lets it pass.
//
// After the deal and after every placement each slot's currentPiece and
// that piece's currentSlot point at each other. Instance is the last board
// created; pieces report to it. Draws come from engine::Random::Default().
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/vector3.h"
#include "game/minigames/chose_game_script.h"
#include "game/minigames/puzzle_piece.h"
#include "game/minigames/puzzle_slot.h"

namespace game {

class PuzzleGame : public engine::Component {
 public:
  static engine::Ref<PuzzleGame> Instance;

  // Every slot of the board, in the order used for dealing and for ties.
  std::vector<engine::Ref<PuzzleSlot>> slots;
  engine::Ref<ChoseGameScript> choseGameManager;

  // Deals the pieces lying on the slots in random order, one a slot from the
  // first; slots past the last piece stay empty. Nothing locks here.
  void ShufflePuzzle();
  // Places a released piece (see above).
  void PlacePiece(PuzzlePiece* piece);
  // The slot nearest to a world position, or nullptr without slots.
  PuzzleSlot* GetClosestSlot(const engine::Vector3& position) const;
  void CheckWin();

  void Awake() override;
  void Start() override;
};

}  // namespace game
