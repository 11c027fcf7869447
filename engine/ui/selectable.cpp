/*
 * Keeps the pressed and selected flags and turns them into a tint each LateUpdate, so a change of
 * `interactable` or of a canvas group shows without a call.
 */
#include "engine/ui/selectable.h"

#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"

namespace engine {

bool Selectable::IsInteractable() const {
  return interactable && isActiveAndEnabled() && CanvasGroup::GroupsAllowInteraction(*this);
}

void Selectable::Select() {
  if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
  if (!IsInteractable()) return;
  pressed_ = true;
  Select();
}

void Selectable::OnPointerUp(PointerEventData&) {
  // Not conditional on IsInteractable, so a control disabled during a press is still released.
  pressed_ = false;
}

void Selectable::LateUpdate() {
  if (Graphic* g = targetGraphic.get())
    g->SetTransitionTint(!IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor);
}

void Selectable::OnDisable() {
  pressed_ = false;
  if (Graphic* g = targetGraphic.get()) g->SetTransitionTint(normalColor);
  // The event system is cleared only if it still names this object, so a newer selection survives.
  if (selected_) {
    if (EventSystem* es = EventSystem::current();
        es && es->currentSelectedGameObject() == &gameObject())
      es->SetSelectedGameObject(nullptr);
    selected_ = false;
  }
}

}  // namespace engine
