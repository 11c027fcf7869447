// Where interface elements are on the screen, for the widgets that follow
// the pointer and for the scenario player, which checks that an element is
// on screen before it taps it. Screen points are pixels, origin
// bottom-left. Elements of a world-space canvas are seen through the
// canvas's event camera (its worldCamera, else the main camera); elements
// outside any canvas count as screen space.
#pragma once

#include <array>

#include "engine/math/rect.h"
#include "engine/math/vector2.h"

namespace engine {

class RectTransform;

class RectTransformUtility {
 public:
  // Bottom-left, top-left, top-right, bottom-right, in screen pixels.
  static std::array<Vector2, 4> ScreenCorners(const RectTransform& rect);
  // The corners' bounding rect.
  static Rect ScreenRect(const RectTransform& rect);
  // The screen point in the element's own rect space; false when the point
  // cannot be placed on the element's plane.
  static bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen_point,
                                                 Vector2* local);
  static bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen_point);
};

}  // namespace engine
