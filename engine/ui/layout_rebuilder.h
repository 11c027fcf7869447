// Lays a subtree out at once, for code that reads positions and sizes
// right after changing a list (canvases lay themselves out before drawing
// and raycasting anyway).
#pragma once

namespace engine {

class RectTransform;

class LayoutRebuilder {
 public:
  // Places `rect` under its parents' current rects, then fits and lays out
  // it and everything below it, parents first.
  static void ForceRebuildLayoutImmediate(RectTransform& rect);
  // Kept for callers that mark a rebuild; the canvas update does it.
  static void MarkLayoutForRebuild(RectTransform& rect);
  // Fits and lays out `rect`'s children, then each child's subtree; `rect`
  // itself must be placed already.
  static void LayOutSubtree(RectTransform& rect);
  // Fits the node itself (ContentSizeFitter) and lays out its children.
  static void LayOutNode(RectTransform& rect);
};

}  // namespace engine
