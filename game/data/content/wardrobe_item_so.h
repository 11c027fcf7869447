// One wardrobe item: found on a trail's map, then listed, worn on one of the
// avatar's attachment points or shown in the object preview. uniqueID is
// its stable key in the progress document, so it must be set and distinct
// (the content check reports duplicates); ids are assigned by the content
// tool, never at run time.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/asset_definition.h"
#include "engine/assets/asset_reference.h"
#include "engine/assets/template_ref.h"
#include "engine/render/sprite.h"

namespace game {

class WardrobeItemSO : public engine::AssetDefinition {
 public:
  std::string uniqueID;
  std::string ItemName;
  // When set, the list row loads its icon from a_ItemSprite.
  std::shared_ptr<engine::Sprite> ItemSprite;
  engine::AssetReference a_ItemSprite;
  engine::TemplateRef ItemObject;         // preview and map model
  int32_t ItemBone = 0;                   // avatar attachment point when worn
  std::pair<double, double> coordinates;  // x = latitude, y = longitude
  bool isWearable = true;
  engine::AssetReference ItemObjectReference;  // the model worn on the avatar

  const std::string& UniqueID() const { return uniqueID; }
};

}  // namespace game
