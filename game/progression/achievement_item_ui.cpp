/*
 * Setup paints one tile from an achievement and its unlocked flag, handling the icon and the
 * canvas group independently of each other.
 */
#include "game/progression/achievement_item_ui.h"

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/math/color.h"

namespace game {

void AchievementItemUI::Setup(const AchievementsSO& data, bool unlocked) {
  if (auto* image = iconImage.get()) {
    image->sprite = data.icon;
    // The icon's own alpha stays 1 in both states, so the group alone does the fading.
    image->color = unlocked ? engine::Color(1, 1, 1, 1) : engine::Color(0.5f, 0.5f, 0.5f, 1);
  } else {
    engine::Debug::LogWarning("⚠️ Achievement tile " + gameObject().name() +
                              " has no icon image.");
  }
  if (auto* group = canvasGroup.get()) {
    group->alpha = unlocked ? 1.0f : 0.5f;
  } else {
    engine::Debug::LogWarning("⚠️ Achievement tile " + gameObject().name() +
                              " has no canvas group.");
  }
}

}  // namespace game
