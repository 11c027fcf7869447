// The models of the wardrobe items: one template per key that the loaded
// wardrobe content names, built from primitive shapes in flat colours, so
// the map, the object preview and the avatar show something recognisable.
// An item's model (ItemObject) is about one world unit across, centred on
// its origin, on the default layer; its worn model (ItemObjectReference,
// when that is another key) is the same shape scaled to the avatar's
// attachment point, every part on the preview layer. Items whose model key
// has no shape of its own get a plain grey box. Keys already registered (by
// a scene with a richer model) are left alone. Call it after the content is
// loaded, from each scene builder that shows wardrobe items.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/asset_database.h"

namespace game {

class WardrobeTemplates {
 public:
  // The layer that only the wardrobe's preview cameras draw: the avatar
  // and the models worn on it.
  static constexpr int kPreviewLayer = 7;

  // Returns the keys it registered now.
  static std::vector<std::string> Register(
      const engine::AssetDatabase& db = engine::AssetDatabase::Main());
};

// The scenes' entry point.
inline std::vector<std::string> RegisterWardrobeTemplates() {
  return WardrobeTemplates::Register();
}

}  // namespace game
