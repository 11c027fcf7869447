// One playable character offered by the character chooser.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/asset_definition.h"
#include "engine/render/sprite.h"

namespace game {

class CharacterSO : public engine::AssetDefinition {
 public:
  std::string ref_;  // authored key; nothing reads it
  std::shared_ptr<engine::Sprite> CharacterSprite;
  std::string CharacterName;
  std::string CharacterAge;
  std::string CharacterOrigin;
};

}  // namespace game
