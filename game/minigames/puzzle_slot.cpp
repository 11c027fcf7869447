/*
 * Copying a slot copies its piece reference without touching the piece's currentSlot.
 */
#include "game/minigames/puzzle_slot.h"

#include "game/minigames/puzzle_piece.h"

namespace game {

PuzzleSlot::PuzzleSlot(const PuzzleSlot& other)
    : engine::Component(other), currentPiece(other.currentPiece) {}

}  // namespace game
