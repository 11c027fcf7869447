// Resizes its own element to its content's preferred size along the axes
// asked for, e.g. a list's content that grows with its rows; the element
// grows away from its pivot (a pivot at the top grows downwards).
#pragma once

#include "engine/core/component.h"

namespace engine {

class RectTransform;

class ContentSizeFitter : public Component {
 public:
  enum class FitMode { Unconstrained, MinSize, PreferredSize };
  FitMode horizontalFit = FitMode::Unconstrained;
  FitMode verticalFit = FitMode::Unconstrained;

  // Sets the element's size from its content now.
  void Fit(RectTransform& rect) const;

  void Awake() override;
  void OnDestroy() override;
};

}  // namespace engine
