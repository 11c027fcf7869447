// Raises `customEvent` once, `asyncTime` seconds (scaled game time) after
// its object starts: a designer's stand-in for work that finishes later.
// The wait belongs to this component and ends with its object.
#pragma once

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/core/routine.h"

namespace game {

class AsyncSimulation : public engine::Component {
 public:
  engine::Event<> customEvent;
  float asyncTime = 2.0f;

  void Start() override;
  engine::Routine executeEvent();
};

}  // namespace game
