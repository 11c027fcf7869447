/*
 * Signals the interface parts registration when a group appears or goes, and walks up the parents
 * to settle whether controls take input.
 */
#include "engine/ui/canvas_group.h"

#include "engine/core/game_object.h"
#include "engine/ui/parts_registration.h"

namespace engine {

void CanvasGroup::Awake() {
  detail::InvalidateUiParts(*this);
}
void CanvasGroup::OnDestroy() {
  detail::InvalidateUiParts(*this);
}

bool CanvasGroup::GroupsAllowInteraction(const Component& component) {
  for (const Transform* t = &component.transform(); t; t = t->parent()) {
    for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
      if (!g->isActiveAndEnabled()) continue;
      // Tested before ignoreParentGroups, so a switched-off group blocks either way.
      if (!g->interactable) return false;
      if (g->ignoreParentGroups) return true;
    }
  }
  return true;
}

}  // namespace engine
