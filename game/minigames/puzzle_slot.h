// One place of a puzzle board. It knows the piece lying on it; the piece
// knows it back (PuzzlePiece::currentSlot), and the board keeps the two
// pointing at each other after every deal and placement.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"

namespace game {

class PuzzlePiece;

class PuzzleSlot : public engine::Component {
 public:
  PuzzleSlot() = default;
  // Defined where PuzzlePiece is complete, which a copy of the Ref needs.
  PuzzleSlot(const PuzzleSlot& other);

  // The piece lying on the slot, or empty.
  engine::Ref<PuzzlePiece> currentPiece;
};

}  // namespace game
