// One collectible, the base of cassettes (CasseteSO) and letters (LettreSO);
// a trail's lists hold collectibles through this base. Read-only content:
// an unfilled field reads as zero, empty or absent.
#pragma once

#include <cstdint>

#include "engine/assets/asset_definition.h"
#include "engine/assets/asset_ref.h"
#include "game/data/content/ar_type.h"

namespace game {

class ARInteractibleList;

class ARInteractibleSO : public engine::AssetDefinition {
 public:
  // The id stored in the progress document's array of the item's kind; two
  // items of one kind with one Reference are owned together.
  int32_t Reference = 0;
  ARType ARType_ = ARType::Devuvuv;
  int32_t points = 0;
  int32_t xp = 0;
  // The trail whose completion is evaluated once the item is collected.
  engine::AssetRef<ARInteractibleList> listParent;
};

}  // namespace game
