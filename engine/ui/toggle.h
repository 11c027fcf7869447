// An on/off switch: a tap flips it. Its graphic (a check mark) is shown
// while it is on. Changing the state, by a tap or from code with SetIsOn,
// runs onValueChanged with the new state (the listeners registered at that
// moment); setting the state it already has runs nothing.
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Toggle : public Selectable, public PointerClickHandler {
 public:
  Ref<Graphic> graphic;
  Event<bool> onValueChanged;

  bool isOn() const { return is_on_; }
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);

  void OnPointerClick(PointerEventData& data) override;
  void Start() override;

 private:
  void ShowState();
  bool is_on_ = true;
};

}  // namespace engine
