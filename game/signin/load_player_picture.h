// Follows the player's picture (Account's UserSprite) while enabled, on the
// image of its own object, else on its raw image (which keeps its texture
// until a picture arrives).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/render/sprite.h"

namespace game {

class LoadPlayerPicture : public engine::Component {
 public:
  LoadPlayerPicture() = default;
  // A copy is not subscribed until it is enabled itself.
  LoadPlayerPicture(const LoadPlayerPicture& other) : engine::Component(other) {}

  void OnEnable() override;
  void OnDisable() override;

  // The listener of Account::OnSpriteChanged (named so by the game).
  void UpdatePlayerName(std::shared_ptr<engine::Sprite> newSprite);

 private:
  int subscription_ = 0;
  bool subscribed_ = false;
};

}  // namespace game
