// The models of the wardrobe items: one simple template per key that the
// loaded wardrobe content names (ItemObject, ItemObjectReference), so the
// preview, the map and the avatar have something to copy. Keys already
// registered (by a scene with a richer model) are left alone. Call it after
// the content is loaded, from each scene builder that shows wardrobe items.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset_database.h"

namespace game {

class WardrobeTemplates {
 public:
  // Returns the keys it registered now.
  static std::vector<std::string> Register(
      const engine::AssetDatabase& db = engine::AssetDatabase::Main());
};

// The scenes' entry point.
inline std::vector<std::string> RegisterWardrobeTemplates() {
  return WardrobeTemplates::Register();
}

}  // namespace game
