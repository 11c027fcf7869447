/*
 * Turns anchors, pivot, anchored position and size delta into a size and a local position, working
 * from the topmost rect down. The transform's local position can also be moved directly, so each
 * placement remembers what it wrote and Absorb folds any difference back into the anchored
 * position. Setters absorb first, change their values, then update the whole chain of parents.
 */
#include "engine/ui/rect_transform.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_element.h"
#include "engine/ui/rect_mask_2d.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

namespace {
Vector2 Lerp(Vector2 a, Vector2 b, Vector2 t) {
  return {a.x + (b.x - a.x) * t.x, a.y + (b.y - a.y) * t.y};
}
}  // namespace

// If Place wrote x = 10 and the transform now stands at 15, the anchored x grows by 5. It must run
// before anchors, pivot or position change, or the next Place would overwrite the move. Before the
// first placement there is nothing to compare with.
void RectTransform::Absorb() {
  if (!written_) return;
  Vector3 lp = localPosition();
  if (lp.x != written_local_.x || lp.y != written_local_.y) {
    anchored_position_.x += lp.x - written_local_.x;
    anchored_position_.y += lp.y - written_local_.y;
  }
  written_local_ = lp;
}

void RectTransform::Place() {
  Absorb();
  // Under a parent 200 wide, anchors 0 to 1 with size delta -20 give 180. With both pivots at 0.5
  // the reference point is -100 + 200 * 0.5 = 0, so the anchored x is the local x.
  size_ = Vector2::Scale(parent_size_, anchor_max_ - anchor_min_) + size_delta_;
  Vector2 parent_min = -Vector2::Scale(parent_pivot_, parent_size_);
  Vector2 anchor_point = Lerp(anchor_min_, anchor_max_, pivot_);
  Vector2 ref = parent_min + Vector2::Scale(parent_size_, anchor_point);
  Vector3 lp = localPosition();
  Vector3 placed(ref.x + anchored_position_.x, ref.y + anchored_position_.y, lp.z);
  // Writes only on a real change and keeps z, which the layout does not own.
  if (placed.x != lp.x || placed.y != lp.y) SetLocalPosition(placed);
  written_local_ = placed;
  written_ = true;
}

void RectTransform::ApplyParentRect(Vector2 parent_size, Vector2 parent_pivot) {
  parent_size_ = parent_size;
  parent_pivot_ = parent_pivot;
  Place();
}

void RectTransform::DriveAsScreenRoot(Vector2 size, Vector3 center, float scale) {
  anchor_min_ = anchor_max_ = Vector2();
  pivot_ = Vector2(0.5f, 0.5f);
  size_delta_ = size_ = size;
  parent_size_ = Vector2();
  if (localScale() != Vector3(scale, scale, scale)) SetLocalScale(Vector3(scale, scale, scale));
  if (position() != center) SetPosition(center);
  // Read back because a world position was set. With a zero parent size the reference point is
  // zero, so the local position serves directly as the anchored one.
  written_local_ = localPosition();
  anchored_position_ = Vector2(written_local_.x, written_local_.y);
  written_ = true;
}

// Stores the values without placing; size and position stay old until the next ApplyParentRect or
// chain update.
void RectTransform::SetLayoutValues(Vector2 anchor_min, Vector2 anchor_max,
                                    Vector2 anchored_position, Vector2 size_delta) {
  Absorb();
  anchor_min_ = anchor_min;
  anchor_max_ = anchor_max;
  anchored_position_ = anchored_position;
  size_delta_ = size_delta;
}

void RectTransform::SetLayoutSize(Axis axis, float size) {
  Absorb();
  int i = axis == Axis::Horizontal ? 0 : 1;
  // Inverts the size formula in Place: for 150 under a parent of 200 stretched 0 to 1, the delta
  // is -50. It relies on the stored parent size, with no walk up the chain.
  size_delta_[i] = size - parent_size_[i] * (anchor_max_[i] - anchor_min_[i]);
  Place();
}

RectTransform* RectTransform::parentRect() const {
  return parent() ? dynamic_cast<RectTransform*>(parent()) : nullptr;
}

void RectTransform::ChainUpdate() {
  std::vector<RectTransform*> chain;
  // Collected upwards and applied in reverse, so each parent has its size before its child uses
  // it. The chain ends at the first parent that is not a RectTransform.
  for (RectTransform* r = this; r; r = r->parentRect()) chain.push_back(r);
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    RectTransform* r = *it;
    Canvas* canvas = r->parts().canvas;
    // Such a canvas sets its own rect, so anchors must not be applied over it.
    if (canvas && canvas->DrivesItsRect()) {
      canvas->DriveRect();
      continue;
    }
    // Without a parent rect the parent size is zero, so the size is just the size delta.
    if (RectTransform* p = r->parentRect())
      r->ApplyParentRect(p->size_, p->pivot_);
    else
      r->ApplyParentRect(Vector2(), Vector2(0.5f, 0.5f));
  }
}

void RectTransform::UpdateGeometry() {
  ChainUpdate();
}

void RectTransform::SetAnchorMin(Vector2 v) {
  Absorb();
  anchor_min_ = v;
  ChainUpdate();
}
void RectTransform::SetAnchorMax(Vector2 v) {
  Absorb();
  anchor_max_ = v;
  ChainUpdate();
}
void RectTransform::SetAnchors(Vector2 min, Vector2 max) {
  Absorb();
  anchor_min_ = min;
  anchor_max_ = max;
  ChainUpdate();
}
void RectTransform::SetPivot(Vector2 v) {
  Absorb();
  pivot_ = v;
  ChainUpdate();
}
Vector2 RectTransform::anchoredPosition() const {
  // Even a read has to absorb, or it would miss a direct move of the transform.
  const_cast<RectTransform*>(this)->Absorb();
  return anchored_position_;
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
  Absorb();
  anchored_position_ = v;
  ChainUpdate();
}
void RectTransform::SetSizeDelta(Vector2 v) {
  Absorb();
  size_delta_ = v;
  ChainUpdate();
}

// With size delta -20, pivot 0.5 and anchored x 0, offsetMin is 10 and offsetMax is -10: the gaps
// to the anchors.
Vector2 RectTransform::offsetMin() const {
  Vector2 ap = anchoredPosition();
  return ap - Vector2::Scale(size_delta_, pivot_);
}
Vector2 RectTransform::offsetMax() const {
  Vector2 ap = anchoredPosition();
  return ap + Vector2::Scale(size_delta_, Vector2::one - pivot_);
}
void RectTransform::SetOffsetMin(Vector2 v) {
  // The opposite edge is read before anything changes so that it stays put: with max -10, setting
  // min to 30 gives delta -40 and anchored x 10, and max is still -10.
  Vector2 max = offsetMax();
  Absorb();
  size_delta_ = max - v;
  anchored_position_ = v + Vector2::Scale(size_delta_, pivot_);
  ChainUpdate();
}
void RectTransform::SetOffsetMax(Vector2 v) {
  Vector2 min = offsetMin();
  Absorb();
  size_delta_ = v - min;
  anchored_position_ = min + Vector2::Scale(size_delta_, pivot_);
  ChainUpdate();
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
  // Refreshes the parent size that the formula below divides between anchors and delta.
  ChainUpdate();
  int i = axis == Axis::Horizontal ? 0 : 1;
  Vector2 d = size_delta_;
  d[i] = size - parent_size_[i] * (anchor_max_[i] - anchor_min_[i]);
  SetSizeDelta(d);
}

void RectTransform::StretchToParent() {
  Absorb();
  anchor_min_ = Vector2();
  anchor_max_ = Vector2::one;
  size_delta_ = Vector2();
  anchored_position_ = Vector2();
  ChainUpdate();
}

// Measured from the pivot: 100x40 with a centred pivot starts at (-50, -20). Reading it updates
// the chain, so it may move transforms.
Rect RectTransform::rect() const {
  const_cast<RectTransform*>(this)->ChainUpdate();
  return Rect(-pivot_.x * size_.x, -pivot_.y * size_.y, size_.x, size_.y);
}

std::array<Vector3, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  // Order: bottom left, top left, top right, bottom right, in local terms.
  return {TransformPoint(Vector3(r.xMin(), r.yMin(), 0)),
          TransformPoint(Vector3(r.xMin(), r.yMax(), 0)),
          TransformPoint(Vector3(r.xMax(), r.yMax(), 0)),
          TransformPoint(Vector3(r.xMax(), r.yMin(), 0))};
}

// Bounds along the world axes, so a rotated element gets a box larger than itself.
Rect RectTransform::WorldRect() const {
  auto c = GetWorldCorners();
  float x0 = c[0].x, x1 = c[0].x, y0 = c[0].y, y1 = c[0].y;
  for (const auto& p : c) {
    x0 = std::min(x0, p.x);
    x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y);
    y1 = std::max(y1, p.y);
  }
  return Rect::MinMaxRect(x0, y0, x1, y1);
}

const RectTransform::Parts& RectTransform::parts() const {
  const auto& components = gameObject().components();
  // An equal count passes as unchanged, so swapping one component for another relies on the parts'
  // own InvalidateParts calls.
  if (parts_->scanned == components.size()) return parts_->found;
  parts_->found = Parts();
  for (const auto& c : components) {
    Component* p = c.get();
    // The first component of each kind wins; later duplicates are ignored.
    if (!parts_->found.canvas) parts_->found.canvas = dynamic_cast<Canvas*>(p);
    if (!parts_->found.group) parts_->found.group = dynamic_cast<CanvasGroup*>(p);
    if (!parts_->found.graphic) parts_->found.graphic = dynamic_cast<Graphic*>(p);
    if (!parts_->found.mask) parts_->found.mask = dynamic_cast<RectMask2D*>(p);
    if (!parts_->found.layout) parts_->found.layout = dynamic_cast<VerticalLayoutGroup*>(p);
    if (!parts_->found.fitter) parts_->found.fitter = dynamic_cast<ContentSizeFitter*>(p);
    if (!parts_->found.element) parts_->found.element = dynamic_cast<LayoutElement*>(p);
  }
  parts_->scanned = components.size();
  return parts_->found;
}

}  // namespace engine
