// One draggable piece of a puzzle board. Pressed on its collider it lifts
// off its slot by `dragHeight` and follows the pointer over the slot's plane
// while the pointer is held; released, it asks the board (PuzzleGame::
// Instance) to place it, and a release with no board leaves it where it is.
// A piece dropped on its own slot is locked there for good and its second
// material is tinted towards `correctColor`; a locked piece ignores the
// pointer. The piece is a child of its slot, so it turns and scales with it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/math/color.h"
#include "engine/render/camera.h"
#include "engine/render/mesh_renderer.h"
#include "engine/ui/event_handlers.h"
#include "game/minigames/puzzle_slot.h"

namespace game {

class PuzzlePiece : public engine::Component, public engine::ColliderPointerHandler {
 public:
  // The slot the piece lies on (or was last snapped to).
  engine::Ref<PuzzleSlot> currentSlot;
  // Where the piece belongs.
  engine::Ref<PuzzleSlot> correctSlot;
  bool isLocked = false;
  // The visible mesh; its second material carries the tint. Found on the
  // piece or below it at start when not set.
  engine::Ref<engine::MeshRenderer> pieceRenderer;
  engine::Color correctColor = engine::Color(0, 1, 0, 1);
  float tintStrength = 0.35f;  // clamped to [0, 1]
  bool isDragging = false;
  // The camera that follows the pointer: the main camera at start.
  engine::Ref<engine::Camera> cam;
  // Lift off the slot along its forward axis, in the slot's local units.
  float dragHeight = 0.3f;

  // Puts the piece on `slot` (a child of it, at its position); an empty
  // slot changes nothing.
  void SnapToSlot(PuzzleSlot* slot);
  // Locks the piece and tints its second material: base + clamp01(strength)
  // * (correctColor - base), per channel, the base being the first
  // material's colour.
  void LockInPlace();

  void Start() override;
  void OnColliderDown(engine::PointerEventData& data) override;
  void OnColliderDrag(engine::PointerEventData& data) override;
  void OnColliderUp(engine::PointerEventData& data) override;
};

}  // namespace game
