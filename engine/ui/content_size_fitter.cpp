/*
 * Sets an element's size to its content's minimum or preferred size on each axis that is not
 * Unconstrained, and signals the parts registration when a fitter comes or goes.
 */
#include "engine/ui/content_size_fitter.h"

#include "engine/ui/layout_utility.h"
#include "engine/ui/parts_registration.h"
#include "engine/ui/rect_transform.h"

namespace engine {

void ContentSizeFitter::Fit(RectTransform& rect) const {
  if (horizontalFit != FitMode::Unconstrained) {
    float w = horizontalFit == FitMode::MinSize ? LayoutUtility::GetMinWidth(rect)
                                                : LayoutUtility::GetPreferredWidth(rect);
    rect.SetLayoutSize(RectTransform::Axis::Horizontal, w);
  }
  // Height follows width, so the content's height is measured with the new width already set.
  if (verticalFit != FitMode::Unconstrained) {
    float h = verticalFit == FitMode::MinSize ? LayoutUtility::GetMinHeight(rect)
                                              : LayoutUtility::GetPreferredHeight(rect);
    rect.SetLayoutSize(RectTransform::Axis::Vertical, h);
  }
}

void ContentSizeFitter::Awake() {
  detail::InvalidateUiParts(*this);
}
void ContentSizeFitter::OnDestroy() {
  detail::InvalidateUiParts(*this);
}

}  // namespace engine
