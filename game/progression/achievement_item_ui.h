// One tile of the achievements list: the achievement's icon, white and
// opaque when unlocked, grey at half opacity (the whole tile, through its
// canvas group) when locked. The tile shows the state it was set up with;
// it does not follow later events.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "game/progression/achievements_so.h"

namespace game {

class AchievementItemUI : public engine::Component {
 public:
  engine::Ref<engine::Image> iconImage;
  engine::Ref<engine::CanvasGroup> canvasGroup;

  // A tile whose image or group is not set skips that part with a warning.
  void Setup(const AchievementsSO& data, bool unlocked);
};

}  // namespace game
