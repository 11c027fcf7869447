#include "engine/ui/rect_transform_utility.h"

#include <algorithm>

#include "engine/ui/rect_transform.h"

namespace engine {

std::array<Vector2, 4> RectTransformUtility::ScreenCorners(const RectTransform& rect) {
  auto world = rect.GetWorldCorners();
  std::array<Vector2, 4> out;
  for (int i = 0; i < 4; ++i) out[i] = Vector2(world[i].x, world[i].y);
  return out;
}

Rect RectTransformUtility::ScreenRect(const RectTransform& rect) {
  auto c = ScreenCorners(rect);
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const Vector2& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(const RectTransform& rect,
                                                              Vector2 screen_point, Vector2* local) {
  rect.rect();  // brings the placement up to date
  Vector3 p = rect.InverseTransformPoint(Vector3(screen_point.x, screen_point.y, 0));
  if (local) *local = Vector2(p.x, p.y);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen_point) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen_point, &local)) return false;
  return rect.rect().Contains(local);
}

}  // namespace engine
