/*
 * Flattens a tree of elements into a list of placed graphics. UpdateCanvas empties the canvas's
 * list and Walk refills it from the root down, passing each child a copy of the placement, group
 * state and clip gathered so far. The reference it returns is to that one list, so the next update
 * changes what the holder sees. A registry of enabled canvases, kept by OnEnable and OnDisable,
 * feeds the draw order and the update of all root canvases.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/process_state.h"
#include "engine/math/matrix4x4.h"
#include "engine/render/camera.h"
#include "engine/render/screen.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout_rebuilder.h"
#include "engine/ui/rect_mask_2d.h"

namespace engine {

namespace {

// x' = a x + c y + tx, y' = b x + d y + ty: placement inside a canvas, flat
// on its plane.
struct Affine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // Applies local first, then this. With this scaling by 2 and moving by 10, and local moving by
  // 3, x = 1 becomes 4 and then 18.
  Affine Then(const Affine& local) const {  // this * local
    return {a * local.a + c * local.b,        b * local.a + d * local.b,
            a * local.c + c * local.d,        b * local.c + d * local.d,
            a * local.tx + c * local.ty + tx, b * local.tx + d * local.ty + ty};
  }
};

// Without rotation the scale and position are the whole answer, so the matrix is skipped;
// otherwise its x and y parts are kept and depth is dropped.
Affine LocalAffine(const Transform& t) {
  const Quaternion q = t.localRotation();
  const Vector3 s = t.localScale();
  const Vector3 p = t.localPosition();
  if (q.x == 0 && q.y == 0 && q.z == 0) return {s.x, 0, 0, s.y, p.x, p.y};
  Matrix4x4 m = Matrix4x4::TRS(p, q, s);
  return {m(0, 0), m(1, 0), m(0, 1), m(1, 1), m(0, 3), m(1, 3)};
}

Rect Intersect(const Rect& a, const Rect& b) {
  float x0 = std::max(a.xMin(), b.xMin()), y0 = std::max(a.yMin(), b.yMin());
  float x1 = std::min(a.xMax(), b.xMax()), y1 = std::min(a.yMax(), b.yMax());
  // Rects that do not overlap give zero size, not a negative one: 0 to 10 against 20 to 30 becomes
  // 20 to 20.
  return Rect::MinMaxRect(x0, y0, std::max(x0, x1), std::max(y0, y1));
}

std::vector<Canvas*>& Registry() {
  static std::vector<Canvas*> canvases;
  // The initializer of a static runs once, so the reset is registered on the first call alone. The
  // list holds plain pointers and owns no canvas.
  static const bool registered = [] {
    ProcessState::Register("engine::Canvas", [] { canvases.clear(); });
    return true;
  }();
  (void)registered;
  return canvases;
}

}  // namespace

struct Canvas::WalkState {
  Affine m;
  float alpha = 1;
  bool blocks = true;
  bool interactable = true;
  bool clipped = false;
  Rect clip;
  float scale = 1;
};

Camera* Canvas::eventCamera() const {
  if (render_mode_ != RenderMode::WorldSpace) return nullptr;
  if (Camera* c = worldCamera.get()) return c;
  return Camera::main();
}

float Canvas::scaleFactor() const {
  if (reference_resolution_.x <= 0 || reference_resolution_.y <= 0) return scale_factor_;
  // Blends the ratios as powers of two: a screen of 1600 by 300 against 800 by 600 gives 1 and -1,
  // so a match of 0.5 gives a scale of 1, where a plain average would give 1.25.
  float lw = std::log2(Screen::width() / reference_resolution_.x);
  float lh = std::log2(Screen::height() / reference_resolution_.y);
  float m = std::clamp(match_, 0.0f, 1.0f);
  return std::exp2(lw + (lh - lw) * m);
}

RectTransform& Canvas::rectTransform() const {
  auto* rt = dynamic_cast<RectTransform*>(&transform());
  if (!rt)
    throw MissingReference("Canvas '" + name() +
                           "' needs a RectTransform (GameObject::CreateWith<RectTransform>)");
  return *rt;
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

Canvas& Canvas::rootCanvas() const {
  const Canvas* root = this;
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (Canvas* c = t->gameObject().GetComponent<Canvas>()) root = c;
  return const_cast<Canvas&>(*root);
}

bool Canvas::DrivesItsRect() const {
  return render_mode_ == RenderMode::ScreenSpaceOverlay && isRootCanvas() &&
         dynamic_cast<RectTransform*>(&transform()) != nullptr;
}

void Canvas::DriveRect() {
  float s = scaleFactor();
  // Dividing by the scale makes size times scale fill the screen: 1600 by 1200 pixels at scale 2
  // is 800 by 600 units.
  Vector2 size(Screen::width() / s, Screen::height() / s);
  rectTransform().DriveAsScreenRoot(size,
                                    Vector3(Screen::width() * 0.5f, Screen::height() * 0.5f, 0), s);
}

Vector3 Canvas::CanvasToWorld(Vector2 p) const {
  return transform().TransformPoint(Vector3(p.x, p.y, 0));
}

Vector2 Canvas::WorldToCanvas(const Vector3& world) const {
  Vector3 local = transform().InverseTransformPoint(world);
  return {local.x, local.y};
}

const std::vector<CanvasItem>& Canvas::UpdateCanvas() const {
  items_->clear();
  if (!gameObject().activeInHierarchy()) return items_;
  RectTransform& root = rectTransform();
  root.UpdateGeometry();
  WalkState state;
  Walk(root, state);
  return items_;
}

void Canvas::Walk(RectTransform& node, const WalkState& parent_state) const {
  const RectTransform::Parts& parts = node.parts();
  WalkState s = parent_state;
  // The list is in the root's own units, so the root's own transform is left out.
  if (&node != &transform()) {
    s.m = parent_state.m.Then(LocalAffine(node));
    s.scale = parent_state.scale * node.localScale().x;
  }
  // Handled before the graphic is listed, so a group also acts on its own node. Nested alphas of
  // 0.5 and 0.5 give 0.25.
  if (parts.group && parts.group->isActiveAndEnabled()) {
    const CanvasGroup& g = *parts.group;
    if (g.ignoreParentGroups) {
      s.alpha = g.alpha;
      s.blocks = g.blocksRaycasts;
      s.interactable = g.interactable;
    } else {
      s.alpha *= g.alpha;
      s.blocks = s.blocks && g.blocksRaycasts;
      s.interactable = s.interactable && g.interactable;
    }
  }
  // Layout runs before this node's rect is read and before its children are placed.
  LayoutRebuilder::LayOutNode(node);
  const Rect r = node.placedRect();
  const std::array<Vector2, 4> quad = {
      s.m.Apply({r.xMin(), r.yMin()}), s.m.Apply({r.xMin(), r.yMax()}),
      s.m.Apply({r.xMax(), r.yMax()}), s.m.Apply({r.xMax(), r.yMin()})};
  float x0 = quad[0].x, x1 = quad[0].x, y0 = quad[0].y, y1 = quad[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, quad[i].x);
    x1 = std::max(x1, quad[i].x);
    y0 = std::min(y0, quad[i].y);
    y1 = std::max(y1, quad[i].y);
  }
  const Rect bounds = Rect::MinMaxRect(x0, y0, x1, y1);
  if (parts.graphic && parts.graphic->isActiveAndEnabled()) {
    CanvasItem item;
    item.graphic = parts.graphic;
    item.rect = &node;
    item.quad = quad;
    item.bounds = bounds;
    item.clipped = s.clipped;
    item.clip = s.clip;
    item.alpha = s.alpha;
    item.blocksRaycasts = s.blocks;
    item.interactable = s.interactable;
    item.scale = s.scale;
    items_->push_back(item);
  }
  // Comes after the node's own item, so a mask clips its descendants and not itself. The clip is
  // the upright bounding rect, even when the mask is rotated.
  if (parts.mask && parts.mask->isActiveAndEnabled()) {
    s.clip = s.clipped ? Intersect(s.clip, bounds) : bounds;
    s.clipped = true;
  }
  for (Transform* child : node.children()) {
    const GameObject& object = child->gameObject();
    if (!object.activeSelf() || object.IsPendingDestroy()) continue;
    auto* rc = dynamic_cast<RectTransform*>(child);
    // A child without a RectTransform is skipped along with everything below it.
    if (!rc) continue;
    rc->ApplyParentRect(node.size(), node.pivot());
    Walk(*rc, s);
  }
}

const std::vector<Canvas*>& Canvas::All() {
  return Registry();
}

std::vector<Canvas*> Canvas::ScreenCanvasesInDrawOrder() {
  std::vector<Canvas*> out;
  for (Canvas* c : Registry())
    if (c->renderMode() == RenderMode::ScreenSpaceOverlay && c->isRootCanvas()) out.push_back(c);
  std::stable_sort(out.begin(), out.end(), [](const Canvas* a, const Canvas* b) {
    return a->sortingOrder() < b->sortingOrder();
  });
  return out;
}

void Canvas::ForceUpdateCanvases() {
  // A copy, so a canvas enabled or disabled during an update cannot invalidate this loop.
  auto canvases = Registry();
  for (Canvas* c : canvases)
    if (c->isRootCanvas()) c->UpdateCanvas();
}

void Canvas::Awake() {
  if (auto* rt = dynamic_cast<RectTransform*>(&transform()))
    rt->InvalidateParts();
  else
    Debug::LogError("Canvas '" + name() + "' needs a RectTransform; it draws nothing");
}

void Canvas::OnEnable() {
  // Kept out of the registry, since ForceUpdateCanvases could otherwise reach rectTransform, which
  // throws for such a canvas.
  if (!dynamic_cast<RectTransform*>(&transform())) return;
  auto& r = Registry();
  if (std::find(r.begin(), r.end(), this) == r.end()) r.push_back(this);
}

void Canvas::OnDisable() {
  std::erase(Registry(), this);
}

void Canvas::OnDestroy() {
  // Does nothing when OnDisable has already removed the canvas.
  std::erase(Registry(), this);
  if (auto* rt = dynamic_cast<RectTransform*>(&transform())) rt->InvalidateParts();
}

}  // namespace engine
