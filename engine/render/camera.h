// A camera component: a perspective (vertical field of view, near and far
// planes) or orthographic view from its object's position and rotation. It
// draws the layers of its culling mask, in depth order with the other
// cameras, into the screen or into a render texture, after clearing to a
// colour or a background picture (the AR camera's feed). Screen points are
// pixels of its target with y up from the bottom-left corner; a screen
// point's z is the distance in front of the camera in world units.
#pragma once

#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/math/color.h"
#include "engine/math/matrix4x4.h"
#include "engine/math/ray.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/layer_mask.h"
#include "engine/render/render_texture.h"
#include "engine/render/texture2d.h"

namespace engine {

enum class CameraClearFlags {
  SolidColor,  // the background colour, or the background texture when one is set
  DepthOnly,   // keep what earlier cameras drew, clear the depth
  Nothing,
};

class Camera : public Component {
 public:
  Camera() = default;
  Camera(const Camera& other) = default;

  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half the view's height in world units
  int cullingMask = LayerMask::kEverything;
  CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
  Color backgroundColor = Color(0.19f, 0.3f, 0.47f, 1);
  std::shared_ptr<Texture2D> backgroundTexture;  // stretched over the whole target
  float depth = 0;                               // lower depths draw first
  std::shared_ptr<RenderTexture> targetTexture;  // none: the screen

  // The first enabled camera of an active object tagged "MainCamera", in
  // creation order; nullptr when there is none.
  static Camera* main();
  // Enabled cameras of active objects, in drawing order (depth, then
  // creation order).
  static std::vector<Camera*> allCameras();

  int pixelWidth() const;
  int pixelHeight() const;
  float aspect() const;

  Matrix4x4 worldToCameraMatrix() const;
  Matrix4x4 projectionMatrix() const { return ProjectionFor(aspect()); }
  // The projection for a target of another shape.
  Matrix4x4 ProjectionFor(float aspect) const;
  Matrix4x4 viewProjectionMatrix() const { return projectionMatrix() * worldToCameraMatrix(); }

  Vector3 WorldToScreenPoint(const Vector3& world) const;
  // x, y in pixels, z the distance in front of the camera.
  Vector3 ScreenToWorldPoint(const Vector3& screen) const;
  Vector3 WorldToViewportPoint(const Vector3& world) const;
  // From the near plane through the screen point, away from the camera.
  Ray ScreenPointToRay(const Vector2& screen) const;
  Ray ScreenPointToRay(const Vector3& screen) const { return ScreenPointToRay(Vector2(screen)); }
};

}  // namespace engine
