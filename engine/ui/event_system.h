// Turns this frame's touches and mouse into interface events, once a frame
// in its Update: every pointer is raycast against the active raycast-target
// graphics of the canvases (topmost first: screen canvases, higher ones
// first, later elements first; then world-space canvases where their
// camera's ray meets them, nearest first), skipping subtrees whose canvas
// groups do not block raycasts and parts outside their masks. A press with
// no interface element under it goes to the 3D colliders through the main
// camera's ray (ColliderPointerHandler); one whose topmost element is a
// CameraView goes to the colliders under it through that view's camera. A
// press goes to the first object under it
// that takes presses (else clicks); a click fires on release when the
// pointer is over the object that took the press; a drag begins once the
// pointer moved pixelDragThreshold pixels from the press, on the first
// object that takes drags, and takes the press away from a different
// pressed object (so dragging a list does not click its row). Selection
// follows presses: pressing elsewhere deselects, which ends an input
// field's editing. Touches and the mouse are separate pointers (the
// mouse's id is -1). One event system serves a scene; `current()` is the
// last one enabled.
#pragma once

#include <map>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Canvas;
class Graphic;

struct RaycastResult {
  GameObject* gameObject = nullptr;
  Graphic* graphic = nullptr;
  Canvas* canvas = nullptr;
  Vector2 screenPosition;
  float distance = 0;  // along the camera's ray, for world-space canvases
};

class EventSystem : public Component {
 public:
  static EventSystem* current();

  float pixelDragThreshold = 10;

  // Every raycast-target graphic under the point, topmost first. Canvases
  // are brought up to date first.
  std::vector<RaycastResult> RaycastAll(Vector2 screen_point) const;
  // Whether the pointer (a finger id held this frame, or -1 for the mouse)
  // is over an interface element.
  bool IsPointerOverGameObject(int pointerId = -1) const;

  GameObject* currentSelectedGameObject() const { return selected_.get(); }
  // Deselects the old object (its DeselectHandlers), then selects the new
  // one (its SelectHandlers); nullptr only deselects.
  void SetSelectedGameObject(GameObject* object);
  // The state of a pointer that is down, or nullptr.
  const PointerEventData* GetPointer(int pointerId) const;

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Press(PointerEventData& data);
  void Move(PointerEventData& data);
  void Release(PointerEventData& data, bool canceled);
  GameObject* TopmostAt(Vector2 screen_point) const;
  GameObject* ColliderAt(Vector2 screen_point) const;
  void ColliderEvent(PointerEventData& data, int kind);  // 0 down, 1 drag, 2 up

  std::map<int, PointerEventData> pointers_;
  Ref<GameObject> selected_;
};

}  // namespace engine
