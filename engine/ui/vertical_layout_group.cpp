/*
 * Measures and places the children of one element. The measuring methods and LayOut all start from
 * LayoutChildren, so they agree on which children count. LayOut first settles the widths, then the
 * heights, which may depend on those widths, and finally positions the children from the top down.
 * Nothing is kept in the group between calls; the results go into the children's layout values.
 */
#include "engine/ui/vertical_layout_group.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/layout_utility.h"
#include "engine/ui/parts_registration.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// The anchor's values run row by row, three to a row: value 5 is column 2 (factor 1) and row 1
// (factor 0.5).
float Horizontal(TextAnchor a) {
  return (static_cast<int>(a) % 3) * 0.5f;
}
float Vertical(TextAnchor a) {
  return (static_cast<int>(a) / 3) * 0.5f;
}
}  // namespace

std::vector<RectTransform*> VerticalLayoutGroup::LayoutChildren() const {
  std::vector<RectTransform*> out;
  for (Transform* child : transform().children()) {
    if (!child->gameObject().activeSelf() || child->gameObject().IsPendingDestroy()) continue;
    auto* rc = dynamic_cast<RectTransform*>(child);
    if (!rc) continue;
    const LayoutElement* e = rc->parts().element;
    if (e && e->isActiveAndEnabled() && e->ignoreLayout) continue;
    out.push_back(rc);
  }
  return out;
}

float VerticalLayoutGroup::PreferredHeight(const RectTransform&) const {
  auto children = LayoutChildren();
  float h = padding.top + padding.bottom;
  for (RectTransform* c : children)
    h += childControlHeight ? LayoutUtility::GetPreferredHeight(*c) : c->size().y;
  // The size is unsigned, so without this check an empty list would wrap around to a huge number
  // of gaps.
  if (children.size() > 1) h += spacing * static_cast<float>(children.size() - 1);
  return h;
}

float VerticalLayoutGroup::MinHeight(const RectTransform&) const {
  auto children = LayoutChildren();
  float h = padding.top + padding.bottom;
  for (RectTransform* c : children)
    h += childControlHeight ? LayoutUtility::GetMinHeight(*c) : c->size().y;
  if (children.size() > 1) h += spacing * static_cast<float>(children.size() - 1);
  return h;
}

float VerticalLayoutGroup::PreferredWidth(const RectTransform&) const {
  float w = 0;
  for (RectTransform* c : LayoutChildren())
    w = std::max(w, childControlWidth ? LayoutUtility::GetPreferredWidth(*c) : c->size().x);
  return w + padding.left + padding.right;
}

void VerticalLayoutGroup::LayOut(RectTransform& rect) const {
  const auto children = LayoutChildren();
  if (children.empty()) return;
  const Vector2 size = rect.size();
  const float inner_w = std::max(0.0f, size.x - padding.left - padding.right);
  const float inner_h = std::max(0.0f, size.y - padding.top - padding.bottom);
  const size_t n = children.size();

  // Widths first: wrapped texts need theirs to know their heights.
  std::vector<float> widths(n), heights(n);
  for (size_t i = 0; i < n; ++i) {
    RectTransform& c = *children[i];
    float w = c.size().x;
    if (childControlWidth) {
      bool fill = childForceExpandWidth || LayoutUtility::GetFlexibleWidth(c) > 0;
      w = fill ? inner_w : std::min(LayoutUtility::GetPreferredWidth(c), inner_w);
      // The minimum is applied last and wins over the inner width: preferred 150, inner 100 and
      // minimum 120 give 120.
      w = std::max(w, LayoutUtility::GetMinWidth(c));
      // Only the width is new here; position and height are passed back unchanged until the last
      // loop sets them.
      c.SetLayoutValues(Vector2(0, 1), Vector2(0, 1), c.anchoredPosition(), Vector2(w, c.size().y));
      c.ApplyParentRect(size, rect.pivot());
    }
    widths[i] = w;
  }

  const float gaps = spacing * static_cast<float>(n - 1);
  float used = gaps;
  if (childControlHeight) {
    std::vector<float> mins(n), flex(n);
    float sum_pref = 0, sum_min = 0, sum_flex = 0;
    for (size_t i = 0; i < n; ++i) {
      heights[i] = LayoutUtility::GetPreferredHeight(*children[i]);
      // Capped at the preferred height, so shrinking towards the minimum can never enlarge a
      // child.
      mins[i] = std::min(LayoutUtility::GetMinHeight(*children[i]), heights[i]);
      flex[i] = LayoutUtility::GetFlexibleHeight(*children[i]);
      if (childForceExpandHeight) flex[i] = std::max(flex[i], 1.0f);
      sum_pref += heights[i];
      sum_min += mins[i];
      sum_flex += flex[i];
    }
    const float room = inner_h - gaps;
    if (room > sum_pref && sum_flex > 0) {
      // Heights 50 and 70 in a room of 200 leave 80 over; with flex 1 and 3 they grow by 20 and
      // 60, to 70 and 130.
      for (size_t i = 0; i < n; ++i) heights[i] += (room - sum_pref) * flex[i] / sum_flex;
    } else if (room < sum_pref) {
      // Preferred 100 and 60, minimum 40 and 20, room 110: t is (110 - 60) / (160 - 60) = 0.5,
      // giving 70 and 40. Below the summed minimums t stays 0 and the children run past the room.
      float t = sum_pref > sum_min ? std::clamp((room - sum_min) / (sum_pref - sum_min), 0.0f, 1.0f)
                                   : 0.0f;
      for (size_t i = 0; i < n; ++i) heights[i] = mins[i] + (heights[i] - mins[i]) * t;
    }
  } else {
    for (size_t i = 0; i < n; ++i) heights[i] = children[i]->size().y;
  }
  for (float h : heights) used += h;

  float y = padding.top + std::max(0.0f, inner_h - used) * Vertical(childAlignment);
  for (size_t i = 0; i < n; ++i) {
    RectTransform& c = *children[i];
    const float w = widths[i], h = heights[i];
    const float x = padding.left + (inner_w - w) * Horizontal(childAlignment);
    const Vector2 pivot = c.pivot();
    // Both anchors sit at the parent's top left corner with y pointing up, so the downward
    // distance is negated. With y 10, height 40 and pivot 0.5 the position is -30.
    c.SetLayoutValues(Vector2(0, 1), Vector2(0, 1),
                      Vector2(x + pivot.x * w, -(y + (1 - pivot.y) * h)), Vector2(w, h));
    c.ApplyParentRect(size, rect.pivot());
    y += h + spacing;
  }
}

void VerticalLayoutGroup::Awake() {
  detail::InvalidateUiParts(*this);
}
void VerticalLayoutGroup::OnDestroy() {
  detail::InvalidateUiParts(*this);
}

}  // namespace engine
