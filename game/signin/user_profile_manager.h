// UserProfileManager: the profile screen of the scene "Game". Each scene has
// its own; the first copy becomes Instance and later copies destroy their
// object. Its labels are public so that the item update can write the new
// experience and points directly.
//
// Only what the item update needs lives here so far: Instance and the three
// labels it writes.
#pragma once

#include "engine/core/component.h"
#include "engine/core/ref.h"
#include "engine/ui/text.h"

namespace game {

class UserProfileManager : public engine::Component {
 public:
  // The scene's profile screen, or none.
  static engine::Ref<UserProfileManager> Instance;

  // Editor-set.
  engine::Ref<engine::Text> Level_XP;
  engine::Ref<engine::Text> TotalPoints;
  engine::Ref<engine::Text> WalletPoints;

  void Awake() override;
};

}  // namespace game
