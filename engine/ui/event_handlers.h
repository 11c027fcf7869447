// What the event system tells the components under a pointer, and the
// interfaces through which it tells them. A component takes an event by
// also deriving from the interface; the event system looks for the first
// active, enabled taker from the object hit up through its parents.
#pragma once

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"

namespace engine {

struct PointerEventData {
  int pointerId = -1;  // the finger id, or -1 for the mouse's primary button
  Vector2 position;    // screen pixels
  Vector2 delta;       // since the last frame
  Vector2 pressPosition;
  Vector2 scrollDelta;
  bool dragging = false;
  bool eligibleForClick = false;
  Ref<GameObject> pointerCurrentRaycast;  // topmost object under the pointer now
  Ref<GameObject> rawPointerPress;        // topmost object under the press
  Ref<GameObject> pointerPress;           // the object that took the press
  Ref<GameObject> pointerDrag;            // the object that takes the drag
  Ref<GameObject> colliderPress;          // the collider's object pressed (main camera or a view)
};

class PointerDownHandler {
 public:
  virtual ~PointerDownHandler() = default;
  virtual void OnPointerDown(PointerEventData& data) = 0;
};
class PointerUpHandler {
 public:
  virtual ~PointerUpHandler() = default;
  virtual void OnPointerUp(PointerEventData& data) = 0;
};
// Released over the same object that took the press, without a drag by
// another object in between.
class PointerClickHandler {
 public:
  virtual ~PointerClickHandler() = default;
  virtual void OnPointerClick(PointerEventData& data) = 0;
};
// At the press, on the object that would take a drag.
class InitializePotentialDragHandler {
 public:
  virtual ~InitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(PointerEventData& data) = 0;
};
class BeginDragHandler {
 public:
  virtual ~BeginDragHandler() = default;
  virtual void OnBeginDrag(PointerEventData& data) = 0;
};
class DragHandler {
 public:
  virtual ~DragHandler() = default;
  virtual void OnDrag(PointerEventData& data) = 0;
};
class EndDragHandler {
 public:
  virtual ~EndDragHandler() = default;
  virtual void OnEndDrag(PointerEventData& data) = 0;
};
// The mouse wheel over the object.
class ScrollHandler {
 public:
  virtual ~ScrollHandler() = default;
  virtual void OnScroll(PointerEventData& data) = 0;
};
class SelectHandler {
 public:
  virtual ~SelectHandler() = default;
  virtual void OnSelect() = 0;
};
class DeselectHandler {
 public:
  virtual ~DeselectHandler() = default;
  virtual void OnDeselect() = 0;
};

// 3D objects under the pointer, through the main camera's ray and their
// colliders (when no interface element is over the pointer, or through a
// CameraView's camera when that view is the topmost element): every taker on
// the collider's object hears the press, then OnColliderDrag every frame
// the pointer stays held after it (moving or not), then OnColliderUp when
// the pointer is lifted, wherever it is by then.
class ColliderPointerHandler {
 public:
  virtual ~ColliderPointerHandler() = default;
  virtual void OnColliderDown(PointerEventData&) {}
  virtual void OnColliderDrag(PointerEventData&) {}
  virtual void OnColliderUp(PointerEventData&) {}
};

}  // namespace engine
