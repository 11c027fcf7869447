/*
 * A tap goes through SetIsOn, which stores the state and updates the graphic before the listeners
 * run, so they find the toggle already switched.
 */
#include "engine/ui/toggle.h"

#include "engine/ui/graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
  if (on == is_on_) return;
  SetIsOnWithoutNotify(on);
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  is_on_ = on;
  ShowState();
}

void Toggle::ShowState() {
  if (Graphic* g = graphic.get()) g->SetEnabled(is_on_);
}

void Toggle::OnPointerClick(PointerEventData&) {
  if (IsInteractable()) SetIsOn(!is_on_);
}

void Toggle::Start() {
  ShowState();
}

}  // namespace engine
