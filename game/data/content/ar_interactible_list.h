// One trail: its start, texts and pictures, the collectibles found on it,
// the wardrobe items lying on its map, and its opening and closing
// dialogues. Read-only content; a collectible belongs to it through its
// listParent, which the content check expects to agree with these lists.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/asset_definition.h"
#include "engine/assets/asset_ref.h"
#include "engine/audio/audio_clip.h"
#include "engine/render/sprite.h"
#include "game/data/content/ar_interactible_so.h"
#include "game/data/content/difficulty.h"
#include "game/data/content/wardrobe_item_so.h"
#include "game/shell/dialogue_entry.h"

namespace game {

class ARInteractibleList : public engine::AssetDefinition {
 public:
  std::string TrajetName;         // also the trail's key in the completion record
  std::string TrajetCoordinates;  // "lat, lon", invariant culture
  std::string TrajetDescription;
  Difficulty TrajetDifficulty = Difficulty::Easy;
  // Picture slot i of the details page shows element i.
  std::vector<std::shared_ptr<engine::Sprite>> TrajetImages;
  std::vector<engine::AssetRef<ARInteractibleSO>> Devuvuv;  // cassettes
  std::vector<engine::AssetRef<ARInteractibleSO>> Letters;
  // Lost cassettes; element 0 is awarded when the trail is completed.
  std::vector<engine::AssetRef<ARInteractibleSO>> Fragments;
  std::vector<engine::AssetRef<WardrobeItemSO>> Objects;
  std::vector<DialogueEntry> dialogueEntries;
  // Voice clip of each opening-dialogue entry, by index.
  std::vector<std::shared_ptr<engine::AudioClip>> dialogueEntriesCLips;
  std::vector<DialogueEntry> dialogueOut;
  std::string cityName;
};

}  // namespace game
