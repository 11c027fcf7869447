// Clips the elements below it to its rect, for drawing and for the pointer:
// a part of a child outside the mask is neither drawn nor hit. Masks nest
// (their rects intersect).
#pragma once

#include "engine/core/component.h"

namespace engine {

class RectMask2D : public Component {
 public:
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace engine
