/*
 * Maps elements to screen pixels and screen points back into an element's own space. Both
 * directions get their camera from the same helper: with a camera they project or cast a ray,
 * without one world x and y are taken as pixels. The bounding rect is built from the corners, and
 * the containment test from the point conversion.
 */
#include "engine/ui/rect_transform_utility.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
// The camera that shows `rect` when it stands on a world-space canvas.
Camera* WorldCamera(const RectTransform& rect) {
  // Each canvas met on the way up replaces the last, so the outermost one supplies the camera and
  // a nested canvas's own is not asked.
  Canvas* root = nullptr;
  for (Transform* t = const_cast<RectTransform*>(&rect); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return root ? root->eventCamera() : nullptr;
}
}  // namespace

std::array<Vector2, 4> RectTransformUtility::ScreenCorners(const RectTransform& rect) {
  auto world = rect.GetWorldCorners();
  Camera* camera = WorldCamera(rect);
  std::array<Vector2, 4> out;
  for (int i = 0; i < 4; ++i) {
    Vector3 p = camera ? camera->WorldToScreenPoint(world[i]) : world[i];
    out[i] = Vector2(p.x, p.y);
  }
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
                                                              Vector2 screen_point,
                                                              Vector2* local) {
  rect.rect();  // brings the placement up to date
  Vector3 world(screen_point.x, screen_point.y, 0);
  if (Camera* camera = WorldCamera(rect)) {
    // Where the camera's ray meets the element's plane.
    Ray ray = camera->ScreenPointToRay(screen_point);
    Vector3 normal = rect.forward();
    float along = Vector3::Dot(ray.direction(), normal);
    // A ray almost parallel to the plane would make the division below blow up.
    if (std::fabs(along) < 1e-6f) return false;
    float t = Vector3::Dot(rect.position() - ray.origin(), normal) / along;
    // A negative distance means that the plane lies behind the ray's origin.
    if (t < 0) return false;
    world = ray.GetPoint(t);
  }
  Vector3 p = rect.InverseTransformPoint(world);
  // `local` may be null when only the result matters; it is left unwritten on false.
  if (local) *local = Vector2(p.x, p.y);
  return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(const RectTransform& rect,
                                                        Vector2 screen_point) {
  Vector2 local;
  if (!ScreenPointToLocalPointInRectangle(rect, screen_point, &local)) return false;
  return rect.rect().Contains(local);
}

}  // namespace engine
