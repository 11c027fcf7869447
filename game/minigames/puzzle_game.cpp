/*
 * Deals the pieces once in Start, then reacts to dropped pieces through PlacePiece, which finds
 * the nearest slot, settles any swap, locks a piece that is home and checks for the win. The links
 * between slots and pieces are the whole state of the board, and SnapToSlot is the step used for
 * each move.
 */
#include "game/minigames/puzzle_game.h"

#include <utility>

#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/core/random.h"
#include "engine/core/transform.h"

namespace game {

engine::Ref<PuzzleGame> PuzzleGame::Instance;

void PuzzleGame::Awake() {
  engine::ProcessState::Register("game::PuzzleGame", [] { Instance.Reset(); });
  Instance = this;
}

void PuzzleGame::Start() {
  ShufflePuzzle();
}

void PuzzleGame::ShufflePuzzle() {
  std::vector<PuzzlePiece*> pieces;
  for (const auto& slot : slots)
    if (slot && slot->currentPiece) pieces.push_back(slot->currentPiece.get());
  // Emptied after the pieces are collected and before the deal, so slots beyond the last piece
  // keep no old entry.
  for (const auto& slot : slots)
    if (slot) slot->currentPiece.Reset();
  for (int n = static_cast<int>(pieces.size()); n >= 2; --n) {
    // With four pieces, k is first drawn for position 3, then for 2 and 1; k may equal n - 1,
    // which leaves that piece in place.
    const int k = engine::Random::Default().Range(0, n);
    std::swap(pieces[n - 1], pieces[k]);
  }
  for (size_t i = 0; i < slots.size() && i < pieces.size(); ++i)
    pieces[i]->SnapToSlot(slots[i].get());
}

PuzzleSlot* PuzzleGame::GetClosestSlot(const engine::Vector3& position) const {
  PuzzleSlot* closest = nullptr;
  float best = 0;
  for (const auto& slot : slots) {
    if (!slot) continue;
    const float d = engine::Vector3::Distance(slot->transform().position(), position);
    // Until closest is set, best holds no real distance, so the first slot is taken
    // unconditionally.
    if (!closest || d < best) {
      closest = slot.get();
      best = d;
    }
  }
  return closest;
}

void PuzzleGame::PlacePiece(PuzzlePiece* piece) {
  if (!piece) return;
  PuzzleSlot* slot = GetClosestSlot(piece->transform().position());
  if (!slot) {
    piece->SnapToSlot(piece->currentSlot.get());
    return;
  }
  if (piece->isLocked) return;
  PuzzlePiece* occupant = slot->currentPiece.get();
  if (occupant && occupant != piece) {
    if (occupant->isLocked) {
      piece->SnapToSlot(piece->currentSlot.get());
      return;
    }
    // A piece lying on no slot has no place to swap the occupant onto.
    if (!piece->currentSlot) return;
    // The occupant moves first, while currentSlot still names the place the dropped piece came
    // from: dragged from A to B, the occupant goes to A and then the piece to B.
    occupant->SnapToSlot(piece->currentSlot.get());
  }
  piece->SnapToSlot(slot);
  if (slot == piece->correctSlot.get()) piece->LockInPlace();
  CheckWin();
}

void PuzzleGame::CheckWin() {
  for (const auto& slot : slots) {
    if (!slot) return;
    PuzzlePiece* piece = slot->currentPiece.get();
    if (!piece || piece->correctSlot.get() != slot.get()) return;
  }
  engine::Debug::Log("🎉 Puzzle Solved!");
  if (choseGameManager) choseGameManager->ValidateResult();
}

}  // namespace game
