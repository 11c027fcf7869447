/*
 * Invalidates the RectTransform's cached parts when a mask awakes or is destroyed.
 */
#include "engine/ui/rect_mask_2d.h"

#include "engine/ui/parts_registration.h"

namespace engine {

void RectMask2D::Awake() {
  detail::InvalidateUiParts(*this);
}
void RectMask2D::OnDestroy() {
  detail::InvalidateUiParts(*this);
}

}  // namespace engine
