/*
 * Subscribes to Account's picture event while enabled and passes each new sprite to the image
 * component on the same object. OnEnable and OnDisable keep the subscription paired through
 * subscribed_.
 */
#include "game/signin/load_player_picture.h"

#include "engine/core/game_object.h"
#include "engine/core/ref.h"
#include "engine/ui/image.h"
#include "engine/ui/raw_image.h"
#include "game/data/account.h"

namespace game {

void LoadPlayerPicture::OnEnable() {
  if (!subscribed_) {
    engine::Ref<LoadPlayerPicture> self(this);
    subscription_ = Account::OnSpriteChanged.AddListener([self](std::shared_ptr<engine::Sprite> s) {
      if (auto* me = self.get()) me->UpdatePlayerName(std::move(s));
    });
    subscribed_ = true;
  }
  // The event reports only later changes, so the current picture is fetched once here.
  UpdatePlayerName(Account::UserSprite());
}

void LoadPlayerPicture::OnDisable() {
  if (!subscribed_) return;
  Account::OnSpriteChanged.RemoveListener(subscription_);
  subscribed_ = false;
}

void LoadPlayerPicture::UpdatePlayerName(std::shared_ptr<engine::Sprite> newSprite) {
  // An Image takes the sprite even when it is null, which clears the picture.
  if (auto* image = gameObject().GetComponent<engine::Image>()) {
    image->sprite = std::move(newSprite);
    return;
  }
  auto* raw = gameObject().GetComponent<engine::RawImage>();
  if (!raw || !newSprite || !newSprite->texture()) return;
  const auto& texture = newSprite->texture();
  const float w = static_cast<float>(texture->width());
  const float h = static_cast<float>(texture->height());
  const engine::Rect& r = newSprite->rect();
  raw->texture = texture;
  // A raw image draws a share of the texture, so the pixel rectangle is divided by the texture's
  // size: x 64 and width 64 in a 256-wide texture give 0.25 and 0.25.
  raw->uvRect = engine::Rect(r.x / w, r.y / h, r.width / w, r.height / h);
}

}  // namespace game
