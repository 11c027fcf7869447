// Stacks its active children top to bottom inside its rect, less the
// padding, with spacing between them. With child size control it sets the
// children's heights (preferred heights, grown into the room left over by
// flexible children or, with force expand, by all of them; shrunk towards
// their minimum heights when the room is short) and widths (the inner width
// with force expand or a flexible child, else the preferred width, at most
// the inner width); without it children keep their own size. Children are
// aligned by childAlignment in the room they leave. Layout runs whenever
// the canvas updates (before drawing and raycasting) and on
// LayoutRebuilder::ForceRebuildLayoutImmediate, so a change to the children
// shows no later than the next draw or pointer event.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/render/text_layout.h"

namespace engine {

class RectTransform;

struct RectOffset {
  float left = 0;
  float right = 0;
  float top = 0;
  float bottom = 0;
};

class VerticalLayoutGroup : public Component {
 public:
  RectOffset padding;
  float spacing = 0;
  TextAnchor childAlignment = TextAnchor::UpperLeft;
  bool childControlWidth = true;
  bool childControlHeight = true;
  bool childForceExpandWidth = true;
  bool childForceExpandHeight = false;

  // The children the layout places: active, not being destroyed, with a
  // RectTransform, not ignoring layout; in sibling order.
  std::vector<RectTransform*> LayoutChildren() const;
  // Places the children in `rect` (this component's element) now.
  void LayOut(RectTransform& rect) const;
  float PreferredHeight(const RectTransform& rect) const;
  float PreferredWidth(const RectTransform& rect) const;
  float MinHeight(const RectTransform& rect) const;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace engine
