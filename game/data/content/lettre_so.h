// A letter: a collectible with a text the player reads in the collection.
#pragma once

#include <memory>
#include <string>
#include <utility>

#include "engine/assets/asset_reference.h"
#include "engine/audio/audio_clip.h"
#include "game/data/content/ar_interactible_so.h"

namespace game {

class LettreSO : public ARInteractibleSO {
 public:
  std::string LettreName;
  std::string Description;                   // authored; nothing reads it
  std::shared_ptr<engine::AudioClip> track;  // authored; nothing reads it
  std::pair<double, double> coordinates;     // x = latitude, y = longitude
  std::string Content;
  engine::AssetReference lettreSprite;
};

}  // namespace game
