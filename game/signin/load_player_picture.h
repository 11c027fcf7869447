// Follows the player's picture (Account's UserSprite) while enabled, on the
// image of its own object, else on its raw image (which keeps its texture
// until a picture arrives).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/not_copied.h"
#include "engine/render/sprite.h"

namespace game {

class LoadPlayerPicture : public engine::Component {
 public:
  void OnEnable() override;
  void OnDisable() override;

  // The listener of Account::OnSpriteChanged (named so by the game).
  void UpdatePlayerName(std::shared_ptr<engine::Sprite> newSprite);

 private:
  // A copy is not subscribed until it is enabled itself.
  engine::NotCopied<int> subscription_;
  engine::NotCopied<bool> subscribed_;
};

}  // namespace game
