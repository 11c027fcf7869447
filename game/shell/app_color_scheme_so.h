// The game's colour scheme: eight named colours authored as content
// (type "AppColorScheme", see content/colors/). Read-only once loaded; a
// colour the entry leaves out reads as clear (0, 0, 0, 0).
#pragma once

#include "engine/assets/asset_database.h"
#include "engine/assets/asset_definition.h"
#include "engine/math/color.h"

namespace game {

class AppColorSchemeSO : public engine::AssetDefinition {
 public:
  static constexpr const char* kType = "AppColorScheme";

  engine::Color primaryColor{0, 0, 0, 0};
  engine::Color secondaryColor{0, 0, 0, 0};
  engine::Color tertiaryColor{0, 0, 0, 0};
  engine::Color accentColor{0, 0, 0, 0};
  engine::Color backgroundColor{0, 0, 0, 0};
  engine::Color textColor{0, 0, 0, 0};
  engine::Color whiteColor{0, 0, 0, 0};
  engine::Color blackColor{0, 0, 0, 0};

  // Registers the content type and its reader with `database`.
  static void Register(engine::AssetDatabase& database);
};

}  // namespace game
