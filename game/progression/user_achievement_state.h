// One player's progress on one achievement, as kept in memory and in the
// progress document's "achievements" map ({"unlocked", "currentValue"}).
// An achievement without a stored entry starts locked at 0; once unlocked
// it never locks again.
#pragma once

namespace game {

struct UserAchievementState {
  bool unlocked = false;
  float currentValue = 0.0f;
};

}  // namespace game
