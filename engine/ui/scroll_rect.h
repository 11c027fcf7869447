// A viewport onto a content rect larger than itself, for lists longer than
// the screen: dragging moves the content with the pointer (along the axes
// allowed), and with inertia it glides on after release, slowing by
// decelerationRate each second; the mouse wheel scrolls by
// scrollSensitivity units a notch. Clamped movement keeps the content
// covering the viewport (content shorter than the viewport sits at the
// top), also when the content changes size (a list rebuilt shorter). Put a RectMask2D on the
// viewport so rows outside it are neither drawn nor tapped. The content is a child of the viewport
// with unit scale. onValueChanged runs with the normalised position whenever the content moves.
// ScrollChildIntoView brings a row fully into view, as the scenario player does before tapping it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/math/rect.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class ScrollRect : public Component,
                   public InitializePotentialDragHandler,
                   public BeginDragHandler,
                   public DragHandler,
                   public EndDragHandler,
                   public ScrollHandler {
 public:
  enum class MovementType { Unrestricted, Clamped };

  Ref<RectTransform> content;
  Ref<RectTransform> viewport;  // empty: this object's own rect
  bool horizontal = false;
  bool vertical = true;
  MovementType movementType = MovementType::Clamped;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float scrollSensitivity = 50;
  Event<Vector2> onValueChanged;

  Vector2 velocity() const { return velocity_; }
  void StopMovement() { velocity_ = Vector2(); }
  bool isDragging() const { return dragging_; }

  // 0 at the bottom (left), 1 at the top (right); 0 when the content fits.
  Vector2 normalizedPosition();
  float verticalNormalizedPosition() { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float t);
  float horizontalNormalizedPosition() { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float t);
  // Moves the content the least that shows all of `child` (its top when it
  // is taller than the viewport). False when `child` is not in the content.
  bool ScrollChildIntoView(const RectTransform& child);

  void OnInitializePotentialDrag(PointerEventData& data) override;
  void OnBeginDrag(PointerEventData& data) override;
  void OnDrag(PointerEventData& data) override;
  void OnEndDrag(PointerEventData& data) override;
  void OnScroll(PointerEventData& data) override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  RectTransform* View() const;
  // Lays the content out and returns its bounds and the view, both in the
  // viewport's space.
  bool Bounds(Rect* content_bounds, Rect* view);
  Rect BoundsInView(const RectTransform& rect, const RectTransform& view) const;
  void MoveContent(Vector2 delta);
  // How far the content must move to respect the clamp.
  Vector2 ClampOffset();
  void Clamp();

  Vector2 velocity_;
  bool dragging_ = false;
  Vector2 drag_start_pointer_;
  Vector2 drag_start_content_;
  Vector2 last_content_;
  Vector2 checked_size_;  // content size and position at the last idle clamp
  Vector2 checked_position_;
};

}  // namespace engine
