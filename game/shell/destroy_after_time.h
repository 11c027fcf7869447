// Destroys its own object `lifetime` seconds (scaled game time) after the
// object starts.
#pragma once

#include "engine/core/component.h"

namespace game {

class DestroyAfterTime : public engine::Component {
 public:
  float lifetime = 3.0f;

  void Start() override;
};

}  // namespace game
