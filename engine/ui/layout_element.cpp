/*
 * Invalidates the RectTransform's cached parts when a layout element awakes or is destroyed.
 */
#include "engine/ui/layout_element.h"

#include "engine/ui/parts_registration.h"

namespace engine {

void LayoutElement::Awake() {
  detail::InvalidateUiParts(*this);
}
void LayoutElement::OnDestroy() {
  detail::InvalidateUiParts(*this);
}

}  // namespace engine
