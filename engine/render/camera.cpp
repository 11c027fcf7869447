/*
 * Finds the enabled cameras and converts points between world, viewport and target pixels. The
 * forward path takes a world point into view space, through the projection and the divide by w,
 * then scales it to pixels. The way back, ScreenToWorldPoint, inverts no matrix: it rebuilds the
 * point from the field of view or the orthographic size.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/transform.h"
#include "engine/math/vector4.h"
#include "engine/render/screen.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979f / 180.0f;

std::vector<Camera*> EnabledCameras() {
  std::vector<Camera*> out;
  // With no current engine the list is empty, so main() gives nullptr and allCameras() an empty
  // list.
  if (!Engine::HasCurrent()) return out;
  for (Camera* c : Engine::Current().Objects().FindAllOfType<Camera>())
    if (c->isActiveAndEnabled()) out.push_back(c);
  return out;
}

}  // namespace

Camera* Camera::main() {
  for (Camera* c : EnabledCameras())
    if (c->CompareTag("MainCamera")) return c;
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  auto cameras = EnabledCameras();
  // The sort must be stable, or cameras of equal depth would lose the order in which they were
  // found.
  std::stable_sort(cameras.begin(), cameras.end(),
                   [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
  return cameras;
}

int Camera::pixelWidth() const {
  return targetTexture ? targetTexture->width() : Screen::width();
}
int Camera::pixelHeight() const {
  return targetTexture ? targetTexture->height() : Screen::height();
}
float Camera::aspect() const {
  return static_cast<float>(pixelWidth()) / static_cast<float>(pixelHeight());
}

// Scale is ignored: a camera's view depends on its placement only.
Matrix4x4 Camera::worldToCameraMatrix() const {
  const Transform& t = transform();
  // The inverse is applied first and gives camera space with +z forward; the scale then flips z,
  // so a point 5 units ahead has view z -5.
  return Matrix4x4::Scale(Vector3(1, 1, -1)) *
         Matrix4x4::TRS(t.position(), t.rotation(), Vector3::one).inverse();
}

Matrix4x4 Camera::ProjectionFor(float targetAspect) const {
  if (orthographic) {
    // Half extents: size 5 at aspect 2 gives a view 20 units wide and 10 high.
    const float h = orthographicSize;
    const float w = h * targetAspect;
    return Matrix4x4::Ortho(-w, w, -h, h, nearClipPlane, farClipPlane);
  }
  return Matrix4x4::Perspective(fieldOfView, targetAspect, nearClipPlane, farClipPlane);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 view = worldToCameraMatrix().MultiplyPoint3x4(world);
  const Vector4 clip = projectionMatrix() * Vector4(view.x, view.y, view.z, 1);
  // A w close to zero is replaced by a tiny positive one, so the divisions below never divide by
  // zero.
  const float w = std::fabs(clip.w) < 1e-12f ? 1e-12f : clip.w;
  // Maps -1..1 to 0..1. View z is negative ahead of the camera, so its negation is the distance in
  // front.
  return Vector3((clip.x / w + 1) * 0.5f, (clip.y / w + 1) * 0.5f, -view.z);
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 v = WorldToViewportPoint(world);
  return Vector3(v.x * static_cast<float>(pixelWidth()), v.y * static_cast<float>(pixelHeight()),
                 v.z);
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  // Pixels to -1..1: on a target 800 wide, x 600 gives 600 / 800 * 2 - 1 = 0.5.
  const float nx = screen.x / static_cast<float>(pixelWidth()) * 2 - 1;
  const float ny = screen.y / static_cast<float>(pixelHeight()) * 2 - 1;
  float halfH = orthographicSize;
  float scale = 1;
  if (!orthographic) {
    // Half the view's height at distance 1, which screen.z then scales: at 60 degrees it is about
    // 0.577, so 10 units ahead it is about 5.77.
    halfH = std::tan(fieldOfView * 0.5f * kDegToRad);
    scale = screen.z;
  }
  // In the camera's own frame (+z forward), then out to the world.
  const Vector3 local(nx * halfH * aspect() * scale, ny * halfH * scale, screen.z);
  const Transform& t = transform();
  return t.position() + t.rotation() * local;
}

Ray Camera::ScreenPointToRay(const Vector2& screen) const {
  const Vector3 origin = ScreenToWorldPoint(Vector3(screen.x, screen.y, nearClipPlane));
  // Orthographic rays are all parallel to forward; perspective rays fan out from the camera's
  // position.
  if (orthographic) return Ray(origin, transform().forward());
  return Ray(origin, origin - transform().position());
}

}  // namespace engine
