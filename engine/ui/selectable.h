// The base of the controls the pointer works (buttons, toggles, sliders,
// input fields, dropdowns): an interactable flag, which together with the
// canvas groups above says whether the control reacts, and selection by the
// event system when pressed. A control that does not react still catches
// the pointer, so what lies beneath it gets nothing. Its target graphic is
// tinted by its state at the end of each frame: pressedColor while pressed,
// disabledColor while it does not react, normalColor otherwise.
#pragma once

#include "engine/core/component.h"
#include "engine/ui/event_handlers.h"
#include "engine/ui/graphic.h"

namespace engine {

class Selectable : public Component,
                   public PointerDownHandler,
                   public PointerUpHandler,
                   public SelectHandler,
                   public DeselectHandler {
 public:
  bool interactable = true;
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::white;
  Color pressedColor = Color(0.78f, 0.78f, 0.78f, 1);
  Color disabledColor = Color(0.78f, 0.78f, 0.78f, 0.5f);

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
  void LateUpdate() override;

 private:
  bool pressed_ = false;
  bool selected_ = false;
};

}  // namespace engine
