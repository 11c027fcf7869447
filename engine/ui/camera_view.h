// A window on the interface onto a camera's world. It shows the picture the
// camera draws into its render texture, stretched over the element, so a
// world drawn by its own camera can stand above the canvases under it; and
// it passes the pointer through to that world: a press on the view reaches
// the colliders the camera sees under the pointer (ColliderPointerHandler,
// with the same drag and release that follow a press on the main camera's
// colliders), while the canvases beneath it get nothing.
//
// The view keeps the camera's render texture the size of its own rect on
// the screen (at enable and in every LateUpdate, before the frame's render),
// so a view stretched over the whole screen maps screen pixels one to one
// onto the camera's pixels, and a screen point may be used with that
// camera's ScreenPointToRay directly.
#pragma once

#include <memory>
#include <optional>

#include "engine/core/not_copied.h"
#include "engine/core/ref.h"
#include "engine/math/vector2.h"
#include "engine/render/camera.h"
#include "engine/render/texture2d.h"
#include "engine/ui/graphic.h"

namespace engine {

class GameObject;

class CameraView : public Graphic {
 public:
  Ref<Camera> camera;

  // The first active, enabled view showing `camera`, or nullptr.
  static CameraView* Showing(const Camera& camera);

  // The camera's pixel under a screen point inside the view; none outside
  // it or without a camera.
  std::optional<Vector2> ScreenToCamera(Vector2 screen) const;
  // The screen point that shows a pixel of the camera's picture.
  Vector2 CameraToScreen(Vector2 pixel) const;
  // The object of the nearest collider on the camera's layers under the
  // screen point, or nullptr.
  GameObject* ColliderUnder(Vector2 screen) const;

  // Gives the camera a render texture of the view's size when it has none
  // or one of another size.
  void FitTexture();

  void Draw(Raster& raster, const Rect& pixels, float alpha, float pixels_per_unit) override;
  void OnEnable() override;
  void LateUpdate() override;

 private:
  NotCopied<std::shared_ptr<Texture2D>> picture_;
};

}  // namespace engine
