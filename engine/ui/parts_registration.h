// Lets a UI component tell its object's RectTransform that the set of UI
// parts changed. Used by the engine/ui components only.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/rect_transform.h"

namespace engine::detail {

inline void InvalidateUiParts(const Component& component) {
  if (auto* rt = dynamic_cast<RectTransform*>(&component.transform())) rt->InvalidateParts();
}

}  // namespace engine::detail
