/*
 * Registers a reader that turns a content entry into an achievement, reporting a bad target
 * through the reader while still returning the object.
 */
#include "game/progression/achievements_so.h"

#include <cmath>

namespace game {

void AchievementsSO::Register(engine::AssetDatabase& database) {
  database.RegisterType<AchievementsSO>(kType, [](engine::ContentReader& reader) {
    auto achievement = std::make_shared<AchievementsSO>();
    reader.Require({"title", "triggerEventName"});
    achievement->title = reader.GetText("title");
    achievement->description = reader.GetText("description");
    achievement->icon = reader.GetSprite("icon");
    achievement->triggerEventName = reader.GetText("triggerEventName");
    const float target = reader.GetFloat("targetValue", 1.0f);
    // The finite test is needed as well: NaN <= 0 is false, and an infinite target could not be
    // reached by finite amounts.
    if (!std::isfinite(target) || target <= 0) {
      reader.Fail("targetValue", "must be a number above 0");
    } else {
      achievement->targetValue = target;
    }
    return achievement;
  });
}

}  // namespace game
