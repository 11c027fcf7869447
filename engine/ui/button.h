// A control that runs onClick when tapped: pressed and released over it
// while it is interactable. Code can run the listeners with onClick.Invoke().
#pragma once

#include "engine/core/event.h"
#include "engine/ui/selectable.h"

namespace engine {

class Button : public Selectable, public PointerClickHandler {
 public:
  Event<> onClick;

  void OnPointerClick(PointerEventData& data) override;
};

}  // namespace engine
