// Preferred and minimum sizes of an element for the layout groups: its
// LayoutElement's values first, then its own layout group's or graphic's
// content, then its current size.
#pragma once

namespace engine {

class RectTransform;

class LayoutUtility {
 public:
  static float GetPreferredWidth(const RectTransform& rect);
  static float GetPreferredHeight(const RectTransform& rect);
  static float GetMinWidth(const RectTransform& rect);
  static float GetMinHeight(const RectTransform& rect);
  // 0 when the element does not ask for room left over.
  static float GetFlexibleWidth(const RectTransform& rect);
  static float GetFlexibleHeight(const RectTransform& rect);
};

}  // namespace engine
