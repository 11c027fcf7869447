/*
 * Moves the content under the viewport by drag, wheel, glide or direct request. Each of these ends
 * in MoveContent, which shifts the anchored position and tells the listeners, while the limits
 * come from bounds measured in the viewport's space after a layout rebuild. During a drag
 * LateUpdate samples the velocity; after release it spends that velocity, and at rest it clamps
 * again only when the content has changed.
 */
#include "engine/ui/scroll_rect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.get()) return v;
  return dynamic_cast<RectTransform*>(&transform());
}

// The first corner seeds the extremes, so the origin is not drawn into the box by mistake. A
// rotated rect gives the upright box around it.
Rect ScrollRect::BoundsInView(const RectTransform& rect, const RectTransform& view) const {
  auto corners = rect.GetWorldCorners();
  float x0 = 0, x1 = 0, y0 = 0, y1 = 0;
  for (int i = 0; i < 4; ++i) {
    Vector3 p = view.InverseTransformPoint(corners[i]);
    if (i == 0) {
      x0 = x1 = p.x;
      y0 = y1 = p.y;
    }
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool ScrollRect::Bounds(Rect* content_bounds, Rect* view) {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return false;
  // Rows added or removed since the last layout must be placed before the bounds are read.
  LayoutRebuilder::ForceRebuildLayoutImmediate(*c);
  *view = v->rect();
  *content_bounds = BoundsInView(*c, *v);
  return true;
}

// With the viewport from y -100 to 100 and the content from -220 to 80, there is a gap of 20 at
// the top, so offset.y is 20. Content larger than the viewport cannot leave gaps on both sides, so
// one correction per axis is enough.
Vector2 ScrollRect::ClampOffset() {
  Rect cb, vb;
  if (movementType != MovementType::Clamped || !Bounds(&cb, &vb)) return {};
  Vector2 offset;
  if (cb.height <= vb.height) {
    offset.y = vb.yMax() - cb.yMax();
  } else if (cb.yMax() < vb.yMax()) {
    offset.y = vb.yMax() - cb.yMax();
  } else if (cb.yMin() > vb.yMin()) {
    offset.y = vb.yMin() - cb.yMin();
  }
  if (cb.width <= vb.width) {
    offset.x = vb.xMin() - cb.xMin();
  } else if (cb.xMin() > vb.xMin()) {
    offset.x = vb.xMin() - cb.xMin();
  } else if (cb.xMax() < vb.xMax()) {
    offset.x = vb.xMax() - cb.xMax();
  }
  if (!horizontal) offset.x = 0;
  if (!vertical) offset.y = 0;
  return offset;
}

void ScrollRect::MoveContent(Vector2 delta) {
  RectTransform* c = content.get();
  // A zero move returns here, so listeners are not run for it. A drag past the limit makes two
  // moves, out and back, and notifies for both.
  if (!c || (delta.x == 0 && delta.y == 0)) return;
  c->SetAnchoredPosition(c->anchoredPosition() + delta);
  onValueChanged.Invoke(normalizedPosition());
}

// Only the axis that hit its limit loses its velocity; the other keeps gliding.
void ScrollRect::Clamp() {
  Vector2 offset = ClampOffset();
  if (offset.x != 0) velocity_.x = 0;
  if (offset.y != 0) velocity_.y = 0;
  MoveContent(offset);
}

Vector2 ScrollRect::normalizedPosition() {
  Rect cb, vb;
  if (!Bounds(&cb, &vb)) return {};
  Vector2 t;
  // Content 500 high in a viewport of 200 has 300 to travel; with its bottom 150 below the
  // viewport's, t.y is 0.5. Unrestricted movement can give values outside 0 to 1.
  if (cb.height > vb.height) t.y = (vb.yMin() - cb.yMin()) / (cb.height - vb.height);
  if (cb.width > vb.width) t.x = (vb.xMin() - cb.xMin()) / (cb.width - vb.width);
  return t;
}

void ScrollRect::SetVerticalNormalizedPosition(float t) {
  Rect cb, vb;
  if (!Bounds(&cb, &vb) || cb.height <= vb.height) return;
  t = std::clamp(t, 0.0f, 1.0f);
  // The inverse of normalizedPosition: t = 1 puts the whole overflow below the viewport, which
  // lines up the tops.
  float target_min = vb.yMin() - t * (cb.height - vb.height);
  velocity_ = Vector2();
  MoveContent(Vector2(0, target_min - cb.yMin()));
}

void ScrollRect::SetHorizontalNormalizedPosition(float t) {
  Rect cb, vb;
  if (!Bounds(&cb, &vb) || cb.width <= vb.width) return;
  t = std::clamp(t, 0.0f, 1.0f);
  float target_min = vb.xMin() - t * (cb.width - vb.width);
  velocity_ = Vector2();
  MoveContent(Vector2(target_min - cb.xMin(), 0));
}

bool ScrollRect::ScrollChildIntoView(const RectTransform& child) {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v || !child.IsChildOf(*c)) return false;
  Rect cb, vb;
  Bounds(&cb, &vb);
  // Measured after Bounds, whose layout rebuild may have moved the child.
  Rect r = BoundsInView(child, *v);
  Vector2 d;
  if (vertical) {
    if (r.height > vb.height || r.yMax() > vb.yMax())
      d.y = vb.yMax() - r.yMax();
    else if (r.yMin() < vb.yMin())
      d.y = vb.yMin() - r.yMin();
  }
  if (horizontal) {
    if (r.width > vb.width || r.xMin() < vb.xMin())
      d.x = vb.xMin() - r.xMin();
    else if (r.xMax() > vb.xMax())
      d.x = vb.xMax() - r.xMax();
  }
  velocity_ = Vector2();
  MoveContent(d);
  // Lining up a row near an end can uncover the viewport, so the clamp has the last word.
  Clamp();
  return true;
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) {
  velocity_ = Vector2();
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!c || !v) return;
  LayoutRebuilder::ForceRebuildLayoutImmediate(*c);
  // From the press, so the content stays under the finger through the
  // drag threshold.
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, data.pressPosition,
                                                           &drag_start_pointer_);
  drag_start_content_ = c->anchoredPosition();
  // Gives the first velocity sample in LateUpdate a starting point in this drag.
  last_content_ = drag_start_content_;
  dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
  RectTransform* c = content.get();
  RectTransform* v = View();
  if (!dragging_ || !c || !v) return;
  Vector2 local;
  RectTransformUtility::ScreenPointToLocalPointInRectangle(*v, data.position, &local);
  Vector2 delta = local - drag_start_pointer_;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  // Worked out from the start of the drag, not from the last event, so overshoot does not add up:
  // 50 units past the end and 50 back leave the content where it was.
  Vector2 target = drag_start_content_ + delta;
  MoveContent(target - c->anchoredPosition());
  // The drag can pull the content no further than the clamp allows.
  Vector2 offset = ClampOffset();
  MoveContent(offset);
}

void ScrollRect::OnEndDrag(PointerEventData&) {
  // The velocity is kept, for LateUpdate to glide on.
  dragging_ = false;
}

void ScrollRect::OnScroll(PointerEventData& data) {
  Vector2 d = data.scrollDelta * scrollSensitivity;
  Vector2 delta(horizontal ? -d.x : 0, vertical ? -d.y : 0);
  velocity_ = Vector2();
  MoveContent(delta);
  Clamp();
}

void ScrollRect::LateUpdate() {
  RectTransform* c = content.get();
  if (!c) return;
  const float dt = Time::unscaledDeltaTime();
  if (dragging_) {
    if (dt > 0) {
      Vector2 moved = (c->anchoredPosition() - last_content_) / dt;
      // At a dt of 0.02 this goes a fifth of the way to the newest speed, which evens out jitter;
      // holding still before release lets the speed die away.
      velocity_ = Vector2::Lerp(velocity_, moved, dt * 10);
    }
    last_content_ = c->anchoredPosition();
    return;
  }
  if (velocity_.sqrMagnitude() == 0) {
    const Vector2 size = c->size(), position = c->anchoredPosition();
    if (size != checked_size_ || position != checked_position_) {
      Clamp();
      // Read again because Clamp may have moved the content; storing the earlier values would
      // cause another layout and clamp next frame.
      checked_size_ = c->size();
      checked_position_ = c->anchoredPosition();
    }
    return;
  }
  if (!inertia) {
    velocity_ = Vector2();
    return;
  }
  // The power makes the slowdown independent of the frame rate: at 0.135, a speed of 1000 falls to
  // 135 after one second, however many frames that takes.
  velocity_ *= std::pow(decelerationRate, dt);
  // The decay alone would never reach zero, and the idle check above would not get its turn.
  if (velocity_.magnitude() < 1) velocity_ = Vector2();
  MoveContent(velocity_ * dt);
  Clamp();
}

void ScrollRect::OnDisable() {
  dragging_ = false;
  velocity_ = Vector2();
}

}  // namespace engine
