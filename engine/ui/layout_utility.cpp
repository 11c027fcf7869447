/*
 * Answers the size queries of layout code from the parts cached on a RectTransform. A preferred
 * size comes from the first source available and is then raised to the minimum, so the minimum
 * wins when the two conflict.
 */
#include "engine/ui/layout_utility.h"

#include <algorithm>

#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

namespace {
// This and the next two helpers treat a disabled or inactive part as absent, which lets the next
// source decide.
const LayoutElement* Element(const RectTransform& rect) {
  const LayoutElement* e = rect.parts().element;
  return e && e->isActiveAndEnabled() ? e : nullptr;
}
const VerticalLayoutGroup* Group(const RectTransform& rect) {
  const VerticalLayoutGroup* g = rect.parts().layout;
  return g && g->isActiveAndEnabled() ? g : nullptr;
}
const Graphic* GraphicOf(const RectTransform& rect) {
  const Graphic* g = rect.parts().graphic;
  return g && g->isActiveAndEnabled() ? g : nullptr;
}
}  // namespace

// Only the layout element can set a minimum width; a minimum height can also come from the layout
// group.
float LayoutUtility::GetMinWidth(const RectTransform& rect) {
  if (const auto* e = Element(rect); e && e->minWidth >= 0) return e->minWidth;
  return 0;
}

float LayoutUtility::GetMinHeight(const RectTransform& rect) {
  if (const auto* e = Element(rect); e && e->minHeight >= 0) return e->minHeight;
  if (const auto* g = Group(rect)) return g->MinHeight(rect);
  return 0;
}

float LayoutUtility::GetPreferredWidth(const RectTransform& rect) {
  float v = -1;
  // The first source present decides alone: with a group on the object, the graphic is not asked
  // even if the group's answer is negative.
  if (const auto* e = Element(rect); e && e->preferredWidth >= 0)
    v = e->preferredWidth;
  else if (const auto* g = Group(rect))
    v = g->PreferredWidth(rect);
  else if (const auto* gr = GraphicOf(rect))
    v = gr->preferredWidth();
  // No preference falls back to the current size. A graphic preferring 80 with minWidth 100 yields
  // 100.
  if (v < 0) v = rect.size().x;
  return std::max(v, GetMinWidth(rect));
}

float LayoutUtility::GetPreferredHeight(const RectTransform& rect) {
  float v = -1;
  if (const auto* e = Element(rect); e && e->preferredHeight >= 0)
    v = e->preferredHeight;
  else if (const auto* g = Group(rect))
    v = g->PreferredHeight(rect);
  else if (const auto* gr = GraphicOf(rect))
    v = gr->preferredHeight();
  if (v < 0) v = rect.size().y;
  return std::max(v, GetMinHeight(rect));
}

float LayoutUtility::GetFlexibleWidth(const RectTransform& rect) {
  const auto* e = Element(rect);
  // Zero and negative values both mean no share of the spare room.
  return e && e->flexibleWidth > 0 ? e->flexibleWidth : 0;
}

float LayoutUtility::GetFlexibleHeight(const RectTransform& rect) {
  const auto* e = Element(rect);
  return e && e->flexibleHeight > 0 ? e->flexibleHeight : 0;
}

}  // namespace engine
