/*
 * Holds a number and mirrors it in the anchors of the fill and handle. Pointer input and the
 * setters all pass through Set, which clamps, stores, redraws and then notifies.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/rect_transform_utility.h"

namespace engine {

float Slider::Clamp(float v) const {
  // The limits may be in either order, for instance between two setter calls, and std::clamp needs
  // them sorted.
  float lo = std::min(min_, max_), hi = std::max(min_, max_);
  v = std::clamp(v, lo, hi);
  return whole_ ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  float c = Clamp(v);
  if (c == value_) {
    // An unchanged value can still need redrawing: 5 in 0 to 10 stays 5 when the maximum becomes
    // 20, but the fill drops from half to a quarter.
    ShowValue();
    return;
  }
  value_ = c;
  ShowValue();
  if (notify) onValueChanged.Invoke(value_);
}

void Slider::SetValue(float v) {
  Set(v, true);
}
void Slider::SetValueWithoutNotify(float v) {
  Set(v, false);
}
void Slider::SetMinValue(float v) {
  min_ = v;
  Set(value_, true);
}
void Slider::SetMaxValue(float v) {
  max_ = v;
  Set(value_, true);
}
void Slider::SetWholeNumbers(bool whole) {
  whole_ = whole;
  Set(value_, true);
}

float Slider::normalizedValue() const {
  if (max_ == min_) return 0;
  return std::clamp((value_ - min_) / (max_ - min_), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(min_ + (max_ - min_) * std::clamp(t, 0.0f, 1.0f));
}

void Slider::ShowValue() {
  const float t = normalizedValue();
  if (RectTransform* fill = fillRect.get()) {
    fill->SetAnchors(Vector2(0, 0), Vector2(t, 1));
    // No extra size, so the fill's edges lie on its anchors. The handle's size delta is left
    // alone, which keeps its width.
    fill->SetSizeDelta(Vector2(0, 0));
    fill->SetAnchoredPosition(Vector2(0, 0));
  }
  if (RectTransform* handle = handleRect.get()) {
    handle->SetAnchors(Vector2(t, 0), Vector2(t, 1));
    handle->SetAnchoredPosition(Vector2(0, 0));
  }
}

void Slider::FollowPointer(Vector2 screen_point) {
  auto* rt = dynamic_cast<RectTransform*>(&transform());
  if (!rt) return;
  Vector2 local;
  if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(*rt, screen_point, &local)) return;
  Rect r = rt->rect();
  if (r.width <= 0) return;
  // For a width of 200 and a centred pivot r.x is -100, so a local x of 50 gives 0.75.
  SetNormalizedValue((local.x - r.x) / r.width);
}

void Slider::OnPointerDown(PointerEventData& data) {
  Selectable::OnPointerDown(data);
  if (IsInteractable()) FollowPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
  if (IsInteractable()) FollowPointer(data.position);
}

void Slider::Start() {
  ShowValue();
}

}  // namespace engine
