// One achievement, authored as content (type "AchievementsSO", see
// content/achievements/): it listens for the named event triggerEventName
// (game/progression/game_events.h) and unlocks once the amounts its events
// carry add up to targetValue. Its `id` (the content id) is its key in the
// progress document's "achievements" map, so it must never change once
// shipped. Read-only once loaded.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/asset_database.h"
#include "engine/assets/asset_definition.h"
#include "engine/render/sprite.h"

namespace game {

class AchievementsSO : public engine::AssetDefinition {
 public:
  static constexpr const char* kType = "AchievementsSO";

  std::string title;        // shown in the unlock log line
  std::string description;  // content only; nothing reads it
  std::shared_ptr<engine::Sprite> icon;
  std::string triggerEventName;
  float targetValue = 1.0f;

  // Registers the content type and its reader with `database`. "title" and
  // "triggerEventName" are required; a target that is not above 0 is a
  // content fault and reads as 1.
  static void Register(engine::AssetDatabase& database);
};

}  // namespace game
