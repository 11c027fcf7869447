// The transform of an interface element: a rectangle placed relative to its
// parent's rectangle. Anchors (min and max, normalised to the parent's rect)
// say which part of the parent the element follows; the pivot (normalised to
// the element's own rect) is the point that the anchored position places
// and that rotation and scale turn around; the size delta is the size beyond
// the anchors' span (the whole size when both anchors are equal).
//
// The element's local position is derived from those values and the
// parent's rect each time the geometry is read (rect(), world corners) and
// when canvases update; a local position set through the Transform moves the
// anchored position by the same amount. A root canvas sizes and places its
// own RectTransform. Parents that are not RectTransforms count as a
// zero-size rect at their origin.
#pragma once

#include <array>
#include <cstddef>

#include "engine/core/not_copied.h"
#include "engine/core/transform.h"
#include "engine/math/rect.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace engine {

class Canvas;
class CanvasGroup;
class Graphic;
class RectMask2D;
class LayoutElement;
class ContentSizeFitter;
class VerticalLayoutGroup;

class RectTransform : public Transform {
 public:
  enum class Axis { Horizontal, Vertical };

  RectTransform() = default;
  ~RectTransform() override = default;

  Vector2 anchorMin() const { return anchor_min_; }
  void SetAnchorMin(Vector2 v);
  Vector2 anchorMax() const { return anchor_max_; }
  void SetAnchorMax(Vector2 v);
  void SetAnchors(Vector2 min, Vector2 max);
  Vector2 pivot() const { return pivot_; }
  // Keeps the anchored position, so the rect moves around the new pivot.
  void SetPivot(Vector2 v);
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 v);
  Vector2 sizeDelta() const { return size_delta_; }
  void SetSizeDelta(Vector2 v);
  // Offsets of the rect's lower-left and upper-right corners from their
  // anchors.
  Vector2 offsetMin() const;
  void SetOffsetMin(Vector2 v);
  Vector2 offsetMax() const;
  void SetOffsetMax(Vector2 v);
  // Makes the size along axis `size`, keeping the anchors.
  void SetSizeWithCurrentAnchors(Axis axis, float size);
  // Anchors stretched over the whole parent, no offsets.
  void StretchToParent();

  // The rect in this element's own space: its lower-left corner is at
  // -pivot * size.
  Rect rect() const;
  // Bottom-left, top-left, top-right, bottom-right, in world space. On a
  // screen-space canvas world space is screen pixels.
  std::array<Vector3, 4> GetWorldCorners() const;
  // The corners' bounding rect in world x and y; for a screen-space canvas
  // the element's rect on the screen in pixels.
  Rect WorldRect() const;

  RectTransform* parentRect() const;

  // Brings the local position up to date with the parents' rects. Reading
  // the geometry does it; systems call it after changing a parent's size.
  void UpdateGeometry();

  // The interface components of this object, found once and refreshed when
  // its components change. For the UI systems.
  struct Parts {
    Canvas* canvas = nullptr;
    CanvasGroup* group = nullptr;
    Graphic* graphic = nullptr;
    RectMask2D* mask = nullptr;
    VerticalLayoutGroup* layout = nullptr;
    ContentSizeFitter* fitter = nullptr;
    LayoutElement* element = nullptr;
  };
  const Parts& parts() const;
  // Components call it when they come and go.
  void InvalidateParts() { parts_->scanned = kNotScanned; }

  // Places this element for a parent rect of `parent_size` whose pivot is
  // `parent_pivot`. Used by the canvas update, which walks parents first.
  void ApplyParentRect(Vector2 parent_size, Vector2 parent_pivot);
  Vector2 size() const { return size_; }
  Vector2 parentSize() const { return parent_size_; }
  // The rect from the last placement, without bringing it up to date.
  Rect placedRect() const {
    return Rect(-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y);
  }
  // For layout: the size along `axis`, keeping anchors, placed at once.
  void SetLayoutSize(Axis axis, float size);
  // For layout groups, which walk parents first: sets the values without
  // placing the element (the walk places it next).
  void SetLayoutValues(Vector2 anchor_min, Vector2 anchor_max, Vector2 anchored_position,
                       Vector2 size_delta);
  // A root screen-space canvas: `size` canvas units centred on `center`
  // (pixels), scaled by `scale` pixels per unit.
  void DriveAsScreenRoot(Vector2 size, Vector3 center, float scale);

 private:
  void Absorb();  // takes an outside change of the local position into the anchored position
  void Place();   // writes the local position from the current parent values
  void ChainUpdate();

  Vector2 anchor_min_{0.5f, 0.5f};
  Vector2 anchor_max_{0.5f, 0.5f};
  Vector2 pivot_{0.5f, 0.5f};
  Vector2 anchored_position_;
  Vector2 size_delta_{100, 100};

  // Derived: the parent's rect as last seen, the size, and the local
  // position written, to notice outside changes.
  Vector2 parent_size_;
  Vector2 parent_pivot_{0.5f, 0.5f};
  Vector2 size_{100, 100};
  Vector3 written_local_;
  bool written_ = false;

  static constexpr std::size_t kNotScanned = static_cast<std::size_t>(-1);
  // The parts as last found, and the component count they were found at.
  struct PartsCache {
    Parts found;
    std::size_t scanned = kNotScanned;
  };
  mutable NotCopied<PartsCache> parts_;
};

}  // namespace engine
