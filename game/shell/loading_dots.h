// The loading screen's dots: its own object's label shows ".", "..", "..."
// in turn, changing every 0.5 s for as long as the object lives.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/core/routine.h"
#include "engine/ui/text.h"

namespace game {

class LoadingDots : public engine::Component {
 public:
  engine::Ref<engine::Text> textMesh;

  void Start() override;
  engine::Routine AnimateDots();
};

}  // namespace game
