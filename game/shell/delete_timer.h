// Destroys its own object `timer` seconds (scaled game time) after the
// object starts.
#pragma once

#include "engine/core/component.h"

namespace game {

class DeleteTimer : public engine::Component {
 public:
  float timer = 1.0f;

  void Start() override;
};

}  // namespace game
