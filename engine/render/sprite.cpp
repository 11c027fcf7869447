/*
 * Builds sprites by clipping the asked-for rect to the texture before anything is stored, so a
 * sprite that exists has a rect with a positive area.
 */
#include "engine/render/sprite.h"

#include <algorithm>

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture2D> texture, const Rect& rect,
                                       const Vector2& pivot, std::string name) {
  if (!texture) return nullptr;
  const float w = static_cast<float>(texture->width());
  const float h = static_cast<float>(texture->height());
  const float x0 = std::clamp(rect.x, 0.0f, w), y0 = std::clamp(rect.y, 0.0f, h);
  const float x1 = std::clamp(rect.x + rect.width, 0.0f, w);
  const float y1 = std::clamp(rect.y + rect.height, 0.0f, h);
  // Negated comparisons also turn a NaN side into nullptr. On a texture 64 wide, x 60 with width
  // 10 is clipped to 60..64, a width of 4.
  if (!(x1 > x0) || !(y1 > y0)) return nullptr;
  std::shared_ptr<Sprite> sprite(new Sprite());
  sprite->texture_ = std::move(texture);
  sprite->rect_ = Rect(x0, y0, x1 - x0, y1 - y0);
  sprite->pivot_ = pivot;
  sprite->name = std::move(name);
  return sprite;
}

std::shared_ptr<Sprite> Sprite::FromTexture(std::shared_ptr<Texture2D> texture) {
  if (!texture) return nullptr;
  Rect all(0.0f, 0.0f, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  // Taken before the move below empties `texture`.
  std::string name = texture->name;
  return Create(std::move(texture), all, Vector2(0.5f, 0.5f), std::move(name));
}

// Divides by the texture's size at the time of the call, not the size Create clipped against.
Rect Sprite::uvRect() const {
  const float w = static_cast<float>(texture_->width());
  const float h = static_cast<float>(texture_->height());
  return Rect(rect_.x / w, rect_.y / h, rect_.width / w, rect_.height / h);
}

}  // namespace engine
