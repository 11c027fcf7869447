/*
 * Maps points between the screen and a camera's picture, and copies that picture into the canvas.
 * Both mappings, the texture size and the pointer test rest on the view's rect on the screen, read
 * anew on each call. FitTexture runs on enable and in each LateUpdate to give the camera a target;
 * Draw shows nothing until that target exists.
 */
#include "engine/ui/camera_view.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/render/raster.h"
#include "engine/render/render_texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/rect_transform_utility.h"

namespace engine {

CameraView* CameraView::Showing(const Camera& camera) {
  for (CameraView* view : Engine::Current().Objects().FindAllOfType<CameraView>())
    if (view->isActiveAndEnabled() && view->camera.get() == &camera) return view;
  return nullptr;
}

std::optional<Vector2> CameraView::ScreenToCamera(Vector2 screen) const {
  Camera* cam = camera.get();
  if (!cam) return std::nullopt;
  const Rect r = RectTransformUtility::ScreenRect(rectTransform());
  if (r.width <= 0 || r.height <= 0 || !r.Contains(screen)) return std::nullopt;
  // The share of the rect crossed, scaled to camera pixels: 50 into a rect 200 wide, with a camera
  // 400 wide, gives 100.
  return Vector2((screen.x - r.x) / r.width * static_cast<float>(cam->pixelWidth()),
                 (screen.y - r.y) / r.height * static_cast<float>(cam->pixelHeight()));
}

Vector2 CameraView::CameraToScreen(Vector2 pixel) const {
  Camera* cam = camera.get();
  const Rect r = RectTransformUtility::ScreenRect(rectTransform());
  if (!cam) return pixel;
  return Vector2(r.x + pixel.x / static_cast<float>(cam->pixelWidth()) * r.width,
                 r.y + pixel.y / static_cast<float>(cam->pixelHeight()) * r.height);
}

GameObject* CameraView::ColliderUnder(Vector2 screen) const {
  auto pixel = ScreenToCamera(screen);
  if (!pixel) return nullptr;
  // A pixel came back, so the camera is known to exist here.
  const Camera& cam = *camera;
  auto hit = Physics::Raycast(cam.ScreenPointToRay(*pixel), Physics::kInfinity,
                              cam.cullingMask & Physics::kDefaultRaycastLayers);
  return hit && hit->collider ? &hit->collider->gameObject() : nullptr;
}

void CameraView::FitTexture() {
  Camera* cam = camera.get();
  if (!cam) return;
  const Rect r = RectTransformUtility::ScreenRect(rectTransform());
  const int width = static_cast<int>(std::lround(r.width));
  const int height = static_cast<int>(std::lround(r.height));
  // A rect that rounds to nothing leaves the camera with the texture it already has.
  if (width <= 0 || height <= 0) return;
  const auto& current = cam->targetTexture;
  // LateUpdate comes here every frame; without this test each frame would make a new texture.
  if (current && current->width() == width && current->height() == height) return;
  cam->targetTexture = RenderTexture::Create(width, height, true);
}

void CameraView::Draw(Raster& raster, const Rect& pixels, float alpha, float) {
  Camera* cam = camera.get();
  const Color tint = DrawColor(alpha);
  if (!cam || !cam->targetTexture || tint.a <= 0) return;
  const RenderTexture& source = *cam->targetTexture;
  std::shared_ptr<Texture2D>& picture = *picture_;
  // The copy is kept between draws and made again only when it is missing or the size has changed.
  if (!picture || picture->width() != source.width() || picture->height() != source.height())
    picture = Texture2D::Create(source.width(), source.height());
  if (!picture) return;
  picture->ReadPixels(
      source, Rect(0, 0, static_cast<float>(source.width()), static_cast<float>(source.height())),
      0, 0);
  raster.DrawTexture(pixels, *picture, Rect(0, 0, 1, 1), tint, FilterMode::Point);
}

void CameraView::OnEnable() {
  // Places the elements first, so FitTexture measures the current rect rather than a stale one.
  if (Canvas* root = canvas()) root->UpdateCanvas();
  FitTexture();
}

void CameraView::LateUpdate() {
  FitTexture();
}

}  // namespace engine
