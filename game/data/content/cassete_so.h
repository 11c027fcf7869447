// A cassette: a collectible music track of a grade, optionally locked
// behind a quiz, paired with the letter whose objective row precedes it.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/asset_ref.h"
#include "engine/assets/asset_reference.h"
#include "engine/audio/audio_clip.h"
#include "game/data/content/ar_interactible_so.h"
#include "game/data/content/devuvuv_type.h"
#include "game/data/content/lettre_so.h"

namespace game {

class CasseteSO : public ARInteractibleSO {
 public:
  DevuvuvType _type = DevuvuvType::Silver;
  std::string trackName;  // the cassette's display name everywhere
  std::shared_ptr<engine::AudioClip> track;
  std::string trackLink;
  std::pair<double, double> coordinates;  // x = latitude, y = longitude
  engine::AssetReference sprite_;
  // When set, completing the hold opens the quiz instead of collecting.
  bool Locked = false;
  std::string Quiz;
  std::string Answer;  // an option is right when its text equals this exactly
  std::vector<std::string> Options;
  engine::AssetRef<LettreSO> lettre;
};

}  // namespace game
