// The root of a tree of interface elements. A screen-space canvas covers the
// screen (Screen::width() by Screen::height() pixels, origin bottom-left, y
// up) and draws over the world, canvases of higher sortingOrder on top; its
// scale factor turns canvas units into pixels: with a reference resolution
// it scales the reference to the screen (matching width at 0, height at 1,
// in between logarithmically), else it is the scaleFactor set. A
// world-space canvas stands in the world at its own transform, its rect
// sized by its RectTransform, drawn by the cameras and hit through the
// camera's ray.
//
// Elements draw in hierarchy order (a parent before its children, children
// in sibling order); later ones are on top. Canvases nested in another
// canvas are part of their root canvas. Updating a canvas lays out its
// layout groups, places every element and lists its graphics with their
// combined canvas-group state and mask clip. Every canvas updates at the
// end of each frame (drawn or not), and drawing and raycasting update
// first, so they always see the current tree. Objects being destroyed are
// left out at once.
#pragma once

#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/not_copied.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace engine {

class Graphic;

enum class RenderMode { ScreenSpaceOverlay, WorldSpace };

// One graphic of an updated canvas, in the root canvas's own units (its
// rect's space, origin at its pivot).
struct CanvasItem {
  Graphic* graphic = nullptr;
  RectTransform* rect = nullptr;
  std::array<Vector2, 4> quad;  // bottom-left, top-left, top-right, bottom-right
  Rect bounds;                  // the quad's bounding rect
  bool clipped = false;         // a RectMask2D above limits it to `clip`
  Rect clip;
  float alpha = 1;  // the canvas groups' alphas multiplied
  bool blocksRaycasts = true;
  bool interactable = true;
  float scale = 1;  // canvas units per element unit along x
};

class Canvas : public Component {
 public:
  Canvas() = default;
  ~Canvas() override = default;

  RenderMode renderMode() const { return render_mode_; }
  void SetRenderMode(RenderMode mode) { render_mode_ = mode; }
  int sortingOrder() const { return sorting_order_; }
  void SetSortingOrder(int order) { sorting_order_ = order; }

  // Scaling of a screen-space canvas. A reference resolution of zero means
  // a constant scale factor.
  Vector2 referenceResolution() const { return reference_resolution_; }
  void SetReferenceResolution(Vector2 resolution) { reference_resolution_ = resolution; }
  float matchWidthOrHeight() const { return match_; }
  void SetMatchWidthOrHeight(float match) { match_ = match; }
  // Pixels per canvas unit (the computed one with a reference resolution).
  float scaleFactor() const;
  void SetScaleFactor(float factor) { scale_factor_ = factor > 0 ? factor : 1; }

  // World-space canvases: the camera whose ray hits them (empty: the main
  // camera).
  Ref<Camera> worldCamera;
  // The camera for pointer rays: worldCamera or the main camera; nullptr
  // for screen canvases and when there is none.
  Camera* eventCamera() const;

  RectTransform& rectTransform() const;
  bool isRootCanvas() const;
  Canvas& rootCanvas() const;
  bool DrivesItsRect() const;
  // Sizes and places the root's RectTransform on the screen.
  void DriveRect();

  // Lays out and lists the graphics; the list lives until the next update
  // and must not be kept across frames.
  const std::vector<CanvasItem>& UpdateCanvas() const;
  // From the root canvas's own units to world space (pixels for a screen
  // canvas).
  Vector3 CanvasToWorld(Vector2 p) const;
  Vector2 WorldToCanvas(const Vector3& world) const;

  // Canvases (root or nested) that are active and enabled, in the order
  // they were enabled.
  static const std::vector<Canvas*>& All();
  // Screen-space root canvases, lowest sortingOrder first (ties in enable
  // order): the order they draw in.
  static std::vector<Canvas*> ScreenCanvasesInDrawOrder();
  // Brings every canvas up to date now: layout and placement.
  static void ForceUpdateCanvases();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  struct WalkState;
  void Walk(RectTransform& node, const WalkState& state) const;

  RenderMode render_mode_ = RenderMode::ScreenSpaceOverlay;
  int sorting_order_ = 0;
  Vector2 reference_resolution_;
  float match_ = 0;
  float scale_factor_ = 1;
  mutable NotCopied<std::vector<CanvasItem>> items_;
};

}  // namespace engine
