/*
 * Turns pointer events into movement in the current slot's local space and leaves the choice of
 * slot to the board on release. SnapToSlot keeps the references between piece and slot in step,
 * and isLocked gates the three pointer handlers. A drag also needs an earlier press, which sets
 * isDragging.
 */
#include "game/minigames/puzzle_piece.h"

#include "engine/core/transform.h"
#include "engine/math/mathf.h"
#include "engine/math/plane.h"
#include "game/minigames/puzzle_game.h"

namespace game {

void PuzzlePiece::SnapToSlot(PuzzleSlot* slot) {
  if (!slot) return;
  // The old slot is cleared only while it still names this piece, so a piece already snapped
  // there, as in a swap, keeps its place.
  if (PuzzleSlot* old = currentSlot.get(); old && old->currentPiece.get() == this)
    old->currentPiece.Reset();
  currentSlot = slot;
  slot->currentPiece = this;
  transform().SetParent(&slot->transform(), false);
  transform().SetPosition(slot->transform().position());
}

void PuzzlePiece::LockInPlace() {
  // Set before the renderer checks, so a piece without a usable mesh still locks.
  isLocked = true;
  if (!pieceRenderer) return;
  const auto& materials = pieceRenderer->materials();
  if (materials.size() < 2 || !materials[0] || !materials[1]) return;
  // With strength 0.35, a base channel of 0.2 and a target of 1 give 0.2 + 0.35 * 0.8 = 0.48.
  const engine::Color base = materials[0]->color;
  materials[1]->color = base + engine::Mathf::Clamp01(tintStrength) * (correctColor - base);
}

void PuzzlePiece::Start() {
  cam = engine::Camera::main();
  if (!pieceRenderer) pieceRenderer = GetComponentInChildren<engine::MeshRenderer>();
}

void PuzzlePiece::OnColliderDown(engine::PointerEventData&) {
  if (isLocked) return;
  isDragging = true;
  engine::Vector3 local = transform().localPosition();
  local.z = dragHeight;
  transform().SetLocalPosition(local);
}

void PuzzlePiece::OnColliderDrag(engine::PointerEventData& data) {
  if (isLocked || !isDragging || !currentSlot || !cam) return;
  const engine::Transform& slot = currentSlot->transform();
  const engine::Plane plane(slot.forward().normalized(), slot.position());
  const engine::Ray ray = cam->ScreenPointToRay(data.position);
  float enter = 0;
  // Parallel to the plane, or meeting it behind the camera: nothing.
  if (!plane.Raycast(ray, enter)) return;
  // The hit point replaces local x and y outright, so the piece's origin moves to the pointer and
  // no grab offset is kept.
  const engine::Vector3 local = slot.InverseTransformPoint(ray.GetPoint(enter));
  transform().SetLocalPosition(engine::Vector3(local.x, local.y, dragHeight));
}

void PuzzlePiece::OnColliderUp(engine::PointerEventData&) {
  if (isLocked) return;
  isDragging = false;
  if (PuzzleGame* board = PuzzleGame::Instance.get()) board->PlacePiece(this);
}

}  // namespace game
