/*
 * Lays out a subtree from the top down, because a child's anchors resolve against its parent's
 * finished size.
 */
#include "engine/ui/layout_rebuilder.h"

#include "engine/core/game_object.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/vertical_layout_group.h"

namespace engine {

void LayoutRebuilder::LayOutNode(RectTransform& rect) {
  const RectTransform::Parts& parts = rect.parts();
  // The fitter runs first, so the group divides the fitted size.
  if (parts.fitter && parts.fitter->isActiveAndEnabled()) parts.fitter->Fit(rect);
  if (parts.layout && parts.layout->isActiveAndEnabled()) parts.layout->LayOut(rect);
}

void LayoutRebuilder::LayOutSubtree(RectTransform& rect) {
  LayOutNode(rect);
  for (Transform* child : rect.children()) {
    // Skips the whole subtree below such a child.
    if (!child->gameObject().activeSelf() || child->gameObject().IsPendingDestroy()) continue;
    auto* rc = dynamic_cast<RectTransform*>(child);
    if (!rc) continue;
    rc->ApplyParentRect(rect.size(), rect.pivot());
    LayOutSubtree(*rc);
  }
}

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
  // Brings the ancestors' rects up to date before anything below relies on them.
  rect.UpdateGeometry();
  LayOutSubtree(rect);
}

void LayoutRebuilder::MarkLayoutForRebuild(RectTransform&) {}

}  // namespace engine
