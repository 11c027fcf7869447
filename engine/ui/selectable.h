// The base of the controls the pointer works (buttons, toggles, sliders,
// input fields, dropdowns): an interactable flag, which together with the
// canvas groups above says whether the control reacts, and selection by the
// event system when pressed. A control that does not react still catches
// the pointer, so what lies beneath it gets nothing.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"

namespace engine {

class Graphic;

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;

  // Enabled, active, interactable, and the canvas groups above allow it.
  bool IsInteractable() const;
  bool isPressed() const { return pressed_; }
  bool isSelected() const { return selected_; }
  // Makes this control the event system's selection.
  void Select();

  void OnPointerDown(PointerEventData& data) override;
  void OnPointerUp(PointerEventData& data) override;
  void OnSelect() override { selected_ = true; }
  void OnDeselect() override { selected_ = false; }
  void OnDisable() override;

 private:
  bool pressed_ = false;
  bool selected_ = false;
};

}  // namespace engine
